// Pictures from the plot walk: a PlotSetup with equal scales along and across, and an output
// that keeps the clipped segments.
#include "cli/drawingwalk.h"

#include <algorithm>
#include <cmath>

#include "editor/plot/walk.h"

namespace cli {

namespace {

// The plot units across the larger side of the area: fine enough that rounding to them is
// far below a pixel, and within the walk's 16-bit plot coordinates.
constexpr double kPlotUnits = 30000;

class KeptSegments : public zx::PlotOutput {
public:
    void segment(zx::PlotSetup&, int16_t along1, int16_t across1, int16_t along2, int16_t across2) override {
        kept.push_back({along1, across1, along2, across2});
    }
    struct Segment {
        int along1, across1, along2, across2;
    };
    std::vector<Segment> kept;
};

// V: the area's top edge at along 0, its left edge at across 0; one scale both ways.
zx::PlotSetup uprightSetup(const WorldArea& a, double scale) {
    zx::PlotSetup s;
    s.xMin = static_cast<int16_t>(a.x1);
    s.yMin = static_cast<int16_t>(a.y1);
    s.xMax = static_cast<int16_t>(a.x2);
    s.yMax = static_cast<int16_t>(a.y2);
    s.horizontal = false;
    s.scaleAcross = s.scaleAlong = scale;
    s.limitAcross = static_cast<int16_t>(std::lround((a.x2 - a.x1) * scale));
    s.limitAlong = static_cast<int16_t>(std::lround((a.y2 - a.y1) * scale));
    return s;
}

std::vector<KeptSegments::Segment> walk(const Scene& scene, zx::PlotSetup& s) {
    KeptSegments out;
    const zx::PlotScene ps{scene.drawing, scene.library, scene.font};
    zx::walkDrawing(ps, s, out, nullptr);
    return std::move(out.kept);
}

}  // namespace

WorldArea drawnArea(const Scene& scene) {
    // The whole 16-bit plane at just under half a plot unit per world unit.
    const WorldArea plane{-32768, -32768, 32767, 32767};
    const double scale = 32767.0 / 65535.0;
    zx::PlotSetup s = uprightSetup(plane, scale);
    const std::vector<KeptSegments::Segment> segs = walk(scene, s);
    if (segs.empty()) return {0, 0, 999, 999};
    double x1 = 1e9, x2 = -1e9, y1 = 1e9, y2 = -1e9;
    for (const KeptSegments::Segment& g : segs) {
        for (const int across : {g.across1, g.across2}) {
            x1 = std::min(x1, plane.x1 + across / scale);
            x2 = std::max(x2, plane.x1 + across / scale);
        }
        for (const int along : {g.along1, g.along2}) {
            y1 = std::min(y1, plane.y2 - along / scale);
            y2 = std::max(y2, plane.y2 - along / scale);
        }
    }
    const double margin = std::max(5.0, 0.02 * std::max(x2 - x1, y2 - y1));
    auto clampWord = [](double v) { return static_cast<int>(std::clamp(v, -32768.0, 32767.0)); };
    return {clampWord(std::floor(x1 - margin)), clampWord(std::floor(y1 - margin)), clampWord(std::ceil(x2 + margin)),
            clampWord(std::ceil(y2 + margin))};
}

std::vector<PictureSegment> pictureSegments(const Scene& scene, const WorldArea& area, double widthPoints) {
    const int w = area.x2 - area.x1, h = area.y2 - area.y1;
    const double scale = kPlotUnits / std::max(w, h);
    zx::PlotSetup s = uprightSetup(area, scale);
    const double points = widthPoints / (w * scale);  // points per plot unit
    std::vector<PictureSegment> out;
    for (const KeptSegments::Segment& g : walk(scene, s))
        out.push_back({g.across1 * points, g.along1 * points, g.across2 * points, g.along2 * points});
    return out;
}

}  // namespace cli
