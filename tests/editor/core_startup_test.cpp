// Start-up: parameters, geometry per driver, settings, and the messages that end the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/app/app.h"
#include "editor/files/picimage.h"
#include "harness.h"
#include "menu.h"
#include "platform/graphics.h"
#include "platform/snapshot.h"

namespace {

using zxtest::HeadlessRun;

// Calls readParameters directly on an editor that has not been started, so neither files nor a
// graphics mode play a part. The driver comes back as the return value; the other parameters land
// in the settings.
TEST(StartUp, Parameters) {
    struct Case {
        std::vector<std::string> args;
        std::string font, library;
        int colour, device, driver;
    };
    // A number out of range gives way to the default: colour 16 becomes 15, device 0 becomes 1,
    // driver 11 becomes 0. Text that is no number counts as 0 first and is then checked the same
    // way, so it stays 0 for colour and driver but turns into 1 for the device. 99999 as a colour
    // gives 0 and not 15, so it is treated like text. A drawing is told by its .pic ending in
    // either case; .PICS and .PI remain ordinary names.
    const Case cases[] = {
        {{}, "linechar", "electron", 15, 1, 0},
        {{"myfont"}, "myfont", "electron", 15, 1, 0},
        {{"f", "lib", "7", "4", "9"}, "f", "lib", 7, 4, 9},
        {{"f", "l", "16", "0", "11"}, "f", "l", 15, 1, 0},
        {{"f", "l", "-2", "5", "-1"}, "f", "l", 15, 1, 0},
        {{"f", "l", "0", "1", "10"}, "f", "l", 0, 1, 10},
        {{"f", "l", "abc", "abc", "abc"}, "f", "l", 0, 1, 0},  // not a number counts as 0
        {{"f", "l", "3x", "2.5", "7 "}, "f", "l", 0, 1, 0},
        {{"f", "l", "+12", "3", "07"}, "f", "l", 12, 3, 7},
        {{"f", "l", "99999", "", "70000"}, "f", "l", 0, 1, 0},
        // A drawing to open is not counted among them, wherever it stands.
        {{"amp.PIC", "f", "lib", "7"}, "f", "lib", 7, 1, 0},
        {{"f", "sub/amp.pic", "lib", "7", "4", "9"}, "f", "lib", 7, 4, 9},
        {{"f", "lib", "7", "4", "9", "Amp.Pic"}, "f", "lib", 7, 4, 9},
        {{"f.PICS", "lib.PI"}, "f.PICS", "lib.PI", 15, 1, 0},
    };
    for (const Case& c : cases) {
        HeadlessRun r("");
        const int driver = zx::readParameters(*r.ed, c.args);
        SCOPED_TRACE(c.args.size());
        EXPECT_EQ(r.ed->settings.fontName, c.font);
        EXPECT_EQ(r.ed->settings.libraryName, c.library);
        EXPECT_EQ(r.ed->settings.cycleColour, c.colour);
        EXPECT_EQ(r.ed->settings.plotDevice, c.device);
        EXPECT_EQ(driver, c.driver);
    }
}

// The figures hang together. areaRight is maxX - 41, areaBottom is the last line of 24 menu rows
// (24 * 14 - 1 = 335, 24 * 8 - 1 = 191), and the window is half as wide as the area because a
// world unit takes two pixels across: 598 / 2 = 299. The half sizes are rounded up, 299 to 150 and
// 335 to 168.
TEST(StartUp, GeometryPerDriver) {
    struct Case {
        const char* driver;
        int maxX, maxY, rowHeight, menuTextTop, areaRight, areaBottom;
        int width, height, halfWidth, halfHeight, crossW, crossH;
        int drawColour;  // -1: not checked
    };
    // Driver 7 has two lines fewer than driver 10 but the same areaBottom, since that follows from
    // the row height and not from maxY.
    const Case cases[] = {
        {"1", 639, 199, 8, 0, 598, 191, 299, 191, 150, 96, 9, 4, 1},
        {"2", 639, 199, 8, 0, 598, 191, 299, 191, 150, 96, 9, 4, 1},
        {"3", 639, 349, 14, 3, 598, 335, 299, 335, 150, 168, 9, 7, 15},
        {"4", 639, 349, 14, 3, 598, 335, 299, 335, 150, 168, 9, 7, -1},
        {"5", 639, 349, 14, 3, 598, 335, 299, 335, 150, 168, 9, 7, -1},
        {"7", 719, 347, 14, 3, 678, 335, 339, 335, 170, 168, 10, 7, 1},
        {"9", 639, 349, 14, 3, 598, 335, 299, 335, 150, 168, 9, 7, 15},
        {"10", 719, 349, 14, 3, 678, 335, 339, 335, 170, 168, 10, 7, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("driver ") + c.driver);
        HeadlessRun r("", {"linechar", "electron", "15", "1", c.driver});
        // A script that runs out with the editor still open gives 2; leaving through Dos gives 0
        // and a failed start-up 1.
        ASSERT_EQ(r.run(), 2);
        const zx::Editor& ed = *r.ed;
        EXPECT_EQ(ed.geo.driver, std::stoi(c.driver));
        EXPECT_EQ(ed.geo.maxX, c.maxX);
        EXPECT_EQ(ed.geo.maxY, c.maxY);
        // The graphics layer is asked as well, so the editor's own copy of the screen size cannot
        // drift away from the mode that was really set.
        EXPECT_EQ(r.gfx.getMaxX(), c.maxX);
        EXPECT_EQ(r.gfx.getMaxY(), c.maxY);
        EXPECT_EQ(ed.geo.rowHeight, c.rowHeight);
        EXPECT_EQ(ed.geo.menuTextTop, c.menuTextTop);
        EXPECT_EQ(ed.geo.areaRight, c.areaRight);
        EXPECT_EQ(ed.geo.areaBottom, c.areaBottom);
        EXPECT_EQ(ed.win.width, c.width);
        EXPECT_EQ(ed.win.height, c.height);
        EXPECT_EQ(ed.win.halfWidth, c.halfWidth);
        EXPECT_EQ(ed.win.halfHeight, c.halfHeight);
        EXPECT_EQ(ed.win.originX, 0);
        EXPECT_EQ(ed.win.originY, 0);
        // The cross-hair starts in the middle of the window, and with the origin at 0, 0 the half
        // sizes are its world position.
        EXPECT_EQ(ed.cursorX, c.halfWidth);
        EXPECT_EQ(ed.cursorY, c.halfHeight);
        EXPECT_EQ(ed.geo.crossHalfWidth, c.crossW);
        EXPECT_EQ(ed.geo.crossHalfHeight, c.crossH);
        // A row with -1 skips the fixed number, but the check below still ties the drawing colour
        // to the highest colour of the mode.
        if (c.drawColour >= 0) {
            EXPECT_EQ(ed.settings.drawColour, c.drawColour);
        }
        EXPECT_EQ(ed.settings.drawColour, r.gfx.getMaxColor());
    }
}

// With no parameters the driver number is 0 and the adapter is chosen by detection. The test
// therefore compares the editor with the graphics layer and names no fixed sizes, apart from the
// 41 columns to the right of the drawing area.
TEST(StartUp, DetectedAdapterGetsItsOwnGeometry) {
    HeadlessRun r("");
    ASSERT_EQ(r.run(), 2);
    EXPECT_EQ(r.ed->geo.driver, r.gfx.getDriver());
    EXPECT_EQ(r.ed->geo.maxX, r.gfx.getMaxX());
    EXPECT_EQ(r.ed->geo.maxY, r.gfx.getMaxY());
    EXPECT_EQ(r.ed->geo.areaRight, r.ed->geo.maxX - 41);
}

TEST(StartUp, SettingsAndColours) {
    // Colour 9, device 3 and driver 3 all differ from the defaults 15, 1 and 0, so a parameter
    // that was ignored would be noticed.
    HeadlessRun r("", {"linechar", "electron", "9", "3", "3"});
    ASSERT_EQ(r.run(), 2);
    const zx::Settings& s = r.ed->settings;
    EXPECT_EQ(s.menuRow, 0);
    EXPECT_TRUE(s.stepping);
    EXPECT_EQ(s.step, 10);
    EXPECT_FALSE(s.smallCross);
    EXPECT_TRUE(s.showCoordinates);
    EXPECT_TRUE(s.upperCaseEntry);
    EXPECT_FALSE(s.gridShown);
    EXPECT_EQ(s.gridStep, 20);
    EXPECT_EQ(s.cycleColour, 9);
    EXPECT_EQ(s.plotDevice, 3);
    EXPECT_EQ(s.fileMask, "*.*");
    EXPECT_EQ(r.ed->drawing.lineCount(), 0);
    // Even a drawing without labels has its first label entry set up, with its text starting at
    // position 1.
    EXPECT_EQ(r.ed->drawing.label(1).textStart, 1);
    EXPECT_EQ(r.screen.rgb[1], plat::egaColourRgb(3));  // the grid's palette entry
    // The colour parameter goes to cycleColour and leaves the current drawing colour alone: 15
    // here, not 9.
    EXPECT_EQ(r.gfx.getColor(), 15);
    EXPECT_EQ(r.gfx.getBkColor(), 0);
    EXPECT_GT(r.ed->library.count, 0);

    // On CGA the colour parameter is the colour lit pixels show in.
    HeadlessRun cga("", {"linechar", "electron", "4", "1", "1"});
    ASSERT_EQ(cga.run(), 2);
    // On driver 1 the parameter is thus read back through the background colour, which stays 0 on
    // driver 3 above.
    EXPECT_EQ(cga.gfx.getBkColor(), 4);
}

// The text screen shows the message alone; standard error adds what was looked for: every
// place searched for a missing file, or the file found that could not be read.
TEST(StartUp, FatalErrors) {
    // Has to come first: the paths built next contain the new current directory, and broken.fon is
    // written into it.
    zxtest::TempCwd cwd;
    // The three places in the order they are searched: current directory, user data, program data.
    // XDG_DATA_HOME must be set by now, because a std::string cannot be made from a null pointer.
    const std::string here = cwd.path(), user = std::string(std::getenv("XDG_DATA_HOME")) + "/zeltorix",
                      program = TEST_BUILD_DIR "/data";
    // Lower case on disk, while the parameter says BROKEN. The file is found all the same, and the
    // message gives the name as it is on disk.
    zxtest::writeText("broken.fon", "too short for a font");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string message;  // empty: the graphics layer's own
        std::string details;  // what standard error adds after ": "
    };
    // A plain name is looked for in three places, a name with a directory in just one. The last
    // two rows leave the message empty because the wording belongs to the graphics layer.
    const Case cases[] = {
        {"missing font",
         {"nosuchfont"},
         "Unable to read font file",
         "nosuchfont.fon not found; looked for " + here + "/nosuchfont.fon, " + user + "/nosuchfont.fon, " +
             program + "/nosuchfont.fon"},
        {"missing font in a directory",
         {"fonts/nosuchfont"},
         "Unable to read font file",
         "fonts/nosuchfont.fon not found; looked for " + here + "/fonts/nosuchfont.fon"},
        {"missing library",
         {"linechar", "nosuchlib"},
         "Unable to read symbol file",
         "nosuchlib.sym not found; looked for " + here + "/nosuchlib.sym, " + user + "/nosuchlib.sym, " +
             program + "/nosuchlib.sym"},
        {"damaged font",
         {"BROKEN"},
         "Unable to read font file",
         here + "/broken.fon cannot be read as a font file"},
        {"8514 has no driver", {"linechar", "electron", "15", "1", "6"}, "", ""},
        {"AT&T has no driver", {"linechar", "electron", "15", "1", "8"}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRun r("", c.args);
        ::testing::internal::CaptureStderr();
        const int rc = r.startUpOnly();
        // This ends the capture, so it comes before any assertion that could leave the test with
        // standard error still caught.
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, 1);
        EXPECT_FALSE(r.gfx.isOpen());
        // Holds for the graphics failures too, although electron is a library that loads
        // elsewhere: a failed start-up leaves no library name behind.
        EXPECT_TRUE(r.ed->library.libraryName.empty());
        const std::string screenText = plat::textScreenDump(r.screen);
        if (!c.message.empty()) {
            EXPECT_EQ(err, c.message + ": " + c.details + "\n");
            // The message is padded to the full 80 columns, here 24 characters and 56 blanks for
            // the font. Details written after it on the same row would break the match.
            EXPECT_NE(screenText.find(c.message + std::string(80 - c.message.size(), ' ') + "\n"),
                      std::string::npos)
                << "the message alone";
        } else {
            // More than the newline must be there; an empty message would be found in any screen
            // text and prove nothing.
            ASSERT_GT(err.size(), 1u);
            const std::string message = err.substr(0, err.size() - 1);
            EXPECT_EQ(err.back(), '\n');
            EXPECT_NE(screenText.find(message), std::string::npos);
            bool known = false;
            // Accepts the text of any error code from -18 to -1, so the test does not depend on
            // which one the graphics layer picks.
            for (int code = -18; code < 0; ++code) known |= plat::Graphics::graphErrorMsg(code) == message;
            EXPECT_TRUE(known) << message;
        }
    }
}

