// Command-line options of the editor and TAVRIN; everything else is positional. Each program
// accepts its own set of them and refuses the rest.
#pragma once
#include <cstddef>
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
    kOptRubberBand = 1u << 7,
    kOptPaper = 1u << 8,
};
inline constexpr unsigned kEditorOptions = kOptVideo | kOptKeys | kOptMouse | kOptPointer | kOptScreenshot |
                                           kOptPrinter | kOptPreview | kOptRubberBand | kOptPaper;
inline constexpr unsigned kTavrinOptions = kOptKeys | kOptPrinter | kOptPreview | kOptPaper;
inline constexpr unsigned kAllOptions = kEditorOptions | kTavrinOptions;

struct Options {
    std::string video = "sdl";  // --video=sdl|headless
    bool keysGiven = false;     // --keys=FILE ("-" for standard input)
    std::string keysFile;
    bool mouse = false;                   // --mouse (headless: a mouse is present)
    std::string pointer = "dos";          // --pointer=dos|follow
    bool pointerGiven = false;            // whether --pointer was given (the page's default differs)
    bool rubberBand = false;              // --rubber-band
    std::string screenshot;               // --screenshot=FILE.png when the script is used up
    std::string printer = "printer.prn";  // --printer=DEST
    std::string preview;                  // --preview=FILE.png: pictures of the printed pages
    std::string paper;                    // --paper=letter|a4|continuous; empty: the system's
    bool help = false;                    // --help
    bool version = false;                 // --version
    std::vector<std::string> positional;
};

// Options starting with "--" that are unknown, or not among those accepted, are an error.
bool parseOptions(int argc, char** argv, Options& out, std::string& error, unsigned accepted = kAllOptions);

// The paper of --paper, or the system's when it is not given.
PaperKind paperChosen(const Options& options);

// The largest key-script file read whole: its keys take memory many times its size.
inline constexpr size_t kMaxKeyScriptFile = size_t{1} << 20;

enum class KeyScriptLoad {
    kLoaded,
    kFaulty,    // cannot be read, or not a key script: error says why
    kTooLarge,  // a file past kMaxKeyScriptFile, refused unread
};

// Reads and parses a key script from a file. For "-", and for a file that is no regular
// file (a FIFO, a device), a script delivered as it arrives and played so. A termination
// signal while the file is opened or read ends the program by that signal.
KeyScriptLoad loadKeyScript(const std::string& file, KeyScript& out, std::string& error);

}  // namespace plat
