// The symbol list's picture of the highlighted symbol, fitted to the right half of the screen.
#include "editor/symbols/preview.h"

#include <algorithm>
#include <climits>
#include <string>

#include "editor/core/editor.h"
#include "editor/core/library.h"
#include "editor/core/symboldraw.h"

namespace zx {

namespace {

// The pixel extent of the definition's lines at a scale, as offsets from the reference point.
struct Extent {
    // The starting values are reversed so that the first point sets all four, and a minimum above
    // the maximum marks an extent without points. width() and height() need at least one point: on
    // the starting values their subtraction overflows.
    int minAcross = INT_MAX, maxAcross = INT_MIN;
    int minUp = INT_MAX, maxUp = INT_MIN;
    bool empty() const { return minAcross > maxAcross; }
    int width() const { return maxAcross - minAcross + 1; }
    int height() const { return maxUp - minUp + 1; }
};

Extent extentAt(const SymbolDef& def, int scale) {
    Extent e;
    // A count beyond the stored array is cut to its size, a negative one to none.
    const int count = std::clamp<int>(def.lineCount, 0, static_cast<int>(def.lines.size()));
    for (int i = 0; i < count; ++i) {
        const SymbolLine& l = def.lines[static_cast<size_t>(i)];
        for (const auto& [X, Y] : {std::pair<int, int>{l.x1, l.y1}, std::pair<int, int>{l.x2, l.y2}}) {
            const int a = symbolOffsetAcross(X, scale), u = symbolOffsetUp(Y, scale);
            e.minAcross = std::min(e.minAcross, a);
            e.maxAcross = std::max(e.maxAcross, a);
            e.minUp = std::min(e.minUp, u);
            e.maxUp = std::max(e.maxUp, u);
        }
    }
    return e;
}

bool fits(const Extent& e, int width, int height) { return e.width() <= width && e.height() <= height; }

// The column where a text of `length` characters starts, centred in the columns [left, right].
int centred(int left, int right, size_t length) {
    // Characters count as 8 pixels wide: two of them in columns 320 to 639 start at 320 + (320 -
    // 16) / 2 = 472.
    return left + (right - left + 1 - 8 * static_cast<int>(length)) / 2;
}

}  // namespace

SymbolPreview previewLayout(const Geometry& geo, const SymbolDef& def) {
    SymbolPreview p;
    p.halfLeft = geo.maxX / 2 + 1;
    p.descriptionY = geo.maxY - 7 - geo.rowHeight;
    p.nameY = p.descriptionY - geo.rowHeight;
    p.left = p.halfLeft + 8;
    p.right = geo.maxX - 8;
    p.top = 2 * geo.rowHeight;
    p.bottom = p.nameY - geo.rowHeight / 2 - 1;
    p.nameX = centred(p.halfLeft, geo.maxX, def.name.size());
    p.descriptionX = centred(p.halfLeft, geo.maxX, def.description.size());

    const int width = p.right - p.left + 1, height = p.bottom - p.top + 1;
    const Extent unit = extentAt(def, 10);
    const Extent most = extentAt(def, kMaxPreviewScale);
    // empty() is tested first, which keeps width() off an extent without points. Points that share
    // one pixel even at the largest scale would otherwise pass as fitting and come out at the
    // maximum.
    if (unit.empty() || (most.width() == 1 && most.height() == 1)) {
        p.scale = 10;
    } else if (fits(most, width, height)) {
        p.scale = kMaxPreviewScale;
    } else {
        // The extent grows with the scale: the largest scale that fits, found by halving.
        int lo = 1, hi = kMaxPreviewScale;  // fits(lo) unless lo is 1; never fits(hi)
        // From 1 and 1000 the first trial is 500, then 250 or 750, until lo and hi are adjacent.
        // If no trial fits, lo stays 1.
        while (hi - lo > 1) {
            const int mid = (lo + hi) / 2;
            (fits(extentAt(def, mid), width, height) ? lo : hi) = mid;
        }
        p.scale = lo;
    }

    const Extent e = extentAt(def, p.scale);
    if (e.empty()) {
        p.x = (p.left + p.right) / 2;
        p.y = (p.top + p.bottom) / 2;
    } else {
        // Half the spare room goes on each side. In a box from 328 to 631, offsets -30 to 69 leave
        // 204 spare columns, so x = 328 + 102 + 30 = 460 and the symbol covers 430 to 529. Rows
        // grow downwards, so maxUp is added to bring the highest point to the upper margin.
        p.x = p.left + (width - e.width()) / 2 - e.minAcross;
        p.y = p.top + (height - e.height()) / 2 + e.maxUp;
    }
    return p;
}

void drawSymbolPreview(Editor& ed, const SymbolDef* def) {
    plat::Graphics& g = ed.gfx;
    const Geometry& geo = ed.geo;
    const plat::ViewSettings view = g.getViewSettings();
    const int penX = g.getX(), penY = g.getY(), colour = g.getColor();
    // Must equal previewLayout's halfLeft: subtracting it turns the layout's screen columns into
    // viewport columns.
    const int halfLeft = geo.maxX / 2 + 1;

    g.setViewPort(halfLeft, 0, geo.maxX, geo.maxY, true);
    g.clearViewPort();
    if (def != nullptr) {
        const SymbolPreview p = previewLayout(geo, *def);
        g.setColor(ed.settings.drawColour);
        g.setWriteMode(plat::kCopyPut);
        drawSymbolLines(g, *def, p.x - halfLeft, p.y, 0, p.scale, geo.maxX - halfLeft, geo.maxY);
        g.outTextXY(p.nameX - halfLeft, p.nameY, def->name);
        g.outTextXY(p.descriptionX - halfLeft, p.descriptionY, def->description);
    }
    // The pen position was read under the old viewport, so that one is restored first.
    g.setViewPort(view.x1, view.y1, view.x2, view.y2, view.clip);
    g.moveTo(penX, penY);
    g.setColor(colour);
}

}  // namespace zx
