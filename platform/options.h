// Command-line options shared by both programs; everything else is positional.
#pragma once
#include <string>
#include <vector>

#include "platform/keyscript.h"

namespace plat {

struct Options {
    std::string video = "sdl";        // --video=sdl|headless
    bool keysGiven = false;           // --keys=FILE ("-" for standard input)
    std::string keysFile;
    bool mouse = false;               // --mouse (headless: a mouse is present)
    std::string pointer = "dos";      // --pointer=dos|follow
    std::string screenshot;           // --screenshot=FILE.png when the script is used up
    std::string printer = "printer.prn";  // --printer=DEST
    std::string preview;              // --preview=FILE.png (TAVRIN)
    bool help = false;                // --help
    std::vector<std::string> positional;
};

// Unknown options starting with "--" are an error.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);

// Reads and parses a key script from a file; for "-", a script that standard input delivers
// as it arrives.
bool loadKeyScript(const std::string& file, KeyScript& out, std::string& error);

}  // namespace plat
