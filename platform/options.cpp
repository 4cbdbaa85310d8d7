// The command-line options of the editor and TAVRIN, and loading a key script.
#include "platform/options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/printable_name.h"
#include "platform/termination.h"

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

namespace {

// The options that take a value, and what is said when the value is empty.
struct ValueOption {
    const char* name;
    unsigned bit;
    std::string Options::*field;
    const char* emptyMessage;
};
const ValueOption kValueOptions[] = {
    {"--keys", kOptKeys, &Options::keysFile, "--keys needs a file name ('-' for standard input)"},
    {"--screenshot", kOptScreenshot, &Options::screenshot, "--screenshot needs a file name"},
    {"--printer", kOptPrinter, &Options::printer, "--printer needs a destination"},
    {"--preview", kOptPreview, &Options::preview, "--preview needs a file name"},
};

}  // namespace

bool parseOptions(int argc, char** argv, Options& out, std::string& error, unsigned accepted) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i] ? argv[i] : "";
        std::string value;
        if (arg == "--help" || arg == "-h") {
            opt.help = true;
            continue;
        }
        if (arg == "--version") {
            opt.version = true;
            continue;
        }
        if (arg == "--mouse" && (accepted & kOptMouse) != 0) {
            opt.mouse = true;
            continue;
        }
        if (arg == "--rubber-band" && (accepted & kOptRubberBand) != 0) {
            opt.rubberBand = true;
            continue;
        }
        if ((accepted & kOptVideo) != 0 && valueOf(arg, "--video", value)) {
            if (value != "sdl" && value != "headless") {
                error = "unknown video backend '" + value + "' (sdl or headless)";
                return false;
            }
            opt.video = value;
            continue;
        }
        if ((accepted & kOptPointer) != 0 && valueOf(arg, "--pointer", value)) {
            if (value != "dos" && value != "follow") {
                error = "unknown pointer model '" + value + "' (dos or follow)";
                return false;
            }
            opt.pointer = value;
            opt.pointerGiven = true;
            continue;
        }
        if ((accepted & kOptPaper) != 0 && valueOf(arg, "--paper", value)) {
            PaperKind kind;
            if (!paperNamed(value, kind)) {
                error = "unknown paper '" + value + "' (letter, a4 or continuous)";
                return false;
            }
            opt.paper = value;
            continue;
        }
        const ValueOption* given = nullptr;
        for (const ValueOption& o : kValueOptions)
            if ((accepted & o.bit) != 0 && valueOf(arg, o.name, value)) given = &o;
        if (given != nullptr) {
            if (value.empty()) {
                error = given->emptyMessage;
                return false;
            }
            opt.*(given->field) = value;
            if (given->field == &Options::keysFile) opt.keysGiven = true;
            continue;
        }
        if (arg.compare(0, 2, "--") == 0) {
            const std::string name = arg.substr(0, arg.find('='));
            bool takesValue = (name == "--video" && (accepted & kOptVideo) != 0) ||
                              (name == "--pointer" && (accepted & kOptPointer) != 0) ||
                              (name == "--paper" && (accepted & kOptPaper) != 0);
            for (const ValueOption& o : kValueOptions)
                takesValue = takesValue || (name == o.name && (accepted & o.bit) != 0);
            if (takesValue)
                error = "option " + name + " needs a value: " + name + "=...";
            else
                error = "unknown option " + arg;
            return false;
        }
        opt.positional.push_back(arg);
    }
    out = std::move(opt);
    return true;
}

PaperKind paperChosen(const Options& options) {
    PaperKind kind = PaperKind::kLetter;
    if (options.paper.empty() || !paperNamed(options.paper, kind)) kind = defaultPaper();
    return kind;
}

KeyScriptLoad loadKeyScript(const std::string& file, KeyScript& out, std::string& error) {
    out = KeyScript{};
    if (file == "-") {
        // Standard input is played as it arrives, not read to its end first.
        out.streamFd = STDIN_FILENO;
        return KeyScriptLoad::kLoaded;
    }
    // A termination signal ends a wait here (for a FIFO's writer, for a slow read) and the
    // program with it: there is nothing to keep yet.
    const auto interrupted = [] {
        if (errno != EINTR) return false;
        endBySignal(terminationSignal());
        return true;
    };
    int fd;
    while ((fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC)) < 0 && interrupted()) {
    }
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        error = "cannot open key script " + printableName(file);
        return KeyScriptLoad::kFaulty;
    }
    if (!S_ISREG(st.st_mode)) {
        // A FIFO, a device, a socket: played as it arrives, like standard input; the
        // descriptor stays open for the rest of the run.
        out.streamFd = fd;
        return KeyScriptLoad::kLoaded;
    }
    std::string text;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && interrupted()) continue;
        if (n < 0) {
            ::close(fd);
            error = "cannot read key script " + printableName(file);
            return KeyScriptLoad::kFaulty;
        }
        if (n == 0) break;
        if (text.size() + static_cast<size_t>(n) > kMaxKeyScriptFile) {
            ::close(fd);
            error = "key script " + printableName(file) + " is larger than " +
                    std::to_string(kMaxKeyScriptFile / 1024) + " KiB";
            return KeyScriptLoad::kTooLarge;
        }
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return parseKeyScript(text, out, error) ? KeyScriptLoad::kLoaded : KeyScriptLoad::kFaulty;
}

}  // namespace plat
