// The drawing commands of the CommandMenu: one procedure each, running to its end.
#pragma once

namespace zx {
struct Editor;

void drlin(Editor& ed);
void erlin(Editor& ed);
void drtxt(Editor& ed);
void ertxt(Editor& ed);
void space(Editor& ed);
void erpic(Editor& ed);
void erbox(Editor& ed);
void cobox(Editor& ed);
void mobox(Editor& ed);

}  // namespace zx
