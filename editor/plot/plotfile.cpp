// WritePlotFile: the name of the .PLT file, then the file from one walk of the area.
#include <string>

#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/status.h"
#include "editor/plot/hpgl.h"
#include "editor/plot/plot.h"
#include "editor/plot/plotscreen.h"
#include "platform/files.h"

namespace zx {

namespace {

constexpr int kNameField = 55;

// The drawing's name as the field offers it: a path too long for the field is offered
// relative to the current directory when it lies there, so that it fits; else it is offered
// whole, the field widened to it.
std::string offeredName(const std::string& drawingName) {
    if (static_cast<int>(drawingName.size()) <= kNameField) return drawingName;
    const std::string dir = plat::currentDirectory();
    const std::string cwd = dir + "/";
    if (!dir.empty() && drawingName.compare(0, cwd.size(), cwd) == 0) return drawingName.substr(cwd.size());
    return drawingName;
}

}  // namespace

void writePlotFile(Editor& ed, PlotSetup& s) {
    s.stripOffset = 0;
    s.segmentCount = 0;
    s.penAlong = s.penAcross = 0;
    writeAt(ed, 1, 9, "File name (no ext.): ");
    std::string name = offeredName(ed.settings.drawingName);
    editPathOnTextScreen(ed, name, kNameField);  // Esc ends the name like Enter

    PlotFile file;
    ScreenMonitor monitor(ed, "Line:", false);
    const PlotScene scene{ed.drawing, ed.library, ed.font};
    if (file.begin(name + kPlotExtension) && writeHpgl(scene, s, file, &monitor) && file.finish()) return;
    file.abandon();
    clearRowFrom(ed, 1, kProgressRow);
    ed.text.write("Unable to save file. Hit any key ");
    waitForKey(ed);
}

}  // namespace zx
