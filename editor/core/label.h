// Loading the StrokeFont and drawing label texts with it.
#pragma once
#include <string>

namespace zx {
struct Editor;

void loadFont(Editor& ed);  // fontName + ".fon"; sets escFlag on failure
void drawLabel(Editor& ed, int x, int y, const std::string& text, int scale, bool visible);
void drawGlyph(Editor& ed, int sx, int yRel, int code, int scale, bool visible);

}  // namespace zx
