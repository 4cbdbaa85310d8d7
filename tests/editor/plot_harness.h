// PLOT through the headless backend: the editor in a scratch directory that is the current
// one, its printer bytes in a file there, and a console that keeps the text screen at every
// key the program reads, can type a key when the program looks for one and can watch each
// time the program asks for the screen to be shown at once.
#pragma once
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "editor/app/app.h"
#include "editor/core/editor.h"
#include "menu.h"
#include "platform/graphics.h"
#include "platform/headless/headless_console.h"
#include "platform/keyscript.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/textscreen.h"
#include "testutil.h"

namespace plottest {

using Bytes = std::vector<uint8_t>;
using Dot = std::pair<int, int>;  // row, column

inline std::string textRow(const plat::Screen& screen, int row) {
    std::string line;
    for (int col = 1; col <= plat::kTextCols; ++col) line += screen.text.at(col, row);
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

class PlotConsole : public plat::HeadlessConsole {
public:
    PlotConsole(plat::Screen& screen, plat::KeyScript script, bool mouse)
        : HeadlessConsole(screen, std::move(script), mouse), screen_(screen) {}

    uint8_t readKey() override {
        if (screen_.textMode) {
            std::vector<std::string> rows;
            for (int r = 1; r <= plat::kTextRows; ++r) rows.push_back(textRow(screen_, r));
            textScreens.push_back(std::move(rows));
        }
        return HeadlessConsole::readKey();
    }
    bool keyWaiting() override {
        if (onKeyWaiting) onKeyWaiting(*this);
        return HeadlessConsole::keyWaiting();
    }
    void present() override {
        if (onPresent) onPresent();
    }

    // The text screen (25 rows without trailing blanks) at every key read in text mode.
    std::vector<std::vector<std::string>> textScreens;
    std::function<void(PlotConsole&)> onKeyWaiting;
    std::function<void()> onPresent;

private:
    plat::Screen& screen_;
};

struct PlotRun {
    zxtest::TempCwd dir{"zxplot"};
    plat::Screen screen;
    plat::Graphics gfx{screen};
    plat::TextScreen text{screen};
    std::unique_ptr<PlotConsole> console;
    std::unique_ptr<plat::Printer> printer;
    std::unique_ptr<zx::Editor> ed;
    std::vector<std::string> args;

    // destination: empty for out.prn in the scratch directory.
    explicit PlotRun(const std::string& script, std::vector<std::string> arguments = {}, bool mouse = false,
                     const std::string& destination = "")
        : args(std::move(arguments)) {
        plat::KeyScript ks;
        std::string error;
        if (!plat::parseKeyScript(script, ks, error)) throw std::runtime_error(error);
        console = std::make_unique<PlotConsole>(screen, std::move(ks), mouse);
        printer = std::make_unique<plat::Printer>(destination.empty() ? dir / "out.prn" : destination);
        ed = std::make_unique<zx::Editor>(zx::Platform{screen, *console, gfx, text, *printer});
        ed->programDataDir = TEST_BUILD_DIR "/data";
    }

    // Start-up, then setup, then the main loop until the script is used up (2).
    int run(const std::function<void(zx::Editor&)>& setup = {}) {
        try {
            const int rc = zx::startUp(*ed, args);
            if (rc != 0) return rc;
            if (setup) setup(*ed);
            return zx::mainLoop(*ed);
        } catch (const plat::ScriptEnded&) {
            return 2;
        }
    }

    Bytes printed() { return zxtest::readBytes(dir / "out.prn"); }
    const std::vector<std::vector<std::string>>& screens() const { return console->textScreens; }
    // The text screens at which the given row read text.
    int screensShowing(int row, const std::string& shown) const {
        int n = 0;
        for (const auto& s : screens()) n += s[static_cast<size_t>(row - 1)] == shown;
        return n;
    }
    uint8_t pixel(int x, int y) const { return screen.fb.at(x, y); }
};

// Keys that move the cursor from one position to another, one unit a key.
inline std::string moves(int fromX, int fromY, int toX, int toY) {
    std::string k;
    auto add = [&k](const char* key, int n) {
        if (n > 0) k += "<" + std::string(key) + "*" + std::to_string(n) + "> ";
    };
    add("Right", toX - fromX);
    add("Left", fromX - toX);
    add("Up", toY - fromY);
    add("Down", fromY - toY);
    return k;
}

// PLOT from the main menu with its corners in full-view cursor units, the cursor starting at
// the window's centre (EGA: 150, 168) and moved in single units ("01" sets the step).
inline std::string cornerKeys(int x1, int y1, int x2, int y2, int startX = 150, int startY = 168) {
    return "01 " + moves(startX, startY, x1, y1) + "<Enter> " + moves(x1, y1, x2, y2) + "<Enter> ";
}
inline std::string plotArea(int x1, int y1, int x2, int y2, int startX = 150, int startY = 168) {
    return zxtest::menuKeys("Plot") + cornerKeys(x1, y1, x2, y2, startX, startY);
}

// The whole world on EGA: full-view corners (0, 0) and (299, 335).
inline std::string plotWholeWorld() { return plotArea(0, 0, 299, 335); }

// The stream of an 8-pin print: ESC @, the margin sequence, the line ends, the bands of two
// passes holding the given dots (page rows from the drawing's first row), ESC @ CR LF.
inline Bytes expectedPrint(int widthDots, int lengthRows, const Bytes& margin, int lineEnds, int bandFeed,
                           const std::set<Dot>& dots) {
    Bytes out;
    auto add = [&out](std::initializer_list<int> bytes) {
        for (int b : bytes) out.push_back(static_cast<uint8_t>(b));
    };
    add({0x1B, '@'});
    for (uint8_t b : margin) out.push_back(b);
    for (int i = 0; i < lineEnds; ++i) add({0x0D, 0x0A});
    const int n = widthDots + 1;
    for (int band = 0; band <= lengthRows / 16; ++band) {
        for (int pass = 0; pass < 2; ++pass) {
            add({0x1B, 'L', n % 256, n / 256});
            for (int c = 0; c < n; ++c) {
                int b = 0;
                for (int pin = 0; pin < 8; ++pin)
                    if (dots.count({16 * band + 2 * pin + pass, c})) b |= 0x80 >> pin;
                out.push_back(static_cast<uint8_t>(b));
            }
            if (pass == 0) add({0x1B, 'J', 1, 0x0D});
        }
        add({0x1B, 'J', bandFeed, 0x0D});
    }
    add({0x1B, '@', 0x0D, 0x0A});
    return out;
}

// A PNG read back as rows of booleans, true for a dark pixel; empty when it cannot be read.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> dark;
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && dark[static_cast<size_t>(y) * width + x] != 0;
    }
};

inline Picture readPicture(const std::string& path) {
    Picture pic;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return pic;
    image.format = PNG_FORMAT_GRAY;
    std::vector<uint8_t> gray(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, gray.data(), 0, nullptr)) {
        png_image_free(&image);
        return pic;
    }
    pic.width = static_cast<int>(image.width);
    pic.height = static_cast<int>(image.height);
    pic.dark.resize(gray.size());
    for (size_t i = 0; i < gray.size(); ++i) pic.dark[i] = gray[i] < 128;
    return pic;
}

}  // namespace plottest
