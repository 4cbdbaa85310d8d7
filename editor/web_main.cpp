// ZELTORIX in a web page: the editor on the browser backend, its current directory the
// page's folder in the browser's storage (mounted and filled by the page before this runs).
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/app/app.h"
#include "editor/core/editor.h"
#include "platform/graphics.h"
#include "platform/keycodes.h"
#include "platform/options.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/textscreen.h"
#include "platform/web/print_view.h"
#include "platform/web/web_console.h"

namespace {

// The folder the page keeps: the editor's current directory, and its user data directory too,
// so that a library the user changes is kept there beside the drawings.
constexpr const char* kStorage = "/home/web_user";
constexpr const char* kFolder = "/home/web_user/zeltorix";
// The default font and library, which come with the page.
constexpr const char* kPageData = "/zeltorix-data";
constexpr size_t kLongestDroppedName = 30;

zx::Editor* theEditor = nullptr;

}  // namespace

// Called by the page when a drawing was dropped on it and copied into the folder as
// NAME.PIC: when the main loop waits for a command, LOAD is run on it, through the keys a
// user would type (the highlight moved to Load, Enter, the name, Enter). 0 when the editor
// is inside a command, or the name cannot be typed into LOAD's name field.
extern "C" EMSCRIPTEN_KEEPALIVE int zx_web_load_dropped(const char* name) {
    if (!theEditor || theEditor->pointerUse != zx::PointerUse::kMenu) return 0;
    const std::string stem = name ? name : "";
    if (stem.empty() || stem.size() > kLongestDroppedName) return 0;
    for (char c : stem)
        if (c <= ' ' || c > '~') return 0;
    int loadRow = -1;
    for (int i = 0; i < zx::kMenuItems; ++i)
        if (std::strcmp(theEditor->menu[i].label, "Load") == 0) loadRow = i;
    if (loadRow < 0) return 0;

    std::vector<uint8_t> keys;
    const int steps = (loadRow - theEditor->settings.menuRow + zx::kMenuItems) % zx::kMenuItems;
    for (int i = 0; i < steps; ++i) keys.insert(keys.end(), {0, plat::kDown});
    keys.push_back(plat::kEnter);
    keys.insert(keys.end(), stem.begin(), stem.end());
    keys.push_back(plat::kEnter);
    plat::typeIntoWebConsole(theEditor->console, keys);
    return 1;
}

int main(int argc, char** argv) {
    plat::Options opt;
    std::string error;
    if (!plat::parseOptions(argc, argv, opt, error, plat::kOptPointer)) {
        std::fprintf(stderr, "zeltorix: %s\n", error.c_str());
        return 2;
    }
    // Emscripten's C library starts with a umask of 0777, under which every file the editor
    // writes would be left unreadable; a system's usual one instead.
    umask(022);
    mkdir(kFolder, 0777);
    if (chdir(kFolder) != 0) std::fprintf(stderr, "zeltorix: cannot enter %s\n", kFolder);
    setenv("XDG_DATA_HOME", kStorage, 1);

    plat::Screen screen;
    plat::Graphics gfx(screen);
    plat::TextScreen text(screen);
    plat::Printer printer(opt.printer);
    // Follow is the page's default: a page holds the pointer only after asking the user.
    const bool follows = !opt.pointerGiven || opt.pointer == "follow";
    // clang-format off
    const bool unscaled = EM_ASM_INT({ return Module.zxUnscaled ? 1 : 0; }) != 0;
    // clang-format on
    std::unique_ptr<plat::Console> console = plat::makeWebConsole(screen, "#screen", follows, unscaled);

    zx::Editor ed(zx::Platform{screen, *console, gfx, text, printer});
    ed.programDataDir = kPageData;
    ed.previewFile = "printer.png";       // the page of every 8-pin print, to look at or download
    ed.printed = plat::keepPrintForView;  // and the last one's sheets for Print page
    theEditor = &ed;
    const int rc = zx::runEditor(ed, opt.positional);
    theEditor = nullptr;
    console->present();
    // Exit: the page starts afresh, as the program would be started again; after a start-up
    // failure its message stays on the screen.
    // clang-format off
    if (rc == 0) EM_ASM({ if (Module.onExit) Module.onExit(); });
    // clang-format on
    return rc;
}
