// What all three programs do alike: --help, --version, options that are not theirs refused
// with a message and exit code 2, messages on standard error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_harness.h"
#include "editor/menu.h"
#include "platform/options.h"
#include "testutil.h"

namespace {

using clitest::runProgram;

// Runs the three built programs and holds them to shared rules for the command line: where help,
// version and error messages go, and with which exit code. Most tests go through
// clitest::runProgram, which gives back the exit code and the texts of standard output and
// standard error, and work in a temporary directory. The table kPrograms lets one loop check all
// three programs alike, while options that one program takes and another refuses are listed case
// by case. One test calls plat::parseOptions directly, to check how the accepted set steers the
// parser.
const std::string kEditor = TEST_BUILD_DIR "/zeltorix";
const std::string kTavrin = TEST_BUILD_DIR "/tavrin";
const std::string kCli = TEST_BUILD_DIR "/zeltorix-cli";

// usage ends in a space, so that "usage: zeltorix " does not also match the help of zeltorix-cli.
struct ProgramCase {
    std::string name, program, usage;
};

// Must stay below the three paths: strings of one source file are built in the order of their
// definitions, and this table copies them.
const ProgramCase kPrograms[] = {
    {"zeltorix", kEditor, "usage: zeltorix "},
    {"tavrin", kTavrin, "usage: tavrin "},
    {"zeltorix-cli", kCli, "usage: zeltorix-cli "},
};

TEST(Conventions, HelpTellsUsageOptionsAndExitCodes) {
    zxtest::TempDir dir("cliconv");
    for (const ProgramCase& p : kPrograms) {
        for (const char* help : {"--help", "-h"}) {
            const clitest::ProgramRun r = runProgram(p.program, {help}, dir.path());
            EXPECT_EQ(r.code, 0) << p.name << " " << help;
            // A result of 0 means that the text begins with the usage; a match further in, or none
            // (npos), fails.
            EXPECT_EQ(r.out.find(p.usage), 0u) << p.name << ":\n" << r.out;
            EXPECT_NE(r.out.find("--version"), std::string::npos) << p.name;
            // Leaves out the first letter, so that both "Exit code" and "exit code" match.
            EXPECT_NE(r.out.find("xit code"), std::string::npos) << p.name << " tells its exit codes";
            EXPECT_EQ(r.err, "") << p.name;
        }
    }
}

TEST(Conventions, EveryCliCommandHasItsHelp) {
    zxtest::TempDir dir("cliconv");
    for (const std::string command : {"export", "plot", "dump", "load"}) {
        // The first list names its type because the compiler cannot deduce one from bare nested
        // braces; the other two then convert to it.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{command, "--help"}, {command, "-h"}, {"help", command}}) {
            const clitest::ProgramRun r = runProgram(kCli, args, dir.path());
            EXPECT_EQ(r.code, 0) << command;
            EXPECT_EQ(r.out.find("usage: zeltorix-cli " + command + " "), 0u) << r.out;
            EXPECT_NE(r.out.find("Exit codes: 0 done, 1 "), std::string::npos) << command;
            EXPECT_EQ(r.err, "");
        }
    }
}

TEST(Conventions, VersionIsOneLine) {
    zxtest::TempDir dir("cliconv");
    for (const ProgramCase& p : kPrograms) {
        const clitest::ProgramRun r = runProgram(p.program, {"--version"}, dir.path());
        EXPECT_EQ(r.code, 0) << p.name;
        // Compares the whole output, so an extra line or a missing newline fails too.
        EXPECT_EQ(r.out, p.name + " " + plat::kPackageVersion + "\n");
        EXPECT_EQ(r.err, "");
    }
}

// Each program refuses the options of the others, which they once took silently.
TEST(Conventions, OptionsThatAreNotTheProgramsAreRefused) {
    zxtest::TempDir dir("cliconv");
    // The editor does know --video, so its third case is a refused value and not an unknown name.
    // The last case is a command instead of an option. The exit code is 2 for these as well.
    const struct {
        std::string program, option, message;
    } cases[] = {
        {kEditor, "--output=page.png", "zeltorix: unknown option --output=page.png"},
        {kEditor, "--colour=3", "zeltorix: unknown option --colour=3"},
        {kEditor, "--video=vga", "zeltorix: unknown video backend 'vga' (sdl or headless)"},
        {kTavrin, "--video=headless", "tavrin: unknown option --video=headless"},
        {kTavrin, "--mouse", "tavrin: unknown option --mouse"},
        {kTavrin, "--screenshot=a.png", "tavrin: unknown option --screenshot=a.png"},
        {kCli, "--video=headless", "zeltorix-cli: unknown option --video=headless"},
        {kCli, "frobnicate", "zeltorix-cli: unknown command 'frobnicate'"},
    };
    for (const auto& c : cases) {
        const clitest::ProgramRun r = runProgram(c.program, {c.option}, dir.path());
        EXPECT_EQ(r.code, 2) << c.option;
        // Takes the first line, whatever follows it. Without a newline find gives npos, and substr
        // then takes the whole text.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.message);
        EXPECT_EQ(r.out, "") << "messages go to standard error";
    }
    // Without arguments the usage goes to standard error with code 2, where --help sends it to
    // standard output with code 0.
    const clitest::ProgramRun none = runProgram(kCli, {}, dir.path());
    EXPECT_EQ(none.code, 2);
    EXPECT_EQ(none.err.find("usage: zeltorix-cli "), 0u);
}

