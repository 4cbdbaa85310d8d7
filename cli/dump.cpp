// zeltorix-cli dump and load: the binary files to their text form and back.
#include <filesystem>
#include <iostream>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/io.h"
#include "cli/textforms.h"

namespace cli {

namespace {

// Converts binary files to text and back, as two subcommands of the same shape. Each parses its
// options, settles the usage errors before it reads an input, makes the output directory if asked,
// and then reads, converts and writes the files one after another. dumpFile has to be told the
// kind of file, from --type or the path, while loadText finds it in the text. A file that fails is
// reported and skipped, and the exit code keeps the failure while the rest go on.
const char* const kDumpHelp =
    "usage: zeltorix-cli dump [options] FILE...\n"
    "Writes a drawing (.PIC), object (.OBJ), symbol library (.SYM) or stroke font (.fon) as\n"
    "text, one record a line with its fields named, for reading and for version control.\n"
    "'zeltorix-cli load' turns the text back into the file.\n"
    "  -o, --output PATH   the text file (default: standard output); with several files a\n"
    "                      directory, which gets NAME.txt for each (NAME with its extension)\n"
    "  -t, --type TYPE     pic, obj, sym or fon, when the file's extension does not say\n"
    "      --stale         drawings: keep the stale bytes beyond the counts and the pool too,\n"
    "                      so that load gives back every byte (else they load as zeros)\n"
    "  -h, --help          this text\n"
    "Exit codes: 0 done, 1 a file is damaged or cannot be read or written, 2 usage error.\n";

const char* const kLoadHelp =
    "usage: zeltorix-cli load [options] TEXT...\n"
    "Turns the text that 'zeltorix-cli dump' wrote back into the binary file; the text's\n"
    "first record says which kind of file it is.\n"
    "  -o, --output PATH   the file to write; with several texts a directory. Default: the\n"
    "                      text's name without its .txt (drawing.PIC.txt gives drawing.PIC)\n"
    "  -h, --help          this text\n"
    "The file is written beside its target and renamed over it, so a failed load never\n"
    "leaves half a file in place of a good one.\n"
    "Exit codes: 0 done, 1 a text is wrong or a file cannot be written, 2 usage error.\n";

// The size test must come first, since the unsigned subtraction would wrap for an s shorter than
// tail. Case counts: "A.TXT" does not end in ".txt".
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Only a trailing '/' asks for a directory to be made; any other path is left alone. Filesystem
// errors go into ec instead of being thrown, and the command goes on to its files either way.
void makeDirectoryFor(const std::string& out) {
    if (!out.empty() && out.back() == '/') {
        std::error_code ec;
        std::filesystem::create_directories(out, ec);
    }
}

}  // namespace

int dumpCommand(const std::vector<std::string>& args) {
    static const std::vector<OptionSpec> specs = {
        {"output", 'o', true}, {"type", 't', true}, {"stale", 0, false}, {"help", 'h', false}};
    ParsedArgs a;
    std::string error;
    if (!parseArgs(args, specs, a, error)) return usageError("dump", error);
    // Tested after the parse but before the check for files: -h works without a file, yet a wrong
    // option beside it is still a usage error.
    if (a.has("help")) {
        std::cout << kDumpHelp;
        return kExitOk;
    }
    if (a.positional.empty()) return usageError("dump", "no file given");
    FileKind forced = FileKind::kUnknown;
    if (a.has("type")) {
        forced = kindOfName(a.value("type"));
        if (forced == FileKind::kUnknown)
            return usageError("dump", "unknown --type '" + a.value("type") + "' (pic, obj, sym or fon)");
    }
    const std::string out = a.value("output");
    // An empty out means standard output, which takes one file only. The empty test also guards
    // back(), which must not be called on an empty string.
    if (a.positional.size() > 1 && (out.empty() || (!isDirectory(out) && out.back() != '/')))
        return usageError("dump", "several files need -o DIRECTORY");
    makeDirectoryFor(out);

    DumpOptions opt;
    opt.stale = a.has("stale");
    int rc = kExitOk;
    for (const std::string& in : a.positional) {
        // A given --type holds for every file and overrides the extensions.
        const FileKind kind = forced != FileKind::kUnknown ? forced : kindOfPath(in);
        if (kind == FileKind::kUnknown) {
            complain(in + ": unknown kind of file (give .PIC, .OBJ, .SYM or .fon, or --type)");
            rc = kExitFailed;
            continue;
        }
        std::vector<uint8_t> bytes;
        std::string text;
        // The conversion runs only after a successful read, and both steps report through the same
        // error string.
        if (!readInput(in, bytes, error) || !dumpFile(kind, bytes, opt, text, error)) {
            complain(in + ": " + error);
            rc = kExitFailed;
            continue;
        }
        // The name keeps its own extension, so amp.PIC and amp.OBJ become amp.PIC.txt and
        // amp.OBJ.txt and do not collide.
        const std::string target = out.empty() ? "-" : outputPath(out, baseName(in) + ".txt");
        if (!writeOutput(target, text, error)) {
            complain(target + ": " + error);
            rc = kExitFailed;
        }
    }
    return rc;
}

int loadCommand(const std::vector<std::string>& args) {
    static const std::vector<OptionSpec> specs = {{"output", 'o', true}, {"help", 'h', false}};
    ParsedArgs a;
    std::string error;
    if (!parseArgs(args, specs, a, error)) return usageError("load", error);
    if (a.has("help")) {
        std::cout << kLoadHelp;
        return kExitOk;
    }
    if (a.positional.empty()) return usageError("load", "no text given");
    const std::string out = a.value("output");
    // Unlike dump, several texts may do without -o, because each then names its own target.
    if (a.positional.size() > 1 && !out.empty() && !isDirectory(out) && out.back() != '/')
        return usageError("load", "several texts need -o DIRECTORY");
    // Every name is checked before the first file is written, so a bad name at the end of the list
    // does not leave the work half done.
    for (const std::string& in : a.positional)
        if (out.empty() && (in == "-" || !endsWith(in, ".txt")))
            return usageError("load", in + ": give -o FILE (the text's name does not end in .txt)");
    makeDirectoryFor(out);

    int rc = kExitOk;
    for (const std::string& in : a.positional) {
        // "drawing.PIC.txt" has 15 characters and keeps the first 11, "drawing.PIC". A text
        // without .txt gets this far only with -o, and its name is then used unchanged.
        const std::string plain = endsWith(in, ".txt") ? in.substr(0, in.size() - 4) : in;
        const std::string target = out.empty() ? plain : outputPath(out, baseName(plain));
        std::vector<uint8_t> textBytes, bytes;
        FileKind kind = FileKind::kUnknown;
        if (!readInput(in, textBytes, error) ||
            !loadText(std::string(textBytes.begin(), textBytes.end()), kind, bytes, error)) {
            complain(in + ": " + error);
            rc = kExitFailed;
            continue;
        }
        // Reached only when the whole text has converted, so a wrong text leaves its target
        // untouched.
        if (!writeOutput(target, bytes.data(), bytes.size(), error)) {
            complain(target + ": " + error);
            rc = kExitFailed;
        }
    }
    return rc;
}

}  // namespace cli
