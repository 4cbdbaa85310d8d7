// Loading the StrokeFont and drawing label texts with it.
#pragma once
#include <cstddef>
#include <string>

namespace zx {
struct Editor;

void loadFont(Editor& ed);  // fontName + ".fon"; sets escFlag on failure
// The characters of a label that are drawn: the first 80, wherever a label is drawn or erased.
constexpr size_t kDrawnLabelChars = 80;
void drawLabel(Editor& ed, int x, int y, const std::string& text, int scale, bool visible);
void drawGlyph(Editor& ed, int sx, int yRel, int code, int scale, bool visible);

}  // namespace zx
