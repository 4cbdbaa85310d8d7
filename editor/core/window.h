// Window control: NEWIN and the full view of the whole world.
#pragma once
#include <functional>
#include <string>

namespace zx {
struct Editor;

void newin(Editor& ed);
// A point picked with Enter or Esc, where W changes the window: after NEWIN the StatusLine
// shows title and prompt again from column 21, redraw (when given) puts back what the caller
// shows over the drawing, and the pick goes on. pickKey ends as Enter or Esc.
void pickOrChangeWindow(Editor& ed, const std::string& title, const std::string& prompt,
                        const std::function<void()>& redraw = nullptr);
void fullView(Editor& ed, bool outline);
// Full-view factors.
double fullViewKx(const Editor& ed);  // areaRight / 1000
double fullViewKy(const Editor& ed);  // areaBottom / 1000
double fullViewIx(const Editor& ed);  // 999 / width
double fullViewIy(const Editor& ed);  // 999 / height

}  // namespace zx
