// The PickCursor: a cross-hair drawn in XOR over the DrawingArea, moved in world units.
#include "editor/core/pick.h"

#include <algorithm>
#include <cstdio>

#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "platform/ascii.h"

namespace zx {

namespace {

// The full-length vertical line at world x, or the horizontal one at world y.
void verticalLine(Editor& ed, int x) {
    const int sx = worldToScreenX(ed, x);
    ed.gfx.line(sx, 0, sx, ed.geo.areaBottom);
}
void horizontalLine(Editor& ed, int y) {
    const int sy = worldToScreenY(ed, y);
    ed.gfx.line(0, sy, ed.geo.areaRight, sy);
}

// One number of the read-out: the strip [x1, x2] cleared, the value written at textX.
void showReadout(Editor& ed, int x1, int x2, int textX, int value) {
    plat::Graphics& g = ed.gfx;
    const int y = statusY(ed);
    // The caller draws in XOR, which would mix the digits with what is on the screen, so the
    // number is written in copy mode and XOR is set again at the end.
    g.setWriteMode(plat::kCopyPut);
    g.setViewPort(x1, y, x2, y + 7, true);
    g.clearViewPort();
    // The clearing was confined to the strip's own viewport; textX and y are screen positions and
    // need the full one back.
    setScreenViewport(ed);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%3d", value);
    g.outTextXY(textX, y, buf);
    g.setWriteMode(plat::kXorPut);
}

// The rubber band for the cross-hair at world (x, y), in XOR and the current colour, within
// the DrawingArea, leaving out the pixels of the cross-hair there: XOR over XOR would make
// holes where the two meet (a horizontal line lies wholly on the cross's own line). Drawn
// twice for the same point and cross it leaves every pixel as it was.
void drawBand(Editor& ed, int x, int y) {
    const RubberBand& b = ed.band;
    if (!ed.rubberBand || b.kind == RubberBand::kNone) return;
    plat::Graphics& g = ed.gfx;
    const plat::ViewSettings before = g.getViewSettings();
    const int right = ed.geo.areaRight, bottom = ed.geo.areaBottom;
    const int sx = worldToScreenX(ed, x), sy = worldToScreenY(ed, y);

    // The cross: row sy from hx1 to hx2, column sx from vy1 to vy2.
    int hx1 = 0, hx2 = right, vy1 = 0, vy2 = bottom;
    if (ed.settings.smallCross) {
        hx1 = sx - ed.geo.crossHalfWidth;
        hx2 = sx + ed.geo.crossHalfWidth;
        vy1 = sy - ed.geo.crossHalfHeight;
        vy2 = sy + ed.geo.crossHalfHeight;
    }
    // The DrawingArea without the cross, as rectangles that clipping draws into exactly.
    struct Part {
        int x1, y1, x2, y2;
    };
    const Part parts[] = {
        {0, 0, right, vy1 - 1},
        {0, vy2 + 1, right, bottom},
        {0, vy1, sx - 1, sy - 1},
        {sx + 1, vy1, right, sy - 1},
        {0, sy + 1, sx - 1, vy2},
        {sx + 1, sy + 1, right, vy2},
        {0, sy, std::min(hx1, sx) - 1, sy},
        {std::max(hx2, sx) + 1, sy, right, sy},
    };
    for (const Part& p : parts) {
        const int x1 = std::max(p.x1, 0), y1 = std::max(p.y1, 0);
        const int x2 = std::min(p.x2, right), y2 = std::min(p.y2, bottom);
        if (x1 > x2 || y1 > y2) continue;
        g.setViewPort(x1, y1, x2, y2, true);
        if (b.kind == RubberBand::kLine) {
            g.line(worldToScreenX(ed, b.fromX) - x1, worldToScreenY(ed, b.fromY) - y1, sx - x1, sy - y1);
        } else {
            // Sides that share no pixel, so that the corners come back too.
            g.rectangle(sx - x1, sy - y1, worldToScreenX(ed, x + b.width) - x1,
                        worldToScreenY(ed, y - b.height) - y1);
        }
    }
    g.setViewPort(before.x1, before.y1, before.x2, before.y2, before.clip);
}

}  // namespace

// In XOR mode a second call with the same position and shape removes the cross, which is how
// callers erase it.
void drawCross(Editor& ed, int x, int y) {
    plat::Graphics& g = ed.gfx;
    const int sx = worldToScreenX(ed, x), sy = worldToScreenY(ed, y);
    if (ed.settings.smallCross) {
        const int hw = ed.geo.crossHalfWidth, hh = ed.geo.crossHalfHeight;
        g.line(sx - hw, sy, sx + hw, sy);
        g.line(sx, sy + hh, sx, sy - hh);
    } else {
        g.line(sx, 0, sx, ed.geo.areaBottom);
        g.line(0, sy, ed.geo.areaRight, sy);
    }
}

void pickPoint(Editor& ed, const std::string& endingKeys) {
    PointerFollowing following(ed, PointerUse::kPick);
    plat::Graphics& g = ed.gfx;
    Settings& st = ed.settings;
    g.setWriteMode(plat::kXorPut);
    drawCross(ed, ed.cursorX, ed.cursorY);
    drawBand(ed, ed.cursorX, ed.cursorY);

    uint8_t key = 0;
    for (;;) {
        const int oldX = ed.cursorX, oldY = ed.cursorY;
        discardKeys(ed);
        key = plat::asciiUpper(readKey(ed));
        if (key == kSpace) key = kEsc;

        if (key != 0) {
            if (key == kTab) {
                st.stepping = !st.stepping;
            } else if (plat::isAsciiDigit(key)) {
                readSecondDigit(ed, key, st.step);
            } else if (key < 128 && endingKeys.find(static_cast<char>(key)) != std::string::npos) {
                break;
            }
        } else {
            const uint8_t code = readKey(ed);
            const int move = st.stepping ? st.step : 1;
            const ViewWindow& w = ed.win;
            switch (code) {
                case kF3:
                    // The band leaves out the cross's pixels: it goes and comes with it.
                    drawBand(ed, ed.cursorX, ed.cursorY);
                    drawCross(ed, ed.cursorX, ed.cursorY);
                    st.smallCross = !st.smallCross;
                    drawCross(ed, ed.cursorX, ed.cursorY);
                    drawBand(ed, ed.cursorX, ed.cursorY);
                    break;
                case kUp:
                    ed.cursorY = static_cast<int16_t>(std::min(ed.cursorY + move, w.originY + w.height));
                    break;
                case kDown:
                    ed.cursorY = static_cast<int16_t>(std::max(ed.cursorY - move, static_cast<int>(w.originY)));
                    break;
                case kRight:
                    ed.cursorX = static_cast<int16_t>(std::min(ed.cursorX + move, w.originX + w.width));
                    break;
                case kLeft:
                    ed.cursorX = static_cast<int16_t>(std::max(ed.cursorX - move, static_cast<int>(w.originX)));
                    break;
                default: break;
            }
        }

        if (ed.cursorX != oldX || ed.cursorY != oldY) {
            drawBand(ed, oldX, oldY);
            drawBand(ed, ed.cursorX, ed.cursorY);
        }
        if (ed.cursorX != oldX) {
            if (st.smallCross) {
                drawCross(ed, oldX, oldY);
                drawCross(ed, ed.cursorX, ed.cursorY);
            } else {
                verticalLine(ed, oldX);
                verticalLine(ed, ed.cursorX);
            }
            if (st.showCoordinates) showReadout(ed, 0, 24, 0, ed.cursorX);
        }
        if (ed.cursorY != oldY) {
            if (st.smallCross) {
                drawCross(ed, ed.cursorX, oldY);
                drawCross(ed, ed.cursorX, ed.cursorY);
            } else {
                horizontalLine(ed, oldY);
                horizontalLine(ed, ed.cursorY);
            }
            if (st.showCoordinates) showReadout(ed, 32, 64, 40, ed.cursorY);
        }
    }

    drawBand(ed, ed.cursorX, ed.cursorY);
    drawCross(ed, ed.cursorX, ed.cursorY);
    g.moveTo(0, statusY(ed));
    g.setWriteMode(plat::kCopyPut);
    ed.pickKey = key;
}

void eraseAtPickedPoints(Editor& ed, const std::function<int()>& count, const std::function<bool(int)>& hits,
                         const std::function<void(int)>& erase) {
    while (count() > 0) {
        pickPoint(ed, "\r\x1b");
        if (ed.pickKey == kEsc) return;
        writePrompt(ed, "  Wait ...");
        for (int i = count(); i >= 1; --i) {
            if (hits(i)) {
                erase(i);
                break;
            }
        }
        setScreenViewport(ed);
        ed.gfx.moveTo(0, statusY(ed));
        clearStatusFrom(ed, 26);
    }
}

}  // namespace zx
