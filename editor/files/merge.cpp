// MERGE: adds the elements of a drawing file to the Drawing, as far as the limits allow.
#include <memory>
#include <string>

#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "editor/files/files.h"
#include "editor/files/picimage.h"

namespace zx {

namespace {

// A full table is named, and the merge goes on with the next kind of element.
void capacityMessage(Editor& ed, const std::string& text) {
    writeStatusLine(ed, text);
    waitForKey(ed);
    writeStatusLine(ed, "  Wait ...");
}

}  // namespace

void merge(Editor& ed) {
    std::string name, file;
    if (!askDrawingName(ed, name, file)) return;
    writeStatusLine(ed, "  Wait ...");
    auto image = std::make_unique<Drawing>();  // the file's image, only while merging
    if (readPicFile(file, *image) != PicResult::kOk) {
        writeStatusLine(ed, "  Unable to read file.  Hit any key");
        waitForKey(ed);
        showCommandPrompt(ed);
        return;
    }

    MergeReport report;
    mergeLines(ed.drawing, *image, report);
    if (report.tooManyLines) capacityMessage(ed, "  Too many lines.  Hit any key");
    mergeSymbols(ed.drawing, *image, report);
    if (report.tooManySymbols) capacityMessage(ed, "  Too many symbols.  Hit any key");
    mergeLabels(ed.drawing, *image, report);
    if (report.tooManyLabels) capacityMessage(ed, "  Too many labels.  Hit any key");
    image.reset();
    rdraw(ed);
}

}  // namespace zx
