// ZELTORIX: the schematic editor's entry point. Chooses the backend, then runs the editor.
#include <cstdio>
#include <memory>
#include <string>

#include "editor/app/app.h"
#include "editor/core/datapath.h"
#include "platform/graphics.h"
#include "platform/headless/headless_console.h"
#include "platform/options.h"
#include "platform/pages_loader.h"
#include "platform/printable_name.h"
#include "platform/printer.h"
#include "platform/screen.h"
#if ZELTORIX_WINDOW
#include "platform/sdl/sdl_console.h"
#endif
#include "platform/signals.h"
#include "platform/termination.h"
#include "platform/textscreen.h"

namespace {

// Printed with fputs or as the argument of a %s, not as a format itself, so a percent sign in it
// needs no doubling. It goes to stdout for --help and to stderr after an error message.
const char* const kUsage =
    "usage: zeltorix [options] [font [library [colour [plotdevice [driver]]]]] [NAME.PIC]\n"
    "  font        stroke font file without .fon (default linechar)\n"
    "  library     symbol library without .sym (default electron)\n"
    "  colour      colour that F2 steps through, 0 to 15 (default 15)\n"
    "  plotdevice  1 Epson 216, 2 Epson 144, 3 IBM, 4 HPGL file (default 1)\n"
    "  driver      0 detect, 1 CGA, 2 MCGA, 3 EGA, 4 EGA64, 5 EGA mono, 7 Hercules,\n"
    "              9 VGA, 10 3270 PC (default 0)\n"
    "  NAME.PIC    a drawing to open at start-up, as LOAD does (anywhere among them)\n"
    "options:\n"
    "  --video=sdl|headless   window (default) or no display at all\n"
    "  --keys=FILE            key script to type ('-' for standard input)\n"
    "  --mouse                with a key script: a mouse is present for its tokens\n"
    "  --pointer=dos|follow   dos (default): the mouse nudges like a DOS mouse, its pointer\n"
    "                         hidden; follow: the pointer is shown, the cross-hair goes to\n"
    "                         the point under it and the menu highlight to the row under it\n"
    "  --rubber-band          while a line's end or a box's new corner is picked, the line\n"
    "                         or the box's frame follows the cross-hair (on by default\n"
    "                         with --pointer=follow)\n"
    "  --screenshot=FILE.png  picture of the last screen when the key script is used up\n"
    "  --printer=DEST         printer destination: a file, a device or |COMMAND\n"
    "                         (default printer.prn); pdf:FILE.pdf the pages as a PDF;\n"
    "                         cups:QUEUE, cups: that PDF to a CUPS queue, or the default\n"
    "  --paper=KIND           letter, a4 or continuous: the sheets of pdf: and cups:\n"
    "                         (default: the system's paper size, else letter)\n"
    "  --preview=FILE.png     each 8-pin print of PLOT also as a picture of the page,\n"
    "                         read back from its bytes (FILE-1.png, ... for several)\n"
    "  --help                 this text\n"
    "  --version              the program's version\n"
    "exit codes: 0 after Dos, Exit (or a closed window); 1 when the editor cannot start\n"
    "(no display, no font or library) or the key script cannot be read or is faulty; 2 for\n"
    "an unknown option, a key script file larger than 1 MiB or a used-up key script\n";

}  // namespace

