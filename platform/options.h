// Command-line options of the editor and TAVRIN; everything else is positional. Each program
// accepts its own set of them and refuses the rest.
#pragma once
#include <string>
#include <vector>

#include "platform/keyscript.h"
#include "platform/paper.h"

namespace plat {

// The version that every program of the package reports with --version.
inline constexpr const char* kPackageVersion = "1.3GR";

// The options a program accepts, as a set of these bits. --help, -h and --version are
// accepted by every program.
enum OptionBit : unsigned {
    kOptVideo = 1u << 0,
    kOptKeys = 1u << 1,
    kOptMouse = 1u << 2,
    kOptScreenshot = 1u << 3,
    kOptPrinter = 1u << 4,
    kOptPreview = 1u << 5,
    kOptPointer = 1u << 6,
    kOptPaper = 1u << 7,
};
inline constexpr unsigned kEditorOptions =
    kOptVideo | kOptKeys | kOptMouse | kOptPointer | kOptScreenshot | kOptPrinter | kOptPreview | kOptPaper;
inline constexpr unsigned kTavrinOptions = kOptKeys | kOptPrinter | kOptPreview | kOptPaper;
inline constexpr unsigned kAllOptions = kEditorOptions | kTavrinOptions;

struct Options {
    std::string video = "sdl";        // --video=sdl|headless
    bool keysGiven = false;           // --keys=FILE ("-" for standard input)
    std::string keysFile;
    bool mouse = false;               // --mouse (headless: a mouse is present)
    std::string pointer = "dos";      // --pointer=dos|follow
    std::string screenshot;           // --screenshot=FILE.png when the script is used up
    std::string printer = "printer.prn";  // --printer=DEST
    std::string preview;              // --preview=FILE.png: pictures of the printed pages
    std::string paper;                // --paper=letter|a4|continuous; empty: the system's
    bool help = false;                // --help
    bool version = false;             // --version
    std::vector<std::string> positional;
};

// Options starting with "--" that are unknown, or not among those accepted, are an error.
bool parseOptions(int argc, char** argv, Options& out, std::string& error,
                  unsigned accepted = kAllOptions);

// The paper of --paper, or the system's when it is not given.
PaperKind paperChosen(const Options& options);

// Reads and parses a key script from a file; for "-", a script that standard input delivers
// as it arrives.
bool loadKeyScript(const std::string& file, KeyScript& out, std::string& error);

}  // namespace plat
