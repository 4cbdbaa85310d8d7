// The editor on the headless platform for the fuzz targets: a fresh editor after start-up for
// every input, a console that types the keys a target gives, and the checks they share.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/editor.h"
#include "fuzz/fuzz_common.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/textscreen.h"

namespace zxfuzz {

// Keys to type, one key (one code, or 0 and a scan code) per wait.
struct Keys {
    std::vector<std::vector<uint8_t>> list;
    Keys& text(const std::string& s);        // every character one key
    Keys& key(uint8_t code, int times = 1);  // Enter, Esc, Backspace ...
    Keys& ext(uint8_t scan, int times = 1);  // extended keys: arrows, PgUp, PgDn ...
};

// Types the given keys one at a time, each when the program waits with an empty buffer, as
// a person would; once they are used up it answers Esc, as often as the target allows. A
// command that still waits after that is stuck in a loop, and the target fails.
class FuzzConsole : public plat::Console {
public:
    void type(const Keys& keys, int spareEscs);

    bool openDisplay(std::string& /*error*/) override { return true; }
    bool keyWaiting() override { return !buffer_.empty(); }
    uint8_t readKey() override;
    void waitForInput() override {}
    bool mouseReset() override { return false; }
    void mousePosition(int& x, int& y, int& buttons) override { x = y = buttons = 0; }
    void mouseSetPosition(int /*x*/, int /*y*/) override {}
    int mouseReleases(plat::MouseButton /*button*/) override { return 0; }
    void delay(int /*ms*/) override {}
    void refresh() override {}

private:
    std::deque<std::vector<uint8_t>> script_;
    std::deque<uint8_t> buffer_;
    int spare_ = 0;
};

struct FuzzEditor {
    plat::Screen screen;
    plat::Graphics gfx{screen};
    plat::TextScreen text{screen};
    FuzzConsole console;
    plat::Printer printer{"/dev/null"};
    std::unique_ptr<zx::Editor> ed;

    // A fresh editor, started up with the default font and library and its screen drawn.
    zx::Editor& start();
    // Runs a command with the keys typed, then as many Esc as spareEscs allows.
    void run(void (*command)(zx::Editor&), const Keys& keys, int spareEscs = 20);
};

// The pixels outside the DrawingArea (right of areaRight or below areaBottom), where no item
// of the Drawing may ever show.
std::vector<uint8_t> outsideArea(const zx::Editor& ed, const plat::Screen& screen);
// Redraws the screen and checks that outside the DrawingArea it shows what the redraw of an
// empty Drawing shows, and that the Drawing is left as it was.
void checkRedraw(zx::Editor& ed, const plat::Screen& screen, const std::string& when);
// Draws the full view (which clips only to the viewport in force) and checks that the Drawing
// is left as it was.
void checkFullView(zx::Editor& ed, const plat::Screen& screen, const std::string& when);

// A drawing as the editor makes them, a little below each limit (95 lines, 47 placements,
// 46 labels), with old records beyond the counts and in the pool; label i has
// labelLength(i) characters.
zx::Drawing nearlyFullDrawing(int (*labelLength)(int));

}  // namespace zxfuzz