// Works in three stages: the options are parsed, a console is built for the chosen backend, then
// runEditor runs inside a try block. Problems found in the first two stages return an exit code
// directly. Once the editor runs, it ends either by returning a code or by one of three
// exceptions, each mapped to its own ending below.
int main(int argc, char** argv) {
    plat::letWritesFail();
    plat::Options opt;
    std::string error;
    if (!plat::parseOptions(argc, argv, opt, error, plat::kEditorOptions)) {
        std::fprintf(stderr, "zeltorix: %s\n%s", plat::printableName(error).c_str(), kUsage);
        return 2;
    }
    // Help is tested before version, so with both given only the usage appears. Both return before
    // a screen, printer or console exists, and so need no display.
    if (opt.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (opt.version) {
        std::printf("zeltorix %s\n", plat::kPackageVersion);
        return 0;
    }

    // SIGTERM, SIGHUP and SIGINT end the run as the window's close button does.
    plat::catchTerminationSignals();

    // Locals are destroyed in reverse order, so screen, declared first, outlives gfx, text and the
    // console, which are all built on it.
    plat::Screen screen;
    plat::Graphics gfx(screen);
    plat::TextScreen text(screen);
    plat::Printer printer(opt.printer, plat::kPrinterStallMs, plat::deliverPagesFromModule);
    printer.setPaper(plat::paperChosen(opt));

    // Stays empty until a branch below fills it. Each branch that builds no console returns,
    // because the editor's Platform dereferences this pointer.
    std::unique_ptr<plat::Console> console;
    if (opt.video == "headless") {
        plat::KeyScript script;
        // Without --keys the script is read from "-", standard input. A script that is too large
        // ends with 2, and every other load failure with 1.
        if (const plat::KeyScriptLoad r = plat::loadKeyScript(opt.keysGiven ? opt.keysFile : "-", script, error);
            r != plat::KeyScriptLoad::kLoaded) {
            std::fprintf(stderr, "zeltorix: %s\n", plat::printableName(error).c_str());
            return r == plat::KeyScriptLoad::kTooLarge ? 2 : 1;
        }
        // The script is moved into the console, so the local one must not be used after this.
        console = std::make_unique<plat::HeadlessConsole>(screen, std::move(script), opt.mouse, opt.screenshot,
                                                          opt.pointer == "follow");
    } else if (opt.video == "sdl") {
#if ZELTORIX_WINDOW
        plat::KeyScript script;
        // Here the script is optional: without --keys nothing is loaded and the console gets a
        // null pointer instead of an empty script.
        if (opt.keysGiven) {
            if (const plat::KeyScriptLoad r = plat::loadKeyScript(opt.keysFile, script, error);
                r != plat::KeyScriptLoad::kLoaded) {
                std::fprintf(stderr, "zeltorix: %s\n", plat::printableName(error).c_str());
                return r == plat::KeyScriptLoad::kTooLarge ? 2 : 1;
            }
        }
        // script is destroyed at the end of this branch while the console lives on, so the pointer
        // is good only during this call.
        console = plat::makeSdlConsole(screen, "ZELTORIX", opt.keysGiven ? &script : nullptr, opt.screenshot,
                                       opt.mouse, opt.pointer == "follow");
#else
        std::fprintf(stderr, "zeltorix: this build has no window; use --video=headless\n");
        return 1;
#endif
    } else {
        std::fprintf(stderr, "zeltorix: unknown video backend '%s'\n%s", plat::printableName(opt.video).c_str(),
                     kUsage);
        return 1;
    }

    // Declared outside the try block so that the QuitRequested handler can still reach the
    // drawing.
    zx::Editor ed(zx::Platform{screen, *console, gfx, text, printer});
    ed.programDataDir = zx::programDataDir();
    ed.previewFile = opt.preview;
    // Following the pointer turns this on even without --rubber-band.
    ed.rubberBand = opt.rubberBand || opt.pointer == "follow";
    try {
        const int code = zx::runEditor(ed, opt.positional);
        return plat::scriptOutputFailed() ? 1 : code;  // a picture or text the script asked for is lost
    } catch (const plat::ScriptFailed& e) {
        std::fprintf(stderr, "zeltorix: %s\n", plat::printableName(e.what()).c_str());
        return 1;
    } catch (const plat::ScriptEnded&) {
        // A used-up script normally gives 2, but lost script output takes precedence and gives 1.
        return plat::scriptOutputFailed() ? 1 : 2;
    } catch (const plat::QuitRequested& quit) {
        // Not the user's Exit: unsaved work is kept before the run ends.
        zx::keepUnsavedDrawing(ed);
        // The order matters: the drawing is kept while everything still exists, then graphics
        // close while there is still a console. After the reset nothing may go through ed, which
        // was built on that console.
        gfx.closeGraph();
        console.reset();  // the window goes
        // A process ended by a signal runs no destructors, which is why the console was released
        // explicitly first. The 0 below counts only when this call returns.
        plat::endBySignal(quit.signal);
        return 0;
    }
}
