// The editor's shared state: one record that every command receives.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/core/drawing.h"
#include "editor/core/library.h"
#include "editor/core/strokefont.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/printed_page.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/textscreen.h"

namespace zx {

// The platform services the editor runs on.
struct Platform {
    plat::Screen& screen;
    plat::Console& console;
    plat::Graphics& gfx;
    plat::TextScreen& text;
    plat::Printer& printer;
};

// Screen geometry, fixed at start-up from the driver in use.
struct Geometry {
    int driver = plat::kEGA;
    int mode = 1;
    int maxX = 639, maxY = 349;
    int rowHeight = 14;
    int menuTextTop = 3;
    int areaRight = 598;   // maxX - 41
    int areaBottom = 335;  // 191 with 8-pixel rows
    int crossHalfWidth = 9, crossHalfHeight = 7;
};

struct ViewWindow {
    int16_t originX = 0, originY = 0;
    int16_t width = 299, height = 335;
    int16_t halfWidth = 150, halfHeight = 168;
};

struct Settings {
    std::string fontName = "linechar";
    std::string libraryName = "electron";
    std::string fileMask = "*.*";
    std::string drawingName;
    std::string objectName;
    int plotDevice = 1;
    int16_t symbolScale = 10;
    int16_t labelScale = 1;
    int menuRow = 0;
    bool stepping = true;
    int step = 10;
    bool smallCross = false;
    bool showCoordinates = true;
    bool upperCaseEntry = true;
    bool gridShown = false;
    int gridStep = 20;
    int gridColourIndex = 1;
    int gridColour = 3;
    int drawColour = 15;
    int cycleColour = 15;
};

// What a pick shows in XOR at the cross-hair with the rubber band on (see pick.h): nothing, a
// line from a fixed world point, or the frame of a box of a given size whose upper-left
// corner is the cross-hair.
struct RubberBand {
    enum Kind { kNone, kLine, kFrame };
    Kind kind = kNone;
    int16_t fromX = 0, fromY = 0;   // kLine: the fixed end
    int16_t width = 0, height = 0;  // kFrame: world units to the right and downwards
};

// Results of the last box selection.
struct BoxSelection {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int16_t upperLeftX = 0, upperLeftY = 0;
    std::vector<int> lines, symbols, labels;
};

struct Editor;

// What a pointer that is followed (--pointer=follow) moves, by arrow keys: nothing, the menu
// highlight (the main loop) or the cross-hair (a pick). See input.h.
enum class PointerUse { kNone, kMenu, kPick };

// One row of the CommandMenu: its label and the command it runs. The app layer owns the table.
struct MenuItem {
    const char* label;
    void (*command)(Editor&);
};
constexpr int kMenuItems = 24;

struct Editor {
    explicit Editor(Platform p) : gfx(p.gfx), text(p.text), console(p.console), printer(p.printer) {}

    plat::Graphics& gfx;
    plat::TextScreen& text;
    plat::Console& console;
    plat::Printer& printer;

    Drawing drawing;
    SymbolLibrary library;
    StrokeFont font;
    Geometry geo;
    ViewWindow win;
    Settings settings;
    BoxSelection box;
    bool rubberBand = false;  // --rubber-band: picks show the line or frame being placed
    RubberBand band;          // set by a command around the picks that show it

    int16_t cursorX = 150, cursorY = 168;
    bool escFlag = false;
    uint8_t pickKey = 0;
    unsigned redrawCount = 0;  // raised by every RDRAW: tells a caller the screen was rebuilt

    bool mousePresent = false;
    uint8_t mouseQueue[4] = {255, 255, 255, 255};
    PointerUse pointerUse = PointerUse::kNone;
    bool pointerPending = false;     // the followed pointer moved; its place is not reached yet
    int pointerX = 0, pointerY = 0;  // that place, in framebuffer pixels

    plat::Image highlightBuffer;  // menu highlight block

    const MenuItem* menu = nullptr;  // the command table, kMenuItems rows, set at start-up
    bool exitRequested = false;      // set by DOS <E>xit; the main loop then ends the run

    // Where the default font and library are looked for (see datapath.h).
    std::string programDataDir;

    // The Drawing's image when it was last loaded, saved or cleared (see unsaved.h), and the
    // window title last shown.
    std::array<uint8_t, Drawing::kImageSize> unchangedImage{};
    std::string shownTitle;

    // --preview: every dot-matrix print is also decoded into a page picture here (empty:
    // none), numbered once a run prints more than once; the pictures written so far.
    std::string previewFile;
    int previewPages = 0;
    // Handed what every dot-matrix print put on the paper, after it (null: nothing is): the
    // browser page keeps the last one for its print view.
    void (*printed)(plat::PrintReader& page) = nullptr;
};

}  // namespace zx
