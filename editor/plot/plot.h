// PLOT: an area picked on the full view, printed on an 8-pin Epson or IBM printer or written
// as an HP-GL plot file, chosen on the PLOT screen in text mode.
#pragma once

#include "editor/plot/plotsetup.h"

namespace zx {
struct Editor;

void plot(Editor& ed);

// The two corners of the area on the full view, into s; true when the pick was cancelled.
bool pickPlotArea(Editor& ed, PlotSetup& s);
// The PLOT screen, from the switch to text mode to the return to graphics on Esc.
void plotDialog(Editor& ed, PlotSetup& s);
// The device menu: may change plotDevice.
void choosePlotDevice(Editor& ed);

// The two outputs with their own prompts, for a setup with its scales finished; both
// return to the PLOT screen in every case.
void printDotMatrix(Editor& ed, PlotSetup& s);
void writePlotFile(Editor& ed, PlotSetup& s);

}  // namespace zx
