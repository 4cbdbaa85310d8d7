// The example drawing kept in the tree: its text and binary forms agree, it lies within the
// editor's limits, and the README's picture is what export makes of it.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_harness.h"
#include "editor/files/picimage.h"
#include "testutil.h"

namespace {

// Checks the sample drawing by running the command-line program in a temporary directory and
// comparing what it writes with the files kept under this path. The first test loads the text form
// and expects the bytes of the kept binary, then opens that binary with the editor's own reader to
// count its items. The second exports the binary as a PNG and compares its pixels with the kept
// picture, letting small shade differences pass.
const std::string kDir = TEST_SOURCE_DIR "/data/examples/";

TEST(Example, TextAndDrawingAgree) {
    zxtest::TempDir dir("cliexample");
    const clitest::ProgramRun r = clitest::runCli({"load", kDir + "amplifier.PIC.txt", "-o", "a.PIC"},
                                                  dir.path());
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(zxtest::readBytes(dir / "a.PIC"), zxtest::readBytes(kDir + "amplifier.PIC"))
        << "amplifier.PIC is made by: zeltorix-cli load amplifier.PIC.txt";

    zx::Drawing d;
    ASSERT_EQ(zx::readPicFile(kDir + "amplifier.PIC", d), zx::PicResult::kOk);
    EXPECT_LE(d.lineCount(), zx::Drawing::kMaxLines);
    EXPECT_LE(d.symbolCount(), zx::Drawing::kMaxSymbols);
    EXPECT_LE(d.labelCount(), zx::Drawing::kMaxLabels);
    EXPECT_LT(d.nextFreeIndex() - 1, zx::Drawing::kMaxChars);
    EXPECT_GE(d.symbolCount(), 30) << "it shows off the library";
}

TEST(Example, ReadmePictureIsTheExport) {
    zxtest::TempDir dir("cliexample");
    const clitest::ProgramRun r = clitest::runCli(
        {"export", kDir + "amplifier.PIC", "-o", "a.png", "--width", "10in", "--dpi", "100", "--antialias"},
        dir.path());
    ASSERT_EQ(r.code, 0) << r.err;
    // When a PNG cannot be read, cairo hands back a surface in an error state, not a null pointer,
    // so the status is checked before sizes or pixels are used.
    cairo_surface_t* made = cairo_image_surface_create_from_png((dir / "a.png").c_str());
    cairo_surface_t* kept = cairo_image_surface_create_from_png((kDir + "amplifier.png").c_str());
    ASSERT_EQ(cairo_surface_status(made), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_surface_status(kept), CAIRO_STATUS_SUCCESS);
    const int w = cairo_image_surface_get_width(made), h = cairo_image_surface_get_height(made);
    ASSERT_EQ(w, 1000);
    ASSERT_EQ(cairo_image_surface_get_width(kept), w)
        << "made by: zeltorix-cli export amplifier.PIC -o amplifier.png "
           "--width 10in --dpi 100 --antialias";
    ASSERT_EQ(cairo_image_surface_get_height(kept), h);
    // Antialiasing may differ by a shade between cairo builds; the lines may not.
    int differing = 0, ink = 0;
    const unsigned char* a = cairo_image_surface_get_data(made);
    const unsigned char* b = cairo_image_surface_get_data(kept);
    // One stride serves both buffers, which holds because width and height were asserted equal
    // above.
    const int stride = cairo_image_surface_get_stride(made);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int ga = a[y * stride + 4 * x], gb = b[y * stride + 4 * x];
            differing += std::abs(ga - gb) > 64;
            ink += ga < 128;
        }
    EXPECT_GT(ink, 2000);
    // Fewer than one pixel in a thousand may be off; with w at 1000 that is fewer than h pixels.
    EXPECT_LT(differing, w * h / 1000);
    cairo_surface_destroy(made);
    cairo_surface_destroy(kept);
}

}  // namespace
