// The drawing as segments for a picture: the plot walk of PLOT, upright and with square
// units, over a world area, so that a picture shows what PLOT prints.
#pragma once
#include <vector>

#include "cli/picture.h"
#include "cli/scene.h"
#include "cli/values.h"

namespace cli {

// The area that what is drawn (lines, symbol lines, label strokes) covers, with a margin of
// 2% of its larger side (at least 5 world units); the whole world 0..999 when nothing is
// drawn.
WorldArea drawnArea(const Scene& scene);

// The segments of the walk over area, in points of a picture widthPoints wide (its height
// is widthPoints times the area's height over its width), y downwards.
std::vector<PictureSegment> pictureSegments(const Scene& scene, const WorldArea& area, double widthPoints);

}  // namespace cli
