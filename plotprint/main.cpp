// TAVRIN: prints an HP-GL plot file on a 24-pin printer at 180 dots per inch.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/console.h"
#include "platform/headless/headless_console.h"
#include "platform/options.h"
#include "platform/pages_loader.h"
#include "platform/printable_name.h"
#include "platform/printed_preview.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/signals.h"
#include "platform/snapshot.h"
#include "platform/terminal/terminal_console.h"
#include "platform/textscreen.h"
#include "plotprint/printer_port.h"
#include "plotprint/tavrin.h"

namespace {

// The exit codes listed here are set in main(), so the two must change together.
const char* const kUsage =
    "usage: tavrin [options] [name]\n"
    "Prints the plot file name.PLT on a 24-pin printer at 180 dots per inch.\n"
    "  --printer=DEST     printer bytes to a file (appended to), a device, or \"|COMMAND\"\n"
    "                     (default printer.prn)\n"
    "                     pdf:FILE.pdf the pages as a PDF; cups:QUEUE, cups: that PDF to a\n"
    "                     CUPS queue, or to the default one\n"
    "  --paper=KIND       letter, a4 or continuous: the sheets of pdf: and cups:\n"
    "                     (default: the system's paper size, else letter)\n"
    "  --preview=FILE.png the page as the printer would print it, read back from its bytes\n"
    "                     (add --printer=/dev/null for the picture alone)\n"
    "  --keys=FILE        type the keys of a key script (\"-\" for standard input)\n"
    "  --help             this text\n"
    "  --version          the program's version\n"
    "Without a terminal the keys come from standard input and the last screen is printed,\n"
    "after a print followed by a line saying what was printed (lines, bands, destination).\n"
    "Exit code 0 when printed, 1 when the file cannot be read or the printer fails (or\n"
    "the key script cannot be read or is faulty), 2 for an unknown option, a key script\n"
    "file larger than 1 MiB, or when the key script runs out.\n";

// The text screen as lines without trailing blanks, blank lines at the end left out.
std::string screenText(const plat::Screen& screen) {
    // Blank lines wait in pendingBlank and are written only when a line with text follows, so gaps
    // inside the screen stay and those at its end vanish: "A  ", "", "B", "" comes out as "A", "",
    // "B".
    std::istringstream in(plat::textScreenDump(screen));
    std::string out, line, pendingBlank;
    while (std::getline(in, line)) {
        size_t end = line.find_last_not_of(' ');
        line = end == std::string::npos ? "" : line.substr(0, end + 1);
        if (line.empty()) {
            pendingBlank += "\n";
        } else {
            out += pendingBlank + plat::printableName(line) + "\n";
            pendingBlank.clear();
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    plat::letWritesFail();
    plat::Options opts;
    std::string error;
    if (!plat::parseOptions(argc, argv, opts, error, plat::kTavrinOptions)) {
        std::cerr << "tavrin: " << plat::printableName(error) << "\n" << kUsage;
        return 2;
    }
    if (opts.help) {
        std::cout << kUsage;
        return 0;
    }
    if (opts.version) {
        std::cout << "tavrin " << plat::kPackageVersion << "\n";
        return 0;
    }

    // Declared before the console and text screen built on it, so it outlives both; it is read
    // again after the console is gone.
    plat::Screen screen;
    screen.textMode = true;
    std::unique_ptr<plat::Console> console;
    bool terminal = false;
    // The terminal is used only when input and output are both on one and --keys is absent; with
    // keys piped in, the run is headless even if its output goes to a terminal.
    if (!opts.keysGiven && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
        console = plat::makeTerminalConsole(screen);
        terminal = console != nullptr;
    }
    // Also reached when makeTerminalConsole gave null: the keys then come from standard input.
    if (!console) {
        plat::KeyScript script;
        if (const plat::KeyScriptLoad r = plat::loadKeyScript(opts.keysGiven ? opts.keysFile : "-", script,
                                                              error);
            r != plat::KeyScriptLoad::kLoaded) {
            std::cerr << "tavrin: " << plat::printableName(error) << "\n";
            // A script over the size limit gives 2, every other load failure 1, as the usage text
            // promises.
            return r == plat::KeyScriptLoad::kTooLarge ? 2 : 1;
        }
        console = std::make_unique<plat::HeadlessConsole>(screen, std::move(script));
    }

    plat::TextScreen text(screen);
    plat::Printer printer(opts.printer, plat::kPrinterStallMs, plat::deliverPagesFromModule);
    printer.setModel(plat::PrinterModel::k24Pin);
    printer.setPaper(plat::paperChosen(opts));
    plat::PrintReader page(plat::PrinterModel::k24Pin);
    // The port keeps bare pointers, so printer and page must outlive the run. Without --preview
    // the pointer is null and page takes no bytes.
    tav::PrinterPort port{&printer, opts.preview.empty() ? nullptr : &page};
    auto run = std::make_unique<tav::TavrinRun>(text, *console, port);
    if (!opts.positional.empty()) run->argument = opts.positional.front();

    int code = 0;
    std::string scriptFault;  // a key script from standard input that turned out faulty
    // A script's end or fault and a request to quit arrive as exceptions; catching them here takes
    // each of these endings through the same closing steps below.
    try {
        code = tav::runTavrin(*run);
    } catch (const plat::ScriptFailed& e) {
        scriptFault = e.what();
        code = 1;
    } catch (const plat::ScriptEnded&) {
        code = 2;
    } catch (const plat::QuitRequested&) {
        code = 0;
    }
    printer.close();
    // Done before the messages below, so that they land on the restored terminal. From here on run
    // is read just for its summary and failure.
    console.reset();  // puts the terminal back

    // A headless screen has not been shown yet, so it is printed now. The flush puts it ahead of
    // the messages on standard error when both go to one place.
    if (!terminal)
        std::cout << screenText(screen) << (run->summary.empty() ? "" : plat::printableName(run->summary) + "\n")
                  << std::flush;
    if (!printer.jobId().empty())
        std::cerr << "tavrin: printing as job " << plat::printableName(printer.jobId()) << "\n";
    if (!run->failure.empty()) std::cerr << "tavrin: " << plat::printableName(run->failure) << "\n";
    if (!scriptFault.empty())
        std::cerr << "tavrin: " << plat::printableName(scriptFault) << "\n";
    else if (code == 2)
        std::cerr << "tavrin: key script used up\n";

    // Replaces any earlier code, even the 2 of a used-up script.
    if (plat::scriptOutputFailed()) code = 1;  // a picture or text the script asked for is lost
    // With no bytes taken there is no page to draw, which is not an error. A failed picture
    // changes just a 0: a used-up script still ends with 2.
    if (!opts.preview.empty() && page.taken() > 0 && !plat::writePrintPreview(page, opts.preview)) {
        std::cerr << "tavrin: cannot write the preview " << plat::printableName(opts.preview) << "\n";
        if (code == 0) code = 1;
    }
    return code;
}
