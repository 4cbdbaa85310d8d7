// The page preview of a print: the whole print on one picture, one pixel for each dot of
// the head's own pitch across (180 an inch for the 24-pin head, 120 for the 8-pin ones)
// and as many along, black where the centre of a pixel lies in a dot.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/paper.h"
#include "platform/printed_page.h"

namespace plat {

// The picture's pixels an inch, across and along: the head's own pitch.
int previewDotsPerInch(PrinterModel model);

// The picture's pixels as 0xRRGGBB, 8 inches wide and as tall as the paper went (at least
// one pixel).
void renderPrintPreview(PrintReader& reader, std::vector<uint32_t>& pixels, int& width, int& height);

// The picture as a PNG; false when it cannot be written.
bool writePrintPreview(PrintReader& reader, const std::string& path);

// The picture cut into the sheets of a paper as the pages are (layOutSheets): sheet k holds
// the rows whose places lie on it, the first of them topInches below its top edge, with the
// picture's column 0 at the layout's left edge of the print.
struct PreviewSheet {
    int firstRow = 0;
    int rows = 0;  // 0 where no row's place lies on the sheet (a cut's last fraction)
    double topInches = 0;
};
struct PreviewSheets {
    SheetLayout layout;
    int dotsPerInch = 0;
    std::vector<PreviewSheet> sheets;
};
PreviewSheets previewSheets(PrinterModel model, int64_t paperTicks, int height, PaperKind kind);

// One sheet's rows of the picture as a PNG, one white row where it has none; false when it
// cannot be written.
bool writePreviewSheet(const std::vector<uint32_t>& pixels, int width, const PreviewSheet& sheet,
                       const std::string& path);

}  // namespace plat
