// Files made by the editor itself: a drawing built with its commands and store operations
// (erasing leaves stale slots and pool characters behind) and saved with SAVE.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/harness.h"
#include "editor/menu.h"
#include "testutil.h"

namespace clitest {

// Runs the editor in dir: the store holds erased items, then DRLIN, DRSYM and DRTXT add two
// lines, a resistor and a label, and SAVE writes name.PIC. Returns the file's bytes.
inline std::vector<uint8_t> editorMadeDrawing(const std::string& dir, const std::string& name = "EDIT") {
    using zxtest::menuKeys;
    const std::string script = menuKeys("Drlin") +
                               "<Enter> <Right*5> <Enter> <Enter> <Up*5> <Enter> <Esc> " +        // two lines
                               menuKeys("Drsym", "Drlin") + "RE<Enter> <Enter> <Enter> <Esc> " +  // a resistor
                               menuKeys("Drtxt", "Drsym") + "ab <Enter> <Enter> <Enter> <Enter> " +  // a label
                               menuKeys("Save", "Drtxt") + "D " + name + " <Enter>";
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    zxtest::HeadlessRun r(script);
    const int rc = r.run([](zx::Editor& ed) {
        zx::Drawing& d = ed.drawing;
        d.appendLine(100, 100, 300, 100);
        d.appendLine(100, 120, 300, 400);
        d.appendLine(400, 100, 400, 300);
        d.removeLine(2);
        d.appendSymbol(500, 500, 2, 1, 15);
        d.appendSymbol(600, 500, 1, 0, 10);
        d.removeSymbol(1);
        d.appendLabel(100, 700, 2, "ERASED");
        d.appendLabel(100, 650, 1, "Kept \"label\" \\ \xe9");
        d.removeLabel(1);
        zxtest::redrawAsMainLoop(ed);
    });
    std::filesystem::current_path(old);
    EXPECT_EQ(rc, 2) << "the key script is used up after SAVE";
    EXPECT_EQ(r.ed->drawing.lineCount(), 4);
    EXPECT_EQ(r.ed->drawing.symbolCount(), 2);
    EXPECT_EQ(r.ed->drawing.labelCount(), 2);
    return zxtest::readBytes(dir + "/" + name + ".PIC");
}

// Runs the editor in dir: SVOBJ saves a box of a small drawing (lines, a turned and scaled
// placement, a label with a character above 127) as PART.OBJ. Returns the file's bytes.
inline std::vector<uint8_t> editorMadeObject(const std::string& dir) {
    // SAVE, O, the box from (90, 80) to (160, 150), the reference point (100, 100), the name.
    const std::string script = zxtest::menuKeys("Save") +
                               "O <Enter> <Right*7> <Up*7> <Enter> <Left*6> <Down*5> <Enter> part <Enter>";
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    zxtest::HeadlessRun r(script);
    const int rc = r.run([](zx::Editor& ed) {
        zx::Drawing& d = ed.drawing;
        d.appendLine(10, 10, 20, 20);  // outside the box
        d.appendLine(100, 100, 150, 100);
        d.appendLine(120, 90, 130, 140);
        d.appendSymbol(110, 120, 3, 1, 15);
        d.appendLabel(30, 30, 1, "OUT");
        d.appendLabel(120, 130, 2, "R1\xe9");
        zxtest::redrawAsMainLoop(ed);
        ed.cursorX = 90;
        ed.cursorY = 80;
    });
    std::filesystem::current_path(old);
    EXPECT_EQ(rc, 2) << "the key script is used up after SVOBJ";
    return zxtest::readBytes(dir + "/PART.OBJ");
}

}  // namespace clitest
