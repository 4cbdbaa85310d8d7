// Steps that the box commands ERBOX, COBOX and MOBOX share.
#pragma once
#include <cstdint>
#include <string>

namespace zx {
struct Editor;
struct BoxSelection;
struct DrawingLine;

// Whether the box, put with its upper-left corner at (nx, ny), stays inside the world on the
// right (below 1000) and at the bottom (0 or more). The cursor keeps left and top inside.
bool boxFits(const BoxSelection& box, int nx, int ny);

// Asks for the box's new upper-left corner: "  New upper left corner    <W> changes window",
// a window change under W (name and prompt written again, the frame drawn again), and the
// range test with "  Out of range.  Hit any key". False when the user leaves with Esc.
bool pickNewCorner(Editor& ed, const std::string& name, const BoxSelection& box, int16_t& nx, int16_t& ny);

// The frame on the box's edges, in drawColour or, not visible, in colour 0.
void drawBoxFrame(Editor& ed, const BoxSelection& box, bool visible);

// A line between its two screen points, in the current colour and viewport.
void drawWorldLine(Editor& ed, const DrawingLine& line);

// Ends a box command: whole screen as viewport, pen at the start of the StatusLine.
void backToStatusLine(Editor& ed);

}  // namespace zx
