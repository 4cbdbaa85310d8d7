// Hit tests of the erasing commands, pure so that their boundaries can be tested directly.
#pragma once
#include "editor/core/drawing.h"

namespace zx {

bool lineHit(const DrawingLine& line, int cx, int cy);
bool labelHit(const Label& label, int cx, int cy);

}  // namespace zx