TEST(Conventions, EachProgramsOwnOptionsStillWork) {
    zxtest::TempDir dir("cliconv");
    // --keys=- reads the key script from standard input, which is the last argument here. The keys
    // must lead out of the editor for the code to be 0.
    const clitest::ProgramRun editor = runProgram(
        kEditor, {"--video=headless", "--keys=-", "--printer=/dev/null", "--mouse"}, dir.path(),
        zxtest::menuKeys("Dos") + "E");
    EXPECT_EQ(editor.code, 0) << editor.err;
    // Code 1 tells a failed read from a refused option, which would give 2. TAVRIN adds .PLT to
    // the name itself.
    const clitest::ProgramRun tavrin = runProgram(kTavrin, {"--printer=/dev/null", "--preview=p.png", "nothing"},
                                                  dir.path(), "x");
    EXPECT_EQ(tavrin.code, 1) << "the plot file is missing, but the options were taken";
    EXPECT_EQ(tavrin.err, "tavrin: Unable to read file nothing.PLT\n");
}

TEST(Conventions, TheParserTakesOnlyTheAcceptedSet) {
    std::vector<std::string> args = {"prog", "--mouse", "--video=headless", "--rubber-band"};
    // Holds pointers into the strings of args, so args must not change while argv is in use. The
    // closing null is what the argv of main has too.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    plat::Options o;
    std::string error;
    // The count of 3 hides --rubber-band. The error names the first option outside the set:
    // --mouse for TAVRIN's set, but --video=headless once --mouse is the one accepted.
    EXPECT_FALSE(plat::parseOptions(3, argv.data(), o, error, plat::kTavrinOptions));
    EXPECT_EQ(error, "unknown option --mouse");
    EXPECT_FALSE(plat::parseOptions(3, argv.data(), o, error, plat::kOptMouse));
    EXPECT_EQ(error, "unknown option --video=headless");
    ASSERT_TRUE(plat::parseOptions(3, argv.data(), o, error, plat::kEditorOptions)) << error;
    EXPECT_TRUE(o.mouse);
    EXPECT_EQ(o.video, "headless");
    ASSERT_TRUE(plat::parseOptions(4, argv.data(), o, error, plat::kEditorOptions)) << error;
    EXPECT_TRUE(o.rubberBand);
    // argv from its third entry on: "prog" is taken for "--video=headless".
    EXPECT_FALSE(plat::parseOptions(2, argv.data() + 2, o, error, plat::kTavrinOptions));
    EXPECT_EQ(error, "unknown option --rubber-band");

    // A value has to be joined with "=". The set is checked before the value: where --printer
    // alone is accepted, the same argument is unknown, not short of its value.
    std::vector<std::string> bare = {"prog", "--keys"};
    std::vector<char*> bareArgv;
    for (std::string& a : bare) bareArgv.push_back(a.data());
    bareArgv.push_back(nullptr);
    EXPECT_FALSE(plat::parseOptions(2, bareArgv.data(), o, error, plat::kTavrinOptions));
    EXPECT_EQ(error, "option --keys needs a value: --keys=...");
    EXPECT_FALSE(plat::parseOptions(2, bareArgv.data(), o, error, plat::kOptPrinter));
    EXPECT_EQ(error, "unknown option --keys");
}

}  // namespace

// A file name is any bytes: the messages that show one show its control bytes escaped, so
// that a name planted in a shared directory cannot drive the user's terminal.
TEST(Conventions, NamesInMessagesShowTheirControlBytesEscaped) {
    zxtest::TempDir dir("names");
    // The literal is split because a hex escape takes every hex digit after it: "\x9b1m" would
    // read as \x9b1. The bytes c2 9b are the UTF-8 form of the control character U+009B.
    const std::string name =
        "ev\x1b]0;pwned\x07il\x1b[2J\xc2\x9b"
        "1m";
    const std::string shown = "ev\\x1b]0;pwned\\x07il\\x1b[2J\\xc2\\x9b1m";
    zxtest::writeText(dir / (name + ".PIC"), "too short to be a drawing");
    // said is searched for within standard error, so it may be just the start of a message. The
    // last case loads a valid empty drawing, so that the run gets as far as the output, whose
    // directory does not exist.
    struct Case {
        const char* what;
        std::string program;
        std::vector<std::string> args;
        std::string input, said;
    } cases[] = {
        {"editor, a key script that cannot be read",
         kEditor,
         {"--video=headless", "--keys=" + name},
         "",
         "zeltorix: cannot open key script " + shown + "\n"},
        {"editor, an unknown option", kEditor, {"--" + name}, "", "zeltorix: unknown option --" + shown + "\n"},
        {"TAVRIN, a plot file that cannot be read",
         kTavrin,
         {"--printer=/dev/null", name},
         "x",
         "tavrin: Unable to read file " + shown + ".PLT\n"},
        {"zeltorix-cli, a damaged drawing",
         kCli,
         {"export", name + ".PIC", "-o", "out.svg"},
         "",
         "zeltorix-cli: " + shown + ".PIC: "},
        {"zeltorix-cli, an output that cannot be written",
         kCli,
         {"load", "-", "-o", name + "/x.PIC"},
         "zeltorix drawing\n",
         "zeltorix-cli: " + shown + "/x.PIC: cannot be written"},
    };
    for (const Case& c : cases) {
        const clitest::ProgramRun r = runProgram(c.program, c.args, dir.path(), c.input);
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.what << ": " << r.err;
        for (const char ch : r.err) {
            // Without the cast a signed char such as \xc2 would be negative and count as a control
            // byte.
            const bool control = ch != '\n' && (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f);
            EXPECT_FALSE(control) << c.what << ": " << r.err;
        }
        // The loop above lets bytes from 0x80 on pass, so the first byte of the two-byte control
        // character is looked for here.
        EXPECT_EQ(r.err.find('\xc2'), std::string::npos) << c.what;
    }
}
