// The command-line parameters, the geometry per driver, the dispatch and the main loop.
#include "editor/core/mainloop.h"

#include <cctype>
#include <climits>
#include <cstdlib>

#include "editor/commands/commands.h"
#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "editor/core/window.h"
#include "editor/files/files.h"
#include "editor/symbols/symbols.h"

namespace zx {

namespace {

// A numeric parameter: an optionally signed decimal 16-bit integer, anything else is 0.
int numericParameter(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    // One sign at most is taken; a second one fails the digit test below and gives 0.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == s.size()) return 0;
    long v = 0;
    for (; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return 0;
        v = v * 10 + (s[i] - '0');
        // Testing inside the loop stops a long row of digits before v can overflow. 32768 has to
        // pass here because -32768 is valid; without the minus sign it is turned down after the
        // loop.
        if (v > 32768) return 0;
    }
    if (negative) v = -v;
    if (v < -32768 || v > 32767) return 0;
    return static_cast<int>(v);
}

bool isDigit(uint8_t k) { return k >= '0' && k <= '9'; }

void backToStatus(Editor& ed) {
    ed.gfx.moveTo(0, statusY(ed));
    clearStatusFrom(ed, 21);
}

// On the CGA and MCGA drivers the key steps the background colour. On the EGA and VGA ones it
// changes a palette entry, that of the grid while the grid is shown, else that of the drawing
// colour, so nothing has to be redrawn.
void functionKeyF2(Editor& ed) {
    Settings& st = ed.settings;
    switch (ed.geo.driver) {
        case plat::kCGA:
        case plat::kMCGA:
            // The result runs through 1..15 and never becomes 0: 14 gives 15, 15 gives 1, and a
            // start value of 0 gives 1.
            st.cycleColour = st.cycleColour % 15 + 1;
            ed.gfx.setBkColor(st.cycleColour);
            break;
        case plat::kEGA:
        case plat::kEGA64:
        case plat::kVGA:
            if (st.gridShown) {
                st.gridColour = st.gridColour % 15 + 1;
                ed.gfx.setPalette(st.gridColourIndex, st.gridColour);
            } else {
                st.cycleColour = st.cycleColour % 15 + 1;
                ed.gfx.setPalette(st.drawColour, st.cycleColour);
            }
            break;
        default:
            break;
    }
}

// The code is the second byte of an extended key, read by the caller after the leading 0. Codes
// without a case are ignored.
void extendedKey(Editor& ed, uint8_t code) {
    Settings& st = ed.settings;
    switch (code) {
        case kUp:
            // The highlight is toggled once on the old row and once on the new one, so menuRow
            // must change between the two calls. The row wraps within 0..23: up from 0 goes to 23,
            // and down from 23 goes to 0.
            toggleHighlight(ed);
            st.menuRow = st.menuRow == 0 ? kMenuItems - 1 : st.menuRow - 1;
            toggleHighlight(ed);
            break;
        case kDown:
            toggleHighlight(ed);
            st.menuRow = st.menuRow == kMenuItems - 1 ? 0 : st.menuRow + 1;
            toggleHighlight(ed);
            break;
        case kF2:
            functionKeyF2(ed);
            break;
        case kF4:
            st.gridShown = !st.gridShown;
            drawGrid(ed);
            break;
        default:
            break;
    }
}

}  // namespace

// A parameter that is not given leaves its setting as it was. The driver is only returned, 0 when
// absent or out of range; setGeometry is what stores a driver in ed.geo.
int readParameters(Editor& ed, const std::vector<std::string>& args) {
    Settings& st = ed.settings;
    if (args.size() > 0) st.fontName = args[0];
    if (args.size() > 1) st.libraryName = args[1];
    if (args.size() > 2) {
        int v = numericParameter(args[2]);
        // Text that is not a number arrives as 0, which is in range here, while a number such as
        // 99 falls back to 15.
        st.cycleColour = v >= 0 && v <= 15 ? v : 15;
    }
    if (args.size() > 3) {
        int v = numericParameter(args[3]);
        st.plotDevice = v >= 1 && v <= 4 ? v : 1;
    }
    int driver = 0;
    if (args.size() > 4) {
        int v = numericParameter(args[4]);
        driver = v >= 0 && v <= 10 ? v : 0;
    }
    return driver;
}

void setGeometry(Editor& ed, int driver) {
    // Mode and screen sizes per driver: mode, maxX, maxY, row height, menu text top, and the
    // small cross's half width and half height.
    struct ModeGeometry {
        int mode, maxX, maxY, rowHeight, menuTextTop, crossHalfWidth, crossHalfHeight;
    };
    constexpr ModeGeometry kCga{4, 639, 199, 8, 0, 9, 4};
    constexpr ModeGeometry kEga{1, 639, 349, 14, 3, 9, 7};
    constexpr ModeGeometry kEgaMono{3, 639, 349, 14, 3, 9, 7};
    constexpr ModeGeometry kHercules{0, 719, 347, 14, 3, 10, 7};
    constexpr ModeGeometry kPc3270{0, 719, 349, 14, 3, 10, 7};
    // Drivers without a mode of their own never get past opening graphics.
    constexpr ModeGeometry kOther{0, 639, 349, 14, 3, 9, 7};
    ModeGeometry m = kOther;
    switch (driver) {
        case plat::kCGA: case plat::kMCGA: m = kCga; break;
        case plat::kEGA: case plat::kEGA64: case plat::kVGA: m = kEga; break;
        case plat::kEGAMono: m = kEgaMono; break;
        case plat::kHercMono: m = kHercules; break;
        case plat::kPC3270: m = kPc3270; break;
        default: break;
    }
    Geometry& g = ed.geo;
    g.driver = driver;
    g.mode = m.mode;
    g.maxX = m.maxX;
    g.maxY = m.maxY;
    g.rowHeight = m.rowHeight;
    g.menuTextTop = m.menuTextTop;
    g.crossHalfWidth = m.crossHalfWidth;
    g.crossHalfHeight = m.crossHalfHeight;
    g.areaRight = g.maxX - 41;
    // The area's height follows from the row height alone, so the 347 and 349 line modes share the
    // value 335.
    g.areaBottom = g.rowHeight == 8 ? 191 : 335;

    ViewWindow& w = ed.win;
    // A world unit is two pixels wide and one pixel high, hence the division for the width only.
    // For maxX 639, areaRight is 598, the width 299 and halfWidth 299 / 2 + 1 = 150; a height of
    // 335 gives halfHeight 168.
    w.width = static_cast<int16_t>(g.areaRight / 2);
    w.height = static_cast<int16_t>(g.areaBottom);
    w.halfWidth = static_cast<int16_t>(w.width / 2 + 1);
    w.halfHeight = static_cast<int16_t>(w.height / 2 + 1);
}

// The numbers are places in kMenuLabels counted from 1, so a change to the order of that table
// must be made here too. An item without a case does nothing.
void dispatch(Editor& ed, int item) {
    switch (item) {
        case 1: drlin(ed); break;
        case 2: erlin(ed); break;
        case 3: lisym(ed); break;
        case 4: drsym(ed); break;
        case 5: ersym(ed); break;
        case 6: drtxt(ed); break;
        case 7: ertxt(ed); break;
        case 14: dir(ed); break;
        case 15: save(ed); break;
        case 16: load(ed); break;
        case 17: merge(ed); break;
        case 20: newin(ed); break;
        case 21: rdraw(ed); break;
        case 22: space(ed); break;
        case 23: erpic(ed); break;
        // Drobj, Erbox, Cobox, Mobox, Chlbr, Plot, Edsym and Dfsym come with later work; the
        // DOS choice (24) belongs to the main loop, since it may end the run.
        default: break;
    }
}

bool dosChoice(Editor& ed) {
    // The prompt appears at the current graphics position, which the caller sets beforehand.
    ed.gfx.outText("DOS   <E>xit   <S>hell   <RET> menu");
    uint8_t k = readChoice(ed);
    if (k >= 'a' && k <= 'z') k = static_cast<uint8_t>(k - 'a' + 'A');
    if (k == 'E') return true;
    if (k == 'S') {
        runShell(ed);
        ed.gfx.moveTo(0, statusY(ed));
        rdraw(ed);
    }
    // Any key other than E and S ends here, and so does a return from the shell: the run goes on.
    return false;
}

int mainLoop(Editor& ed) {
    Settings& st = ed.settings;
    for (;;) {
        // Keys typed while the last command ran are dropped, so they cannot start another one.
        discardKeys(ed);
        const uint8_t key = readKey(ed);
        if (key == 0) {
            // The inner call fetches the scan code that follows the 0; left unread, it would be
            // taken for an ordinary key on the next turn.
            extendedKey(ed, readKey(ed));
        } else if (key == kEnter) {
            const int item = st.menuRow + 1;
            ed.gfx.moveTo(8 * 20, statusY(ed));
            // The last item is kept out of dispatch because it alone can end the loop, and
            // graphics must be closed before returning.
            if (item == kMenuItems) {
                if (dosChoice(ed)) {
                    ed.gfx.closeGraph();
                    return 0;
                }
            } else {
                dispatch(ed, item);
            }
            backToStatus(ed);
        } else if (isDigit(key) && st.gridShown) {
            // While the grid is shown, two digits set its step: 2 then 5 gives 25. If the second
            // key is not a digit the step stays as it was, but the screen is redrawn all the same.
            const int tens = 10 * (key - '0');
            const uint8_t second = readKey(ed);
            if (isDigit(second))
                st.gridStep = tens + (second - '0');
            else if (second == 0)
                readKey(ed);  // an extended key: its scan code goes with it
            rdraw(ed);
            backToStatus(ed);
        }
    }
}

}  // namespace zx
