// The printed paper drawn with cairo: the sheets as a PDF or as PNG pictures. Every run of dots is one stroke of
// the dot's diameter with round caps, so a single dot is a round dot and a run the dots' overlapping row.
#pragma once
#include <string>

#include "platform/paper.h"
#include "platform/printed_page.h"

namespace plat {

// The sheets as one PDF, its bytes in out. False (with the reason) when cairo fails.
bool printedPdf(const PrintedPaper& paper, const SheetLayout& layout, std::string& out, std::string& error);

// Sheet number `sheet` (from 0) as a greyscale PNG at dpi dots per inch, smoothed.
bool printedPng(const PrintedPaper& paper, const SheetLayout& layout, int sheet, double dpi, std::string& out,
                std::string& error);

}  // namespace plat
