// The DOS shell: the command interpreter on the text screen, then graphics as before.
#include <cstdio>
#include <iostream>
#include <string>

#include "editor/commands/commands.h"
#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "platform/shell.h"

namespace zx {

namespace {

constexpr int kSettleMs = 500;

// The shell's texts go to the text screen, which the window shows, and to the terminal the
// editor was started from, where the interpreter runs.
void say(Editor& ed, const std::string& text, bool lineEnd) {
    if (lineEnd) {
        ed.text.writeLine(text);
        std::cout << text << '\n';
    } else {
        ed.text.write(text);
        std::cout << text;
    }
    std::cout.flush();
}

}  // namespace

void runShell(Editor& ed) {
    const int mode = ed.gfx.getGraphMode();
    ed.gfx.restoreCrtMode();
    ed.console.delay(kSettleMs);
    say(ed, "Type EXIT to return ...", true);

    if (plat::runCommandInterpreter(ed.console) != 0) {
        say(ed, "", true);
        say(ed, "Unable to load command.com.  Hit any key ", false);
        waitForKey(ed);
    }

    ed.gfx.setGraphMode(mode);
    ed.gfx.setTextJustify(0, 2);
    const Settings& s = ed.settings;
    const int driver = ed.geo.driver;
    ed.gfx.setPalette(s.drawColour, s.cycleColour);
    if (driver == plat::kEGA || driver == plat::kEGA64 || driver == plat::kVGA)
        ed.gfx.setPalette(s.gridColourIndex, s.gridColour);
    ed.gfx.setColor(s.drawColour);
    if (driver == plat::kCGA || driver == plat::kMCGA)
        ed.gfx.setBkColor(s.cycleColour);
    else
        ed.gfx.setBkColor(0);
    ed.console.delay(kSettleMs);
}

}  // namespace zx
