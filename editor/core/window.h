// Window control: NEWIN and the full view of the whole world.
#pragma once

namespace zx {
struct Editor;

void newin(Editor& ed);
void fullView(Editor& ed, bool outline);
// Full-view factors.
double fullViewKx(const Editor& ed);  // areaRight / 1000
double fullViewKy(const Editor& ed);  // areaBottom / 1000
double fullViewIx(const Editor& ed);  // 999 / width
double fullViewIy(const Editor& ed);  // 999 / height

}  // namespace zx
