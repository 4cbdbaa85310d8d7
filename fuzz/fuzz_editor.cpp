/*
 * Runs the editor without a display or a user and checks what its drawing commands leave behind.
 * start() builds a new editor on the screen and console that the FuzzEditor keeps, and run() loads
 * a key script before it calls a command, which then draws its keys from readKey(). The redraw
 * check compares the pixels outside the drawing area with those of an empty drawing under the same
 * window and cursor, and both checks compare the drawing's bytes before and after.
 */
#include "fuzz/fuzz_editor.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "editor/app/app.h"
#include "editor/core/screen.h"
#include "editor/core/window.h"

namespace zxfuzz {

Keys& Keys::text(const std::string& s) {
    for (char c : s) list.push_back({static_cast<uint8_t>(c)});
    return *this;
}

Keys& Keys::key(uint8_t code, int times) {
    for (int i = 0; i < times; ++i) list.push_back({code});
    return *this;
}

Keys& Keys::ext(uint8_t scan, int times) {
    for (int i = 0; i < times; ++i) list.push_back({0, scan});
    return *this;
}

void FuzzConsole::type(const Keys& keys, int spareEscs) {
    // Keys that the previous command left unread are dropped, so they cannot reach the next one.
    script_.assign(keys.list.begin(), keys.list.end());
    buffer_.clear();
    spare_ = spareEscs;
}

uint8_t FuzzConsole::readKey() {
    // Only one script entry is moved into the buffer at a time, so keyWaiting() is false between
    // keys. After the 0 of an extended key it stays true until the scan code is read.
    if (buffer_.empty()) {
        if (!script_.empty()) {
            buffer_.assign(script_.front().begin(), script_.front().end());
            script_.pop_front();
        } else if (spare_-- > 0) {
            buffer_.push_back(27);
        } else {
            fail("a command kept waiting for keys after every Esc");
        }
    }
    const uint8_t code = buffer_.front();
    buffer_.pop_front();
    return code;
}

zx::Editor& FuzzEditor::start() {
    // Called for its effect: the process must be in its temporary directory, with the environment
    // set, before the editor starts.
    workDir();
    ed = std::make_unique<zx::Editor>(zx::Platform{screen, console, gfx, text, printer});
    ed->programDataDir = ZX_FUZZ_DATA_DIR;
    // No keys and no spare Esc: a start-up that reads a key fails at once.
    console.type(Keys{}, 0);
    if (zx::startUp(*ed, {}) != 0) fail("the editor did not start");
    return *ed;
}

void FuzzEditor::run(void (*command)(zx::Editor&), const Keys& keys, int spareEscs) {
    console.type(keys, spareEscs);
    command(*ed);
}

std::vector<uint8_t> outsideArea(const zx::Editor& ed, const plat::Screen& screen) {
    std::vector<uint8_t> out;
    const plat::Framebuffer& fb = screen.fb;
    // Clamped so that the row iterators below stay inside the frame buffer even if areaRight lies
    // off the screen.
    const int right = std::clamp(ed.geo.areaRight + 1, 0, fb.width);
    for (int y = 0; y < fb.height; ++y) {
        const auto row = fb.pixels.begin() + static_cast<std::ptrdiff_t>(y) * fb.width;
        // With width 640, areaRight 499 and areaBottom 299, row 299 adds its last 140 pixels and
        // row 300 all 640.
        out.insert(out.end(), row + (y > ed.geo.areaBottom ? 0 : right), row + fb.width);
    }
    return out;
}

namespace {

// What a drawing of an empty Drawing leaves outside the DrawingArea, made once for each
// window and cursor position (the read-out shows the cursor).
const std::vector<uint8_t>& emptyOutside(zx::Editor& ed, const plat::Screen& screen, void (*draw)(zx::Editor&)) {
    // Kept for the whole process, across inputs. Anything else that comes to change the picture
    // outside the area must join the key, or a stale picture is compared.
    static std::map<std::tuple<void (*)(zx::Editor&), int, int, int, int>, std::vector<uint8_t>> made;
    auto key = std::make_tuple(draw, ed.win.originX, ed.win.originY, ed.cursorX, ed.cursorY);
    auto it = made.find(key);
    if (it != made.end()) return it->second;
    const zx::Drawing kept = ed.drawing;
    ed.drawing = zx::Drawing{};
    draw(ed);
    ed.drawing = kept;
    return made[key] = outsideArea(ed, screen);
}

void checkDrawnWithin(zx::Editor& ed, const plat::Screen& screen, void (*draw)(zx::Editor&),
                      const std::string& what) {
    const zx::Drawing kept = ed.drawing;
    // Must come before the draw under test, because on a first use it draws the empty drawing on
    // the same screen. The reference stays valid, as a std::map does not move its elements.
    const std::vector<uint8_t>& empty = emptyOutside(ed, screen, draw);
    draw(ed);
    expect(outsideArea(ed, screen) == empty, what + " drew items outside the DrawingArea");
    expect(ed.drawing.image == kept.image, what + " changed the Drawing");
}

void fullViewWithOutline(zx::Editor& ed) { zx::fullView(ed, true); }

}  // namespace

void checkRedraw(zx::Editor& ed, const plat::Screen& screen, const std::string& when) {
    checkDrawnWithin(ed, screen, zx::rdraw, "the redraw " + when);
}

// The full view leaves its clipping to the viewport in force (the whole screen after a pick),
// so it may draw past the DrawingArea (the sanitizers watch the screen buffer's bounds); it
// must leave the Drawing as it was.
void checkFullView(zx::Editor& ed, const plat::Screen&, const std::string& when) {
    const zx::Drawing kept = ed.drawing;
    fullViewWithOutline(ed);
    expect(ed.drawing.image == kept.image, "the full view " + when + " changed the Drawing");
}

zx::Drawing nearlyFullDrawing(int (*labelLength)(int)) {
    zx::Drawing d;
    // The fill comes before clear(), so that bytes clear() does not write keep a non-zero pattern;
    // filling afterwards would overwrite what it sets.
    std::fill(d.image.begin(), d.image.end(), uint8_t{0xA5});
    d.clear();
    // The lines run from (0, 5)-(7, 900) to (940, 5)-(947, 806), so no two are alike.
    for (int i = 0; i < 95; ++i)
        d.appendLine(static_cast<int16_t>(i * 10), 5, static_cast<int16_t>(i * 10 + 7),
                     static_cast<int16_t>(900 - i));
    for (int i = 0; i < 47; ++i)
        d.appendSymbol(static_cast<int16_t>(20 * i), 500, static_cast<int16_t>(1 + i % 20),
                       static_cast<int16_t>(i % 4), static_cast<int16_t>(5 + i));
    // The third argument cycles through 1 to 5 and the letter through A to Z, so neighbouring
    // labels differ in both.
    for (int i = 0; i < 46; ++i)
        d.appendLabel(static_cast<int16_t>(10 + i), static_cast<int16_t>(900 - 10 * i),
                      static_cast<int16_t>(1 + i % 5),
                      std::string(static_cast<size_t>(labelLength(i)), static_cast<char>('A' + i % 26)));
    return d;
}

}  // namespace zxfuzz
