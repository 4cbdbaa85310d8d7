// Start-up: parameters, graphics, the title screen, font and library, the first redraw.
#include "editor/app/app.h"
#include "editor/core/datapath.h"
#include "editor/core/editor.h"
#include "editor/core/geometry.h"
#include "editor/core/input.h"
#include "editor/core/label.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "editor/core/unsaved.h"
#include "editor/files/files.h"
#include "editor/files/picimage.h"
#include "editor/symbols/symbols.h"
#include "platform/directory.h"
#include "platform/messages.h"
#include "platform/printable_name.h"

namespace zx {

namespace {

// A message that ends the run: on the text screen and, so that it outlives a closed window,
// on standard error, there with the details given.
int fatal(Editor& ed, const std::string& message, const std::string& details = {}) {
    ed.text.writeLine(message);
    plat::writeMessageLine(plat::Stream::kError,
                           plat::printableName(details.empty() ? message : message + ": " + details));
    return 1;
}

// What was looked for when a data file could not be read: the file found and what it was to
// be, or the name and every place searched for it.
std::string dataFileDetails(const Editor& ed, const std::string& name, const std::string& kind) {
    const std::string found = findDataFile(name, ed.programDataDir);
    if (!found.empty()) return plat::expandPath(found) + " cannot be read as " + kind;
    std::string places;
    for (const std::string& place : dataFilePlaces(name, ed.programDataDir))
        places += (places.empty() ? "" : ", ") + plat::expandPath(place);
    return name + " not found; looked for " + places;
}

void titleScreen(Editor& ed) {
    plat::Graphics& g = ed.gfx;
    const int cx = ed.geo.maxX / 2, cy = ed.geo.maxY / 2;
    g.setTextStyle(0, 0, 5);
    g.outTextXY(cx - 160, cy - 40, "ZELTORIX");
    g.setTextStyle(0, 0, 1);
    g.outTextXY(cx - 48, cy + 30, "Version 1.3GR");
    g.outTextXY(cx - 120, cy + 50, "Schematic editor for circuits");
    ed.console.refresh();
}

}  // namespace

int startUp(Editor& ed, const std::vector<std::string>& args) {
    plat::Graphics& g = ed.gfx;

    ed.text.clear();

    // Fresh state: defaults and an empty Drawing.
    ed.settings = Settings{};
    ed.drawing.clear();
    markDrawingUnchanged(ed);
    ed.shownTitle.clear();
    ed.win = ViewWindow{};
    ed.box = BoxSelection{};
    ed.escFlag = false;
    ed.pickKey = 0;
    ed.menu = kCommandTable;
    ed.exitRequested = false;
    ed.mousePresent = false;
    for (uint8_t& entry : ed.mouseQueue) entry = 255;

    int driver = readParameters(ed, args);
    int mode = 0;
    if (driver != plat::kDetect) {
        setGeometry(ed, driver);
        mode = ed.geo.mode;
    }

    std::string error;
    if (!ed.console.openDisplay(error)) return fatal(ed, error);

    const plat::DriverImage images[] = {plat::kDriverCGA, plat::kDriverEGAVGA, plat::kDriverHerc,
                                        plat::kDriverPC3270};
    for (plat::DriverImage image : images) {
        const int r = g.registerDriver(image);
        if (r < 0) {
            int code = g.graphResult();
            return fatal(ed, plat::Graphics::graphErrorMsg(code != plat::grOk ? code : r));
        }
    }

    g.initGraph(driver, mode, "");
    const int result = g.graphResult();
    if (result != plat::grOk) return fatal(ed, plat::Graphics::graphErrorMsg(result));

    setGeometry(ed, driver);
    g.setGraphMode(ed.geo.mode);

    Settings& st = ed.settings;
    st.drawColour = g.getMaxColor();
    if (driver == plat::kEGA || driver == plat::kEGA64 || driver == plat::kVGA)
        g.setPalette(st.gridColourIndex, st.gridColour);

    ed.win.originX = ed.win.originY = 0;
    ed.cursorX = ed.win.halfWidth;
    ed.cursorY = ed.win.halfHeight;

    g.setTextJustify(0, 2);
    g.setColor(st.drawColour);
    if (driver == plat::kCGA || driver == plat::kMCGA)
        g.setBkColor(st.cycleColour);
    else
        g.setBkColor(0);

    ed.highlightBuffer = plat::Image{};
    ed.highlightBuffer.pixels.reserve(g.imageSize(0, 0, 40, ed.geo.rowHeight));

    // The title goes up before the half-second settling wait that precedes mouse detection,
    // so that the window shows it at once; the wait itself is kept.
    titleScreen(ed);
    ed.console.delay(500);
    detectMouse(ed);

    loadFont(ed);
    if (ed.escFlag) {
        g.closeGraph();
        return fatal(ed, "Unable to read font file", dataFileDetails(ed, st.fontName + ".fon", "a font file"));
    }
    loadSymbolLibrary(ed, st.libraryName);
    if (ed.escFlag) {
        g.closeGraph();
        return fatal(ed, "Unable to read symbol file",
                     dataFileDetails(ed, st.libraryName + ".sym", "a symbol library"));
    }

    // A drawing named among the parameters, as LOAD reads it: the name without the extension
    // is the one SAVE offers.
    const std::string drawingFile = drawingArgument(args);
    const bool drawingRead = drawingFile.empty() ||
                             readDrawing(
                                 ed,
                                 drawingFile.substr(0, drawingFile.size() - std::string(kPicExtension).size()),
                                 drawingFile);

    ed.console.delay(3000);
    rdraw(ed);
    g.moveTo(0, statusY(ed));
    if (!drawingRead) showLoadFailure(ed);
    g.moveTo(0, statusY(ed));
    clearStatusFrom(ed, 21);
    return 0;
}

int runEditor(Editor& ed, const std::vector<std::string>& args) {
    const int rc = startUp(ed, args);
    if (rc != 0) return rc;
    return mainLoop(ed);
}

}  // namespace zx
