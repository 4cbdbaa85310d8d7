// Screen layout, world mapping and the redraw.
#pragma once

namespace zx {
struct Editor;

int worldToScreenX(const Editor& ed, int x);  // 2 (x - originX)
int worldToScreenY(const Editor& ed, int y);  // areaBottom - (y - originY)

void setAreaViewport(Editor& ed);    // DrawingArea viewport, clipping on
void setScreenViewport(Editor& ed);  // whole screen, clipping on

void rdraw(Editor& ed);
void drawFrame(Editor& ed, bool visible);
void toggleHighlight(Editor& ed);
void drawMenu(Editor& ed);
void drawGrid(Editor& ed);

}  // namespace zx