// A drawing named among the parameters is read as LOAD reads it: shown at once, its name
// offered by SAVE and shown in the title; one that cannot be read gives LOAD's message.
TEST(StartUp, OpensADrawingNamedAmongTheParameters) {
    zxtest::TempCwd cwd;
    zx::Drawing amp;
    amp.appendLine(10, 10, 100, 10);
    amp.appendLabel(20, 30, 1, "AMP");
    ASSERT_TRUE(zx::writePicFile("amp.PIC", amp));
    // The directory must exist before the drawing is written into it.
    std::filesystem::create_directory("sub");
    ASSERT_TRUE(zx::writePicFile("sub/low.pic", amp));
    zxtest::writeText("short.PIC", "too short for a drawing");
    const std::string unable = "  Unable to load file.  Hit any key";
    // The name is the path without its extension and keeps the directory, as in sub/low. For a
    // drawing that cannot be read, name and title stay as if none had been given.
    struct Case {
        std::vector<std::string> args;
        bool read;
        std::string name, title;
    } cases[] = {
        {{"amp.PIC"}, true, "amp", "ZELTORIX - amp"},
        {{"linechar", "amp.PIC", "electron"}, true, "amp", "ZELTORIX - amp"},
        {{"linechar", "electron", "15", "1", "0", "sub/low.pic"}, true, "sub/low", "ZELTORIX - sub/low"},
        {{"missing.PIC"}, false, "", "ZELTORIX"},
        {{"short.PIC"}, false, "", "ZELTORIX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        HeadlessRun r("", c.args);
        EXPECT_EQ(r.run(), 2);
        EXPECT_EQ(r.ed->settings.fontName, "linechar");
        EXPECT_EQ(r.ed->settings.drawingName, c.name);
        EXPECT_EQ(r.console->title(), c.title);
        // A failed read must leave a drawing byte for byte like a new one, with nothing half
        // loaded.
        EXPECT_EQ(r.ed->drawing.image, c.read ? amp.image : zx::Drawing().image);
        if (c.read) {
            EXPECT_EQ(r.status(), "150  168   Command:");
            EXPECT_EQ(r.worldPixel(50, 10), r.ed->settings.drawColour) << "drawn at once";
        } else {
            EXPECT_EQ(r.status(), unable);
            // The first run has no keys, so it stops with the message still up. This one spends
            // its single key on the message and comes back to the prompt.
            HeadlessRun on("x", c.args);
            EXPECT_EQ(on.run(), 2);
            EXPECT_EQ(on.status(), "150  168   Command:") << "a key goes on";
        }
    }
    // SAVE offers the name: Enter at once writes the changed drawing back under it.
    HeadlessRun saved(
        zxtest::menuKeys("Drlin") + "<Enter> <Right*3> <Enter> <Esc> " + zxtest::menuKeys("Save") + "D <Enter>",
        {"amp.PIC"});
    // The keys draw a line from 150, 168 to 180, 168 and save without typing a name, so amp.PIC
    // must now hold two lines: the one written above and this one.
    EXPECT_EQ(saved.run(), 2);
    zx::Drawing back;
    ASSERT_EQ(zx::readPicFile("amp.PIC", back), zx::PicResult::kOk);
    EXPECT_EQ(back.lineCount(), 2);
    EXPECT_EQ(saved.console->title(), "ZELTORIX - amp");
}

// The one run here that returns 0, and it must leave the graphics closed and the text mode back.
TEST(StartUp, ExitThroughDosIsTheOnlyWayOut) {
    HeadlessRun r(zxtest::menuKeys("Dos") + "E");
    EXPECT_EQ(r.run(), 0);
    EXPECT_FALSE(r.gfx.isOpen());
    EXPECT_TRUE(r.screen.textMode);
}

}  // namespace
