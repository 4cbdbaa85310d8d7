// Box selection: two picked corners, the records of the Drawing inside the box, and the
// frame drawn around a box. ERBOX, COBOX, MOBOX, DFSYM and SVOBJ share it.
#pragma once
#include <string>

#include "editor/core/drawing.h"

namespace zx {
struct Editor;
struct BoxSelection;

// Asks for "  Corner 1" and "  Corner 2" (with a window change under W, after which title,
// at most 10 characters, is written again) and fills ed.box. pickKey is Esc when the user
// gave up at either corner, and ed.box is then left as it was; otherwise it is Enter. The
// cursor ends at the second corner; stepping is on afterwards.
void selectBox(Editor& ed, const std::string& title);

// The box of two corners in any order and the records inside it, bounds inclusive: lines
// with both ends in the box, placements by their reference point, labels by their anchor.
// Each list is in ascending record order.
void collectBox(const Drawing& drawing, int cornerX1, int cornerY1, int cornerX2, int cornerY2,
                BoxSelection& out);

// The rectangle through two world corners (any order) in drawColour, or in colour 0 when not
// visible, within the DrawingArea. Afterwards the viewport runs from (0, 0) to the right and
// bottom of the one current before, the pen is at the start of the StatusLine and the colour
// is drawColour.
void drawBox(Editor& ed, int x1, int y1, int x2, int y2, bool visible);

}  // namespace zx
