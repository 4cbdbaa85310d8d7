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

// The extent of the segments of a walk over area at scale, in world units; false when there
// are none.
bool extentOf(const Scene& scene, const WorldArea& area, double scale, double& x1, double& y1, double& x2,
              double& y2) {
    zx::PlotSetup s = uprightSetup(area, scale);
    const std::vector<KeptSegments::Segment> segs = walk(scene, s);
    if (segs.empty()) return false;
    x1 = y1 = 1e9;
    x2 = y2 = -1e9;
    for (const KeptSegments::Segment& g : segs) {
        for (const int across : {g.across1, g.across2}) {
            x1 = std::min(x1, area.x1 + across / scale);
            x2 = std::max(x2, area.x1 + across / scale);
        }
        for (const int along : {g.along1, g.along2}) {
            y1 = std::min(y1, area.y2 - along / scale);
            y2 = std::max(y2, area.y2 - along / scale);
        }
    }
    return true;
}

int clampWord(double v) { return static_cast<int>(std::clamp(v, -32768.0, 32767.0)); }

}  // namespace

WorldArea drawnArea(const Scene& scene) {
    // First the whole 16-bit plane at just under half a plot unit a world unit, which finds
    // the extent to a unit; then that extent again at a power of two plot units a world unit,
    // at which whole and half world units are exact plot coordinates.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!extentOf(scene, {-32768, -32768, 32767, 32767}, 32767.0 / 65535.0, x1, y1, x2, y2))
        return {0, 0, 999, 999};
    const WorldArea near{clampWord(std::floor(x1) - 2), clampWord(std::floor(y1) - 2),
                         clampWord(std::ceil(x2) + 2), clampWord(std::ceil(y2) + 2)};
    const int side = std::max(near.x2 - near.x1, near.y2 - near.y1);
    const double scale = std::exp2(std::floor(std::log2(kPlotUnits / side)));
    extentOf(scene, near, scale, x1, y1, x2, y2);
    const double margin = std::max(5.0, 0.02 * std::max(x2 - x1, y2 - y1));
    return {clampWord(std::floor(x1 - margin)), clampWord(std::floor(y1 - margin)),
            clampWord(std::ceil(x2 + margin)), clampWord(std::ceil(y2 + margin))};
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
