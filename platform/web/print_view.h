// The page's print view of the printed page: the last dot-matrix print kept, cut into the
// sheets of a paper as pictures of the page preview's pixels, which the page places at their
// true size in inches and hands to the browser's print dialog (a browser build has no PDF
// writer; the dialog prints the sheets and saves them as a PDF).
#pragma once
#include <string>

#include "platform/paper.h"
#include "platform/printed_page.h"

namespace plat {

// Keeps a copy of what a print put on the paper, the print view's from now on, and tells
// the page (Module.onPrinted).
void keepPrintForView(PrintReader& page);

// Writes the kept print's sheets on the paper into dir as sheet-1.png, sheet-2.png, ...
// (removing those of an earlier view) and answers their layout as JSON for the page:
// {"dpi", "width", "height", "left" (inches), "sheets": [{"file", "top", "columns",
// "rows"}]}, or {"error": text} when nothing was printed or a sheet cannot be written.
std::string writePrintView(const std::string& dir, PaperKind paper);

}  // namespace plat
