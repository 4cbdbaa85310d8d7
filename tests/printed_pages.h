// The pages of a PDF the programs printed, rasterised with pdftoppm and compared with the
// dots that the same print's printer bytes put on the paper.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ink_check.h"
#include "platform/paper.h"
#include "platform/printed_page.h"
#include "testutil.h"

namespace zxtest {

struct Grey {
    int width = 0, height = 0;
    std::vector<uint8_t> value;
    bool dark(int x, int y) const { return value[static_cast<size_t>(y) * width + x] < 160; }
    bool marked(int x, int y) const { return value[static_cast<size_t>(y) * width + x] < 250; }
};

// A binary PGM (P5, maxval 255) as pdftoppm -gray writes it; empty when it is not one.
inline Grey readPgm(const std::string& path) {
    Grey g;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    if (!(in >> magic >> g.width >> g.height >> maxval) || magic != "P5" || maxval != 255) return Grey{};
    in.get();
    g.value.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
    if (!in.read(reinterpret_cast<char*>(g.value.data()), static_cast<std::streamsize>(g.value.size())))
        return Grey{};
    return g;
}

// pdfinfo's "Pages:" and "Page size:" lines of the PDF.
inline std::string pdfSummary(const std::string& pdf) {
    TempDir scratch("pdfinfo");
    const std::string cmd = "pdfinfo '" + pdf + "' > '" + (scratch / "info") + "' 2>&1";
    if (std::system(cmd.c_str()) != 0) return "pdfinfo failed";
    std::istringstream in(readText(scratch / "info"));
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("Pages:", 0) == 0 || line.rfind("Page size:", 0) == 0) {
            std::string value = line.substr(line.find(':') + 1);
            value = value.substr(value.find_first_not_of(' '));
            out += (out.empty() ? "" : "; ") + value;
        }
    return out;
}

// Every page of the PDF at dpi against the dots of the printer bytes, cut into the sheets of
// paper as the programs cut them: the ink on each page lies where its dots are.
inline void expectPagesShowDots(const std::string& pdf, const std::vector<uint8_t>& bytes,
                                plat::PrinterModel model, plat::PaperKind paper, int dpi) {
    plat::PrintReader reader(model);
    reader.take(bytes.data(), bytes.size());
    ASSERT_TRUE(reader.finish()) << reader.error();
    const plat::SheetLayout layout = plat::layOutSheets(paper, reader.paperLength());
    TempDir scratch("pdfpages");
    const std::string cmd = "pdftoppm -gray -r " + std::to_string(dpi) + " '" + pdf + "' '" + (scratch / "p") +
                            "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const double perTick = static_cast<double>(dpi) / plat::kTicksPerInch;
    const double left = layout.leftPoints / 72 * dpi;
    const double radius = plat::printHead(model).dotDiameter / 2 * dpi;
    for (int k = 0; k < layout.sheets; ++k) {
        SCOPED_TRACE("page " + std::to_string(k + 1));
        std::string name = scratch / ("p-" + std::to_string(k + 1) + ".pgm");
        if (layout.sheets >= 10 && k + 1 < 10) name = scratch / ("p-0" + std::to_string(k + 1) + ".pgm");
        const Grey page = readPgm(name);
        ASSERT_GT(page.width, 0) << name;
        std::vector<InkDot> dots;
        const int64_t top = static_cast<int64_t>(k) * layout.sheetTicks;
        for (const plat::PrintedDot& d : reader.dots())
            dots.push_back({left + d.x * perTick, static_cast<double>(d.y - top) * perTick});
        EXPECT_EQ(inkMismatch(
                      page.width, page.height, [&](int x, int y) { return page.dark(x, y); },
                      [&](int x, int y) { return page.marked(x, y); }, dots, radius),
                  "");
    }
}

}  // namespace zxtest
