// Screen snapshots: the status line read back from pixels, renderings and PNG files.
#include "platform/snapshot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/textscreen.h"
#include "testutil.h"

namespace {

// A screen already switched to a graphics mode. The default, VGA mode 1, is 640 by 350, so its
// bottom text row covers y 342 to 349. The screen must come before g, which is initialised from
// it.
struct Opened {
    plat::Screen screen;
    plat::Graphics g{screen};
    explicit Opened(int driver = plat::kVGA, int mode = 1) {
        for (auto image : {plat::kDriverCGA, plat::kDriverEGAVGA, plat::kDriverHerc, plat::kDriverPC3270})
            g.registerDriver(image);
        int d = driver, m = mode;
        g.initGraph(d, m, "");
        EXPECT_EQ(g.graphResult(), plat::grOk);
    }
};

// Reads a PNG back as 0xRRGGBB pixels.
bool readPng(const std::string& path, std::vector<uint32_t>& pixels, int& width, int& height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    // libpng refuses the image unless the structure was zeroed and its version set before the
    // first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it. Three bytes a pixel result, whatever the file holds.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed from the top down. libpng frees its state here on
    // success and failure alike, so no clean-up follows.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (uint32_t{rgb[3 * i]} << 16) | (uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
    return true;
}

TEST(StatusLine, ReadsBackWhatWasWritten) {
    struct Case {
        int driver, mode;
        int column;
        std::string text;
    };
    // The last two texts together hold all 95 printable ASCII characters, split after n because a
    // row has only 80 cells.
    const Case cases[] = {
        {plat::kVGA, 1, 1, "  5  123   Command: DRLIN   Start"},
        {plat::kCGA, 4, 12, "Command: RDRAW  Wait ..."},
        {plat::kHercMono, 0, 21, "SAVE  name: _"},
        {plat::kVGA, 1, 1, " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmn"},
        {plat::kVGA, 1, 1, "opqrstuvwxyz{|}~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Opened o(c.driver, c.mode);
        // Columns count from 1 in cells of 8 pixels, so column 12 starts at x 88; on VGA the row
        // starts at y 349 - 7 = 342. The three added blanks must not come back, while the cells
        // left of the text must come back as blanks.
        o.g.outTextXY(8 * (c.column - 1), o.g.getMaxY() - 7, c.text + "   ");
        EXPECT_EQ(plat::readStatusLine(o.screen), std::string(static_cast<size_t>(c.column - 1), ' ') + c.text);
    }
}

TEST(StatusLine, OnlyTheBottomRowCountsAndStrangeCellsShowAsQuestionMarks) {
    Opened o;
    o.g.outTextXY(0, 349 - 8, "above");  // one pixel too high: its rows land in the wrong place
    EXPECT_EQ(plat::readStatusLine(o.screen), "?????");
    // Without this the misplaced text would still be in the bottom row and the next reading could
    // not be empty.
    o.g.clearDevice();
    o.g.outTextXY(0, 300, "elsewhere");
    EXPECT_EQ(plat::readStatusLine(o.screen), "");
    o.g.outTextXY(0, 342, "AB CD");
    // x 15 is the last pixel column of the second cell (8 to 15). One extra pixel spoils the match
    // for B and leaves its neighbours readable.
    o.g.putPixel(8 + 7, 345, 15);  // a stray pixel in the B cell
    EXPECT_EQ(plat::readStatusLine(o.screen), "A? CD");
    o.g.setColor(3);  // any colour but 0 counts as lit
    // "AB CD" fills x 0 to 39, so the e at x 40 is the sixth cell and follows directly.
    o.g.outTextXY(40, 342, "e");
    EXPECT_EQ(plat::readStatusLine(o.screen), "A? CDe");
    // Drawn over the A and one pixel to the right, so the first cell now holds a mixture that is
    // no character.
    o.g.outTextXY(1, 342, "x");  // not on the cell grid
    EXPECT_EQ(plat::readStatusLine(o.screen).substr(0, 1), "?");
}

TEST(Snapshot, GraphicsRenderingGoesThroughThePalette) {
    Opened o;
    // Palette values have six bits: 4, 2, 1 are strong red, green and blue (0xAA), and 32, 16, 8
    // the weak ones (0x55). 20 is 16 + 4, strong red with weak green, hence 0xAA5500.
    o.g.setPalette(2, 20);
    o.g.putPixel(0, 0, 2);
    o.g.putPixel(639, 349, 15);
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    plat::renderScreen(o.screen, px, w, h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 350);
    EXPECT_EQ(px[0], 0xAA5500u);
    EXPECT_EQ(px[1], 0x000000u);
    EXPECT_EQ(px.back(), 0xFFFFFFu);
}

TEST(Snapshot, TextRenderingDoublesRowsAndShowsTheCursor) {
    plat::Screen screen;
    plat::TextScreen text(screen);
    text.write("A");  // cursor now at column 2, row 1
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    plat::renderScreen(screen, px, w, h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 400);
    const uint8_t* a = plat::font8x8('A');
    for (int py = 0; py < 16; ++py)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(px[static_cast<size_t>(py) * w + x], (a[py / 2] & (0x80 >> x)) ? 0xAAAAAAu : 0u)
                << py << "," << x;
    // The underline cursor in the second cell's bottom rows, nothing above it.
    EXPECT_EQ(px[15u * w + 8], 0xAAAAAAu);
    EXPECT_EQ(px[15u * w + 15], 0xAAAAAAu);
    EXPECT_EQ(px[10u * w + 8], 0u);
    // Rendering again without the cursor shows that the lit line came from the cursor and not from
    // the cell's character.
    text.showCursor(false);
    plat::renderScreen(screen, px, w, h);
    EXPECT_EQ(px[15u * w + 8], 0u);
}

TEST(Snapshot, PngRoundTrip) {
    Opened o(plat::kCGA, 4);
    // In this two-colour CGA mode the background setting colours the lit pixels, while the unlit
    // ones stay black. So the line comes out in 14, yellow (0xFFFF55), and the pixel below its
    // start is 0.
    o.g.setBkColor(14);
    o.g.line(0, 0, 639, 199);
    zxtest::TempDir dir;
    const std::string path = dir / "cga.png";
    ASSERT_TRUE(plat::writeScreenPng(o.screen, path));
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(readPng(path, px, w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 200);
    EXPECT_EQ(px[0], 0xFFFF55u);
    EXPECT_EQ(px.back(), 0xFFFF55u);
    EXPECT_EQ(px[640], 0u);  // (0, 1)

    plat::Screen textScreen;
    plat::TextScreen t(textScreen);
    t.write("Hi");
    const std::string textPath = dir / "text.png";
    ASSERT_TRUE(plat::writeScreenPng(textScreen, textPath));
    ASSERT_TRUE(readPng(textPath, px, w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 400);
    std::vector<uint32_t> direct;
    int dw = 0, dh = 0;
    plat::renderScreen(textScreen, direct, dw, dh);
    // PNG loses nothing, so the file must give back the rendering pixel for pixel, cursor
    // included.
    EXPECT_EQ(px, direct);
}

TEST(Snapshot, PngWriteFailuresAreReported) {
    const std::vector<uint32_t> four(4, 0xFFFFFF);
    EXPECT_FALSE(plat::writePng("/nonexistent-dir/x.png", four, 2, 2));
    zxtest::TempDir t;
    const std::string path = t / "bad.png";
    // Four pixels fit 2 by 2 only; 3 by 2 would need six. The last check writes to the same path
    // with the right size, so it was the size that was refused.
    EXPECT_FALSE(plat::writePng(path, four, 3, 2));  // size does not match
    EXPECT_FALSE(plat::writePng(path, {}, 0, 0));
    EXPECT_TRUE(plat::writePng(path, four, 2, 2));
}

// A write that fails part way (here at a file-size limit, as at a full device) is reported,
// and the path is left where it is: libpng's own file writer removed it, and so, run as
// root, deleted a device such as /dev/full.
TEST(Snapshot, AFailedWriteReportsAndNeverRemovesThePath) {
    zxtest::TempDir t;
    // Scattered colours compress badly, which keeps the PNG above the 100-byte limit set below; a
    // plain picture might shrink too far to fail.
    const std::vector<uint32_t> noise = [] {
        std::vector<uint32_t> v(64 * 64);
        for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint32_t>(i * 2654435761u);
        return v;
    }();
    const std::string text(1000, 't');
    struct Case {
        const char* what;
        std::string path;
        // A plain function pointer, so the lambdas capture nothing and get path, pixels and text
        // as arguments, each leaving out what it does not need.
        bool (*write)(const std::string&, const std::vector<uint32_t>&, const std::string&);
    } cases[] = {
        {"a picture", t / "shot.png",
         [](const std::string& p, const std::vector<uint32_t>& px, const std::string&) {
             return plat::writePng(p, px, 64, 64);
         }},
        {"a text", t / "text.txt",
         [](const std::string& p, const std::vector<uint32_t>&, const std::string& s) {
             return plat::writeToPath(p, s.data(), s.size(), false);
         }},
        {"a line appended", t / "status.txt",
         [](const std::string& p, const std::vector<uint32_t>&, const std::string& s) {
             return plat::writeToPath(p, s.data(), s.size(), true);
         }},
    };
    for (const Case& c : cases) {
        // The limit and the ignored signal are set in a child, so the test process can go on
        // writing files.
        const pid_t pid = fork();
        if (pid == 0) {
            // By default SIGXFSZ kills the process at the limit. Ignored, it lets the write fail
            // with EFBIG, which the code under test can report.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit lim{};
            getrlimit(RLIMIT_FSIZE, &lim);
            // Of the 1000-byte text only the first 100 bytes fit, so the failure comes after the
            // file was created and partly written.
            lim.rlim_cur = 100;
            setrlimit(RLIMIT_FSIZE, &lim);
            // _exit skips the exit handlers and the flushing of buffers copied from the parent,
            // which could print test output twice.
            _exit(c.write(c.path, noise, text) ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // Status 1 means the write returned false. A child killed by a signal fails the check too.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.what << ": reported as written";
        EXPECT_TRUE(std::filesystem::exists(c.path)) << c.what << ": the path was removed";
    }
}

}  // namespace
