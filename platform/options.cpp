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
    // The equals sign is part of the prefix, so a longer name such as "--keysX=a" does not match
    // "--keys", and a bare "--keys" fails here too. value is written only on a match.
    const std::string prefix = name + "=";
    if (arg.compare(0, prefix.size(), prefix) != 0) return false;
    value = arg.substr(prefix.size());
    return true;
}

bool videoBackend(const std::string& value, std::string& error) {
    if (value == "sdl" || value == "headless") return true;
    error = "unknown video backend '" + value + "' (sdl or headless)";
    return false;
}

bool pointerModel(const std::string& value, std::string& error) {
    if (value == "dos" || value == "follow") return true;
    error = "unknown pointer model '" + value + "' (dos or follow)";
    return false;
}

bool paperName(const std::string& value, std::string& error) {
    PaperKind kind;
    if (paperNamed(value, kind)) return true;
    error = "unknown paper '" + value + "' (letter, a4 or continuous)";
    return false;
}

// The options that take a value: where it goes, whether it was given, and what a value must
// be (checked by `valid`) or, without a check, what is said when it is empty.
struct ValueOption {
    const char* name;
    unsigned bit;
    std::string Options::*field;
    bool Options::*given;
    bool (*valid)(const std::string& value, std::string& error);
    const char* emptyMessage;
};
const ValueOption kValueOptions[] = {
    {"--video", kOptVideo, &Options::video, nullptr, videoBackend, nullptr},
    {"--pointer", kOptPointer, &Options::pointer, &Options::pointerGiven, pointerModel, nullptr},
    {"--paper", kOptPaper, &Options::paper, nullptr, paperName, nullptr},
    {"--keys", kOptKeys, &Options::keysFile, &Options::keysGiven, nullptr,
     "--keys needs a file name ('-' for standard input)"},
    {"--screenshot", kOptScreenshot, &Options::screenshot, nullptr, nullptr, "--screenshot needs a file name"},
    {"--printer", kOptPrinter, &Options::printer, nullptr, nullptr, "--printer needs a destination"},
    {"--preview", kOptPreview, &Options::preview, nullptr, nullptr, "--preview needs a file name"},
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
        const ValueOption* given = nullptr;
        for (const ValueOption& o : kValueOptions)
            if ((accepted & o.bit) != 0 && valueOf(arg, o.name, value)) given = &o;
        if (given != nullptr) {
            if (given->valid != nullptr) {
                if (!given->valid(value, error)) return false;
            } else if (value.empty()) {
                error = given->emptyMessage;
                return false;
            }
            opt.*(given->field) = value;
            if (given->given != nullptr) opt.*(given->given) = true;
            continue;
        }
        if (arg.compare(0, 2, "--") == 0) {
            const std::string name = arg.substr(0, arg.find('='));
            bool takesValue = false;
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
