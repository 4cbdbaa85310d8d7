// The page preview of a print: the whole print on one picture, one pixel for each dot of
// the head's own pitch across (180 an inch for the 24-pin head, 120 for the 8-pin ones)
// and as many along, black where the centre of a pixel lies in a dot.
#pragma once
#include <string>

#include "platform/printed_page.h"

namespace plat {

// The picture's pixels as 0xRRGGBB, 8 inches wide and as tall as the paper went (at least
// one pixel).
void renderPrintPreview(PrintReader& reader, std::vector<uint32_t>& pixels, int& width, int& height);

// The picture as a PNG; false when it cannot be written.
bool writePrintPreview(PrintReader& reader, const std::string& path);

}  // namespace plat
