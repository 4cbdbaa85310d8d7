// The command-line options of both programs, and loading a key script.
#include "platform/options.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace plat {

namespace {

// "--name=value": true with the value when arg has that name and an equals sign.
bool valueOf(const std::string& arg, const std::string& name, std::string& value) {
    const std::string prefix = name + "=";
    if (arg.compare(0, prefix.size(), prefix) != 0) return false;
    value = arg.substr(prefix.size());
    return true;
}

}  // namespace

bool parseOptions(int argc, char** argv, Options& out, std::string& error) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i] ? argv[i] : "";
        std::string value;
        if (arg == "--help" || arg == "-h") {
            opt.help = true;
        } else if (arg == "--mouse") {
            opt.mouse = true;
        } else if (valueOf(arg, "--video", value)) {
            if (value != "sdl" && value != "headless") {
                error = "unknown video backend '" + value + "' (sdl or headless)";
                return false;
            }
            opt.video = value;
        } else if (valueOf(arg, "--keys", value)) {
            if (value.empty()) {
                error = "--keys needs a file name ('-' for standard input)";
                return false;
            }
            opt.keysGiven = true;
            opt.keysFile = value;
        } else if (valueOf(arg, "--screenshot", value)) {
            if (value.empty()) {
                error = "--screenshot needs a file name";
                return false;
            }
            opt.screenshot = value;
        } else if (valueOf(arg, "--printer", value)) {
            if (value.empty()) {
                error = "--printer needs a destination";
                return false;
            }
            opt.printer = value;
        } else if (valueOf(arg, "--preview", value)) {
            if (value.empty()) {
                error = "--preview needs a file name";
                return false;
            }
            opt.preview = value;
        } else if (arg.compare(0, 2, "--") == 0) {
            const std::string name = arg.substr(0, arg.find('='));
            if (name == "--video" || name == "--keys" || name == "--screenshot" ||
                name == "--printer" || name == "--preview")
                error = "option " + name + " needs a value: " + name + "=...";
            else
                error = "unknown option " + arg;
            return false;
        } else {
            opt.positional.push_back(arg);
        }
    }
    out = std::move(opt);
    return true;
}

bool loadKeyScript(const std::string& file, KeyScript& out, std::string& error) {
    std::string text;
    if (file == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        if (std::cin.bad()) {
            error = "cannot read the key script from standard input";
            return false;
        }
    } else {
        std::error_code ec;
        std::ifstream in(file, std::ios::binary);
        if (!in || std::filesystem::is_directory(file, ec)) {
            error = "cannot open key script " + file;
            return false;
        }
        std::ostringstream buf;
        buf << in.rdbuf();
        if (in.bad()) {
            error = "cannot read key script " + file;
            return false;
        }
        text = buf.str();
    }
    return parseKeyScript(text, out, error);
}

}  // namespace plat
