// The plot walk: the transforms, the clipping, and the pass over the Drawing.
#include "editor/plot/walk.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "editor/core/drawing.h"
#include "editor/core/library.h"
#include "editor/core/placement.h"
#include "editor/core/strokefont.h"

namespace zx {

namespace {

// Takes the drawing's lines, then its symbols, then its label strokes, and brings each as a
// segment through emitSegment, which counts it, clips it to the setup's limits and hands what is
// left to the output. Points stay 64 bits wide from the transform through the clipping and are
// narrowed only afterwards. The scales, limits and strip offset must be set before a walk; an
// output that sets writeFailed ends it in whichever loop is running.
constexpr int kCountShown = 12;  // the progress count is shown every this many segments
// Two values held here differ by at most 8.0e18, which still fits in 64 signed bits.
constexpr double kWideLimit = 4.0e18;

// Round, halves away from zero, into the wide type; far beyond any plot limit at its ends.
int64_t roundWide(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int64_t>(std::clamp(std::round(v), -kWideLimit, kWideLimit));
}

// Round(((u2 - u1) * -1 * w) / d), worked in floating point from left to right.
int64_t interpolate(int64_t u2, int64_t u1, int64_t w, int64_t d) {
    // The factors become floating point before they are multiplied, since the product of two wide
    // integers could overflow.
    return roundWide((static_cast<double>(u2 - u1) * -1.0 * static_cast<double>(w)) / static_cast<double>(d));
}

void walkLines(const PlotScene& sc, PlotSetup& s, PlotOutput& out, PlotMonitor* m) {
    const Drawing& d = sc.drawing;
    // Items are numbered from 1, and a count beyond the slots is cut to them.
    const int n = std::clamp<int>(d.lineCount(), 0, Drawing::kLineSlots);
    for (int i = 1; i <= n && !s.writeFailed; ++i) {
        const DrawingLine l = d.line(i);
        emitSegment(s, out, m, plotPoint(s, l.x1, l.y1), plotPoint(s, l.x2, l.y2));
    }
}

void walkSymbols(const PlotScene& sc, PlotSetup& s, PlotOutput& out, PlotMonitor* m) {
    const Drawing& d = sc.drawing;
    const int n = std::clamp<int>(d.symbolCount(), 0, Drawing::kSymbolSlots);
    for (int i = 1; i <= n && !s.writeFailed; ++i) {
        const SymbolPlacement p = d.symbol(i);
        // Values the editor never stores (a damaged drawing file) give no segments.
        if (p.symbol < 1 || p.symbol > SymbolLibrary::kSlots || p.orientation < 0 || p.orientation > 3) continue;
        const SymbolDef& def = sc.library.slots[static_cast<size_t>(p.symbol)];
        const int lines = std::clamp<int>(def.lineCount, 0, static_cast<int>(def.lines.size()));
        // The stored scale is in tenths: 15 enlarges the symbol 1.5 times.
        const double scale = p.scale / 10.0;
        // The point is turned about the symbol's own origin, then scaled, then moved to the
        // placement; another order would scale or turn the placement as well.
        auto placed = [&](int x, int y) {
            int X = 0, Y = 0;
            turnPoint(p.orientation, x, y, X, Y);
            return plotPoint(s, p.x + X * scale, p.y + Y * scale);
        };
        for (int k = 0; k < lines && !s.writeFailed; ++k) {
            const SymbolLine& l = def.lines[static_cast<size_t>(k)];
            emitSegment(s, out, m, placed(l.x1, l.y1), placed(l.x2, l.y2));
        }
    }
}

void walkLabels(const PlotScene& sc, PlotSetup& s, PlotOutput& out, PlotMonitor* m) {
    const Drawing& d = sc.drawing;
    const int n = std::clamp<int>(d.labelCount(), 0, Drawing::kLabelSlots - 1);
    for (int i = 1; i <= n && !s.writeFailed; ++i) {
        const Label lb = d.label(i);
        const int64_t scale = lb.scale;
        // Label x runs in half world units. With x = 100 and scale 2, a stroke at 3 lies at 3 * 2
        // + 200 = 206, which labelPoint plots as 103 world units; y stays in whole units.
        int64_t penX = 2 * static_cast<int64_t>(lb.x);
        for (const char ch : d.labelText(i)) {
            const int code = static_cast<unsigned char>(ch);
            if (code >= 32 && code <= 126) {
                const Glyph& g = sc.font.glyph(code);
                const int strokes = std::min<int>(g.strokeCount, 11);
                for (int e = 0; e < strokes && !s.writeFailed; ++e) {
                    const uint8_t* st = g.strokes[e];
                    emitSegment(s, out, m, labelPoint(s, st[0] * scale + penX, st[1] * scale + lb.y),
                                labelPoint(s, st[2] * scale + penX, st[3] * scale + lb.y));
                }
                if (s.writeFailed) return;
            }
            // A character that draws nothing still takes its width, so the ones after it keep
            // their places.
            penX += StrokeFont::kAdvance * scale;
        }
    }
}

}  // namespace

PlotPoint plotPoint(const PlotSetup& s, double x, double y) {
    if (s.horizontal)
        return {roundWide((x - s.xMin) * s.scaleAlong - s.stripOffset), roundWide((y - s.yMin) * s.scaleAcross)};
    // Along is measured down from yMax, so the top edge of the area comes out first. Taking off
    // stripOffset makes rows relative to the strip: with an offset of 432, row 500 becomes 68.
    return {roundWide((s.yMax - y) * s.scaleAlong - s.stripOffset), roundWide((x - s.xMin) * s.scaleAcross)};
}

PlotPoint labelPoint(const PlotSetup& s, int64_t hx, int64_t vy) {
    // Twice the world distance from xMin, which is why the scale it meets below is halved.
    const double h = static_cast<double>(hx - 2 * static_cast<int64_t>(s.xMin));
    if (s.horizontal)
        return {roundWide(h * (s.scaleAlong / 2) - s.stripOffset),
                roundWide(static_cast<double>(vy - s.yMin) * s.scaleAcross)};
    return {roundWide(static_cast<double>(s.yMax - vy) * s.scaleAlong - s.stripOffset),
            roundWide(h * (s.scaleAcross / 2))};
}

// Cuts the segment in place, first along and then across, and returns false when nothing of it is
// left. The ends may come back exchanged, so callers cannot rely on their direction.
bool clipSegment(const PlotSetup& s, PlotPoint& p1, PlotPoint& p2) {
    const int64_t limA = s.limitAlong, limB = s.limitAcross;
    auto acrossOut = [&] { return (p1.across < 0 && p2.across < 0) || (p1.across > limB && p2.across > limB); };

    if ((p1.along < 0 && p2.along < 0) || acrossOut() || (p1.along > limA && p2.along > limA)) return false;
    // With the ends in order, only p1 can lie below 0 and only p2 beyond the limit. The test above
    // has dropped segments wholly on one side, so a cut never divides by zero.
    if (p2.along < p1.along) std::swap(p1, p2);
    if (p1.along < 0) {
        // From (-10, 0) to (30, 80), given as along and across: 80 * -1 * 30 / 40 = -60, so the
        // line crosses along 0 at across 20.
        p1.across = p2.across + interpolate(p2.across, p1.across, p2.along, p2.along - p1.along);
        // The cut moves an end, and what remains may now lie wholly to one side.
        if (acrossOut()) return false;
        p1.along = 0;
    }
    if (p2.along > limA) {
        // p1.along - limA is zero or negative, and the -1 in interpolate turns it round. With
        // limit 431, from (400, 10) to (500, 60): 50 * 31 / 100 = 15.5 rounds to 16, so the cut is
        // at across 26.
        p2.across = p1.across + interpolate(p2.across, p1.across, p1.along - limA, p2.along - p1.along);
        if (acrossOut()) return false;
        p2.along = limA;
    }
    if (p2.across < p1.across) std::swap(p1, p2);
    if (p1.across < 0) {
        p1.along = p2.along + interpolate(p2.along, p1.along, p2.across, p2.across - p1.across);
        p1.across = 0;
    }
    if (p2.across > limB) {
        p2.along = p1.along + interpolate(p2.along, p1.along, p1.across - limB, p2.across - p1.across);
        p2.across = limB;
    }
    return true;
}

void emitSegment(PlotSetup& s, PlotOutput& out, PlotMonitor* monitor, PlotPoint p1, PlotPoint p2) {
    // Counted before clipping, so the progress includes segments outside the area or strip.
    ++s.segmentCount;
    if (monitor != nullptr && s.segmentCount % kCountShown == 0) monitor->segmentsCounted(s.segmentCount);
    if (!clipSegment(s, p1, p2)) return;
    // Both ends now lie between 0 and the 16-bit limits, so the narrowing keeps their values.
    out.segment(s, static_cast<int16_t>(p1.along), static_cast<int16_t>(p1.across),
                static_cast<int16_t>(p2.along), static_cast<int16_t>(p2.across));
}

void walkDrawing(const PlotScene& scene, PlotSetup& s, PlotOutput& out, PlotMonitor* monitor) {
    // Dots are only ever added to the bands, so without this a strip would also print those of the
    // walk before. segmentCount is not reset here; that is left to the caller.
    std::fill(s.evenRows.begin(), s.evenRows.end(), 0);
    std::fill(s.oddRows.begin(), s.oddRows.end(), 0);
    walkLines(scene, s, out, monitor);
    if (!s.writeFailed) walkSymbols(scene, s, out, monitor);
    if (!s.writeFailed) walkLabels(scene, s, out, monitor);
}

}  // namespace zx
