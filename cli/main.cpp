// zeltorix-cli: batch work on the editor's files without a display. The first argument names
// the subcommand; each subcommand reads its own options.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/io.h"
#include "platform/options.h"
#include "platform/signals.h"

namespace {

// Kept by hand apart from kCommands, so a new command needs a line here as well as a row there.
const char* const kUsage =
    "usage: zeltorix-cli COMMAND [options] FILE...\n"
    "Works on ZELTORIX drawings, objects, symbol libraries and fonts without a display.\n"
    "commands:\n"
    "  export   drawings (.PIC) to SVG, PDF or PNG pictures\n"
    "  plot     a drawing to an HP-GL plot file or printer bytes, as PLOT writes them\n"
    "  render   printer bytes to the printed sheets, as a PDF or PNG pictures\n"
    "  dump     a .PIC, .OBJ, .SYM or .fon file as readable text\n"
    "  load     such a text back to its file\n"
    "'zeltorix-cli COMMAND --help' tells a command's options.\n"
    "options:\n"
    "  -h, --help     this text\n"
    "      --version  the program's version\n"
    "Exit codes: 0 done, 1 an input is damaged or cannot be read or an output cannot be\n"
    "written, 2 usage error (unknown command or option, bad value).\n";

// Each run function gets the arguments after the command's name and returns the exit code of the
// process.
struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>&);
};
const Command kCommands[] = {
    {"export", cli::exportCommand}, {"plot", cli::plotCommand}, {"render", cli::renderCommand},
    {"dump", cli::dumpCommand},     {"load", cli::loadCommand},
};

}  // namespace

int main(int argc, char** argv) {
    // A file-size limit or a closed pipe fails the write, which is reported, instead of
    // ending the program with its temporary file left behind.
    plat::letWritesFail();
    // Called with nothing to do, the program prints the usage on standard error and returns 2;
    // when help is asked for, the same text goes to standard output with 0.
    if (argc < 2) {
        std::cerr << kUsage;
        return cli::kExitUsage;
    }
    const std::string first = argv[1];
    if (first == "--help" || first == "-h" || first == "help") {
        if (first == "help" && argc > 2) {
            // "help export" does what "export --help" does. A name that is not in the table falls
            // through to the general usage text.
            for (const Command& c : kCommands)
                if (std::strcmp(argv[2], c.name) == 0) return c.run({"--help"});
        }
        std::cout << kUsage;
        return cli::kExitOk;
    }
    if (first == "--version") {
        std::cout << "zeltorix-cli " << plat::kPackageVersion << "\n";
        return cli::kExitOk;
    }
    // argc is at least 2 here, so the range is valid; it is empty when the command stands alone.
    std::vector<std::string> rest(argv + 2, argv + argc);
    for (const Command& c : kCommands)
        if (first == c.name) {
            // Running out of memory in a command ends with a message and exit code 1 instead of
            // terminating on an uncaught exception. Other exceptions are not caught here.
            try {
                return c.run(rest);
            } catch (const std::bad_alloc&) {
                cli::complain("out of memory");
                return cli::kExitFailed;
            }
        }
    // An empty first argument is reported as an unknown command, with nothing between the quotes.
    if (!first.empty() && first[0] == '-')
        cli::complain("unknown option " + first);
    else
        cli::complain("unknown command '" + first + "'");
    std::cerr << kUsage;
    return cli::kExitUsage;
}
