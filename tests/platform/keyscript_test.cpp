// Key-script parsing, the command-line options and loading a script from a file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/keyscript.h"
#include "platform/options.h"
#include "testutil.h"

namespace {

// The codes a key token types at one wait, runs expanded.
std::vector<uint8_t> typed(const plat::ScriptToken& t) {
    std::vector<uint8_t> codes;
    // A run repeats as a whole: the codes 0, 80 with times 2 give 0, 80, 0, 80, not 0, 0, 80, 80.
    for (const plat::KeyRun& r : t.keys)
        for (long k = 0; k < r.times; ++k) codes.insert(codes.end(), r.codes.begin(), r.codes.end());
    return codes;
}

// A script as a compact text, one entry per wait: K<codes> for keys, M<dx>,<dy>,
// A<x>,<y> (pointer), L, R, C (close), P:<file> (shot), T:<file> (text), S:<file> (status),
// separated by blanks.
std::string describe(const plat::KeyScript& ks) {
    std::string out;
    for (const plat::ScriptToken& t : ks.tokens) {
        if (!out.empty()) out += ' ';
        switch (t.kind) {
            case plat::ScriptToken::kKeys:
                // Each wait a token answers becomes its own entry, so <Down*3> prints as "K0,80
                // K0,80 K0,80", while {<Down*3>} would be one entry with six codes.
                for (long w = 0; w < t.waits; ++w) {
                    const std::vector<uint8_t> codes = typed(t);
                    out += w ? " K" : "K";
                    for (size_t i = 0; i < codes.size(); ++i) out += (i ? "," : "") + std::to_string(codes[i]);
                }
                break;
            case plat::ScriptToken::kMouseMove:
                out += "M" + std::to_string(t.dx) + "," + std::to_string(t.dy);
                break;
            case plat::ScriptToken::kLeftClick: out += 'L'; break;
            case plat::ScriptToken::kRightClick: out += 'R'; break;
            case plat::ScriptToken::kClose: out += 'C'; break;
            // A pointer token keeps its absolute position in dx and dy, the same fields that hold
            // the distance of a mouse move. Only the kind tells them apart.
            case plat::ScriptToken::kPointer:
                out += "A" + std::to_string(t.dx) + "," + std::to_string(t.dy);
                break;
            case plat::ScriptToken::kShot: out += "P:" + t.file; break;
            case plat::ScriptToken::kText: out += "T:" + t.file; break;
            case plat::ScriptToken::kStatus: out += "S:" + t.file; break;
        }
    }
    return out;
}

// A script and the text describe() must give for it.
struct ParseCase {
    const char* script;
    const char* tokens;
};

TEST(KeyScriptParse, AcceptsEveryFormOfToken) {
    // The rows also fix some quiet rules: key names ignore case but file names keep theirs, blanks
    // between keys type nothing even inside a group, an empty group adds no wait, and '>' or '*'
    // outside angle brackets is an ordinary key.
    const ParseCase cases[] = {
        {"a", "K97"},
        {"  a\tb\n c\r\n", "K97 K98 K99"},
        {">*~!0", "K62 K42 K126 K33 K48"},
        {"<Enter><Esc><Bksp><Tab><Space>", "K13 K27 K8 K9 K32"},
        {"<Up><Down><Left><Right><PgUp><PgDn><Home><End><Ins><Del>",
         "K0,72 K0,80 K0,75 K0,77 K0,73 K0,81 K0,71 K0,79 K0,82 K0,83"},
        {"<F1><F2><F3><F4><F5><F6><F7><F8><F9><F10>",
         "K0,59 K0,60 K0,61 K0,62 K0,63 K0,64 K0,65 K0,66 K0,67 K0,68"},
        {"<Lt><LBrace><RBrace>", "K60 K123 K125"},
        {"<ENTER><enter><eNtEr><pgdn><F10><lbrace>", "K13 K13 K13 K0,81 K0,68 K123"},
        {"<Down*3>", "K0,80 K0,80 K0,80"},
        {"<esc*2>a", "K27 K27 K97"},
        {"<  down*2 >", "K0,80 K0,80"},
        {"<Code 0><Code 255><CODE 65>", "K0 K255 K65"},
        {"{ab<Enter>}", "K97,98,13"},
        {"{ <Down*2> x }y", "K0,80,0,80,120 K121"},
        {"{<Lt>}", "K60"},
        {"{}a", "K97"},
        {"<mouse 10 -20><Mouse +3 0><lclick><RClick>", "M10,-20 M3,0 L R"},
        {"x <close> <CLOSE>", "K120 C C"},
        {"<pointer 10 20><Pointer 0 349>", "A10,20 A0,349"},
        {"<shot a.png> <text t.txt>\n<status s.txt>", "P:a.png T:t.txt S:s.txt"},
        {"<SHOT /tmp/x.png>", "P:/tmp/x.png"},
        {"", ""},
    };
    for (const ParseCase& c : cases) {
        plat::KeyScript ks;
        std::string error;
        // The parser's own message is printed when a row fails. Being fatal, the check also ends
        // the table at that row.
        ASSERT_TRUE(plat::parseKeyScript(c.script, ks, error)) << c.script << ": " << error;
        EXPECT_EQ(describe(ks), c.tokens) << c.script;
    }
}

struct BadCase {
    const char* script;
    const char* message;  // the whole message
};

TEST(KeyScriptParse, RefusesMalformedScriptsNamingLineAndToken) {
    const BadCase cases[] = {
        {"<Entr>", "key script line 1: unknown key name <Entr>"},
        {"a\nb\n <Entr>", "key script line 3: unknown key name <Entr>"},
        {"<Up><Fl>", "key script line 1: unknown key name <Fl>"},
        {"ab\n<Enter", "key script line 2: unclosed < in <Enter"},
        {"<Enter\n>", "key script line 1: unclosed < in <Enter"},
        {"x\n{ab", "key script line 2: unclosed {"},
        {"{a\n{b}}", "key script line 2: nested { inside { }"},
        {"}", "key script line 1: } without {"},
        {"{a}\n\n}", "key script line 3: } without {"},
        {"<Down*x>", "key script line 1: bad number in <Down*x>"},
        {"<Down*0>", "key script line 1: bad number in <Down*0>"},
        {"<Down*>", "key script line 1: bad number in <Down*>"},
        {"<Down*99999999>", "key script line 1: bad number in <Down*99999999>"},
        {"<Code 256>", "key script line 1: key code above 255 in <Code 256>"},
        {"<Code -1>", "key script line 1: bad number in <Code -1>"},
        {"<Code>", "key script line 1: bad number in <Code>"},
        {"<Code 1x>", "key script line 1: bad number in <Code 1x>"},
        {"<mouse 1>", "key script line 1: bad number in <mouse 1>"},
        {"<mouse a 2>", "key script line 1: bad number in <mouse a 2>"},
        {"<shot>", "key script line 1: one file name expected in <shot>"},
        {"<Enter 3>", "key script line 1: unexpected text in <Enter 3>"},
        {"<lclick now>", "key script line 1: unexpected text in <lclick now>"},
        {"<close 1>", "key script line 1: unexpected text in <close 1>"},
        {"<pointer -1 2>", "key script line 1: bad number in <pointer -1 2>"},
        {"<pointer 1>", "key script line 1: bad number in <pointer 1>"},
        {"{<mouse 1 1>}", "key script line 1: only keys may stand inside { }: <mouse 1 1>"},
        {"{<status s.txt>}", "key script line 1: only keys may stand inside { }: <status s.txt>"},
        {"<>", "key script line 1: empty key name <>"},
        {"a\x01", "key script line 1: unexpected character code 1"},
        {"\n\xc3\xa9", "key script line 2: unexpected character code 195"},
    };
    for (const BadCase& c : cases) {
        plat::KeyScript ks;
        ks.tokens.resize(1);  // a failed parse leaves the caller's script alone
        std::string error;
        EXPECT_FALSE(plat::parseKeyScript(c.script, ks, error)) << c.script;
        EXPECT_EQ(error, c.message) << c.script;
        // One token before and one after shows that nothing was cleared or added, even for scripts
        // such as "<Up><Fl>" whose first keys are valid.
        EXPECT_EQ(ks.tokens.size(), 1u) << c.script;
    }
}

// What a parsed script holds: runs and their codes, however many keys they stand for.
size_t storedCodes(const plat::KeyScript& ks) {
    // Counts the codes of each run once and ignores times and waits, so <Esc*10000> adds 1 and not
    // 10000.
    size_t n = 0;
    for (const plat::ScriptToken& t : ks.tokens)
        for (const plat::KeyRun& r : t.keys) n += r.codes.size();
    return n;
}

TEST(KeyScriptParse, RepetitionsStayCountsHoweverManyKeysTheyType) {
    // 11,000 bytes that type ten million keys, outside a group and inside one.
    std::string single, grouped = "{";
    // Each token is 11 characters long, so 1000 of them make 11,000 bytes and 1000 * 10000 =
    // 10,000,000 keys.
    for (int i = 0; i < 1000; ++i) single += "<Esc*10000>";
    grouped += single + "}";
    plat::KeyScript ks;
    std::string error;
    ASSERT_TRUE(plat::parseKeyScript(single, ks, error)) << error;
    ASSERT_EQ(ks.tokens.size(), 1000u);
    // Outside a group each repetition answers its own wait, so the count goes into waits and one
    // wait types a single key.
    EXPECT_EQ(ks.tokens[0].waits, 10000);
    EXPECT_EQ(ks.tokens[0].keyCount(), 1);
    EXPECT_EQ(storedCodes(ks), 1000u);

    // The same ks is parsed into again: a size of 1 shows that the 1000 tokens of the first script
    // were replaced, not added to.
    ASSERT_TRUE(plat::parseKeyScript(grouped, ks, error)) << error;
    ASSERT_EQ(ks.tokens.size(), 1u);
    EXPECT_EQ(ks.tokens[0].waits, 1);
    // Inside a group all keys arrive at one wait, so the counts go into the runs: 1000 runs of
    // 10000. Equal neighbours are not merged, which leaves 1000 stored codes.
    EXPECT_EQ(ks.tokens[0].keyCount(), 10000000);
    EXPECT_EQ(storedCodes(ks), 1000u);
}

TEST(KeyScriptParse, KeysTypedOnceShareARunInsideAGroup) {
    plat::KeyScript ks;
    std::string error;
    // A count applies to a whole run, so a repeated key needs a run of its own, while keys typed
    // once can be gathered. The single <Esc> after <Esc*3> therefore does not raise that count to
    // 4 but opens a new run, which 'd' joins.
    ASSERT_TRUE(plat::parseKeyScript("{ab<Up>c<Esc*3><Esc>d<Down*2>}", ks, error)) << error;
    ASSERT_EQ(ks.tokens.size(), 1u);
    const std::vector<plat::KeyRun>& runs = ks.tokens[0].keys;
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].codes, (std::vector<uint8_t>{'a', 'b', 0, 72, 'c'}));
    EXPECT_EQ(runs[0].times, 1);
    EXPECT_EQ(runs[1].codes, std::vector<uint8_t>{27});
    EXPECT_EQ(runs[1].times, 3);
    EXPECT_EQ(runs[2].codes, (std::vector<uint8_t>{27, 'd'}));
    EXPECT_EQ(runs[2].times, 1);
    EXPECT_EQ(runs[3].codes, (std::vector<uint8_t>{0, 80}));
    EXPECT_EQ(runs[3].times, 2);
}

// ---- options

std::vector<char*> argvOf(std::vector<std::string>& args) {
    // The pointers lead into the strings of args, so args must outlive the result and must not be
    // changed while it is in use. The reference parameter keeps a temporary from being passed.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    // Ends the array as main's argv ends. The entry is not part of the count, so callers pass the
    // number of args as argc.
    argv.push_back(nullptr);
    return argv;
}

TEST(Options, ReadsEveryOptionAndKeepsPositionalsInOrder) {
    std::vector<std::string> args = {"prog",
                                     "font",
                                     "--video=headless",
                                     "-",
                                     "--keys=k.txt",
                                     "--mouse",
                                     "--screenshot=a.png",
                                     "lib",
                                     "--printer=|lpr",
                                     "--preview=p.png",
                                     "-x",
                                     "--pointer=follow",
                                     "--rubber-band",
                                     "3"};
    std::vector<char*> argv = argvOf(args);
    plat::Options o;
    std::string error;
    ASSERT_TRUE(plat::parseOptions(static_cast<int>(args.size()), argv.data(), o, error)) << error;
    EXPECT_EQ(o.video, "headless");
    EXPECT_TRUE(o.keysGiven);
    EXPECT_EQ(o.keysFile, "k.txt");
    EXPECT_TRUE(o.mouse);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.printer, "|lpr");
    EXPECT_EQ(o.preview, "p.png");
    EXPECT_EQ(o.pointer, "follow");
    EXPECT_TRUE(o.pointerGiven);
    EXPECT_TRUE(o.rubberBand);
    EXPECT_FALSE(o.help);
    // A lone "-" and the single-dash "-x" are not options here but positionals, kept in their
    // order among the options. The program name is left out.
    EXPECT_EQ(o.positional, (std::vector<std::string>{"font", "-", "lib", "-x", "3"}));
}

TEST(Options, DefaultsAndHelp) {
    const char* const helps[] = {"--help", "-h"};
    for (const char* h : helps) {
        std::vector<std::string> args = {"prog", h};
        std::vector<char*> argv = argvOf(args);
        plat::Options o;
        std::string error;
        // Asking for help is a successful parse. Since nothing else is given, the checks below
        // also fix the default of each option they look at.
        ASSERT_TRUE(plat::parseOptions(2, argv.data(), o, error));
        EXPECT_TRUE(o.help) << h;
        EXPECT_EQ(o.video, "sdl");
        EXPECT_FALSE(o.keysGiven);
        EXPECT_FALSE(o.mouse);
        EXPECT_EQ(o.pointer, "dos");
        EXPECT_FALSE(o.pointerGiven);
        EXPECT_FALSE(o.rubberBand);
        EXPECT_EQ(o.printer, "printer.prn");
        EXPECT_TRUE(o.positional.empty());
    }
}

TEST(Options, RefusesUnknownAndIncompleteOptions) {
    // A value option without '=' and one with an empty value get different messages. A flag given
    // a value, such as --mouse=yes, is refused as an unknown option with its whole text.
    const struct {
        const char* arg;
        const char* message;
    } cases[] = {
        {"--colour=3", "unknown option --colour=3"},
        {"--", "unknown option --"},
        {"--mouse=yes", "unknown option --mouse=yes"},
        {"--rubber-band=yes", "unknown option --rubber-band=yes"},
        {"--video=vga", "unknown video backend 'vga' (sdl or headless)"},
        {"--pointer=warp", "unknown pointer model 'warp' (dos or follow)"},
        {"--pointer", "option --pointer needs a value: --pointer=..."},
        {"--keys", "option --keys needs a value: --keys=..."},
        {"--keys=", "--keys needs a file name ('-' for standard input)"},
        {"--screenshot=", "--screenshot needs a file name"},
        {"--printer", "option --printer needs a value: --printer=..."},
        {"--preview=", "--preview needs a file name"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"prog", "font", c.arg};
        std::vector<char*> argv = argvOf(args);
        plat::Options o;
        // "font" is a valid positional ahead of the bad argument. The marker shows that even what
        // was read before the error does not reach the caller's options.
        o.positional = {"untouched"};
        std::string error;
        EXPECT_FALSE(plat::parseOptions(3, argv.data(), o, error)) << c.arg;
        EXPECT_EQ(error, c.message) << c.arg;
        EXPECT_EQ(o.positional, std::vector<std::string>{"untouched"}) << c.arg;
    }
}

// ---- loading

TEST(LoadKeyScript, FromFileAndFromStandardInput) {
    zxtest::TempDir t;
    const std::string path = t / "ok.txt";
    zxtest::writeText(path, "a\n<Down*2>\n");
    plat::KeyScript ks;
    std::string error;
    ASSERT_EQ(plat::loadKeyScript(path, ks, error), plat::KeyScriptLoad::kLoaded) << error;
    EXPECT_EQ(describe(ks), "K97 K0,80 K0,80");

    // Standard input is not read here: it is played as it arrives (see scriptstream_test).
    ASSERT_EQ(plat::loadKeyScript("-", ks, error), plat::KeyScriptLoad::kLoaded) << error;
    // ks still held the tokens of the file above, so an empty description shows that loading
    // replaced them.
    EXPECT_EQ(describe(ks), "");
    EXPECT_EQ(ks.streamFd, STDIN_FILENO);
}

TEST(LoadKeyScript, ReportsUnreadableAndMalformedFiles) {
    zxtest::TempDir t;
    plat::KeyScript ks;
    std::string error;
    const std::string missing = t / "missing.txt";
    EXPECT_EQ(plat::loadKeyScript(missing, ks, error), plat::KeyScriptLoad::kFaulty);
    EXPECT_EQ(error, "cannot open key script " + missing);

    // A directory exists but cannot be played as a script, and it gets the same message as a
    // missing file.
    EXPECT_EQ(plat::loadKeyScript(t.path(), ks, error), plat::KeyScriptLoad::kFaulty);
    EXPECT_EQ(error, "cannot open key script " + t.path());

    const std::string bad = t / "bad.txt";
    zxtest::writeText(bad, "a\n\n<Entr>");
    EXPECT_EQ(plat::loadKeyScript(bad, ks, error), plat::KeyScriptLoad::kFaulty);
    EXPECT_EQ(error, "key script line 3: unknown key name <Entr>");

    const std::string big = t / "big.txt";
    // One byte over the limit. Each 'a' is a valid key, so size is the only reason to refuse it,
    // and the result is kTooLarge, which a caller can tell from a faulty script.
    zxtest::writeText(big, std::string(plat::kMaxKeyScriptFile + 1, 'a'));
    EXPECT_EQ(plat::loadKeyScript(big, ks, error), plat::KeyScriptLoad::kTooLarge);
    EXPECT_EQ(error, "key script " + big + " is larger than 1024 KiB");

    // A name with control bytes in it is shown with them escaped.
    EXPECT_EQ(plat::loadKeyScript(t / "a\x1b]0;x\x07", ks, error), plat::KeyScriptLoad::kFaulty);
    // The division binds tighter than the plus signs, so the path is joined first. The doubled
    // backslashes expect the escapes as visible text: byte 0x1b is shown as the four characters
    // \x1b.
    EXPECT_EQ(error, "cannot open key script " + t / "a\\x1b]0;x\\x07");
}

TEST(LoadKeyScript, WhatIsNoRegularFileIsPlayedAsItArrives) {
    plat::KeyScript ks;
    std::string error;
    // /dev/zero never reaches an end, so a loader that read it whole could not return. Success
    // with no tokens shows that only the descriptor was set up.
    ASSERT_EQ(plat::loadKeyScript("/dev/zero", ks, error), plat::KeyScriptLoad::kLoaded) << error;
    EXPECT_GE(ks.streamFd, 0);
    EXPECT_NE(ks.streamFd, STDIN_FILENO);
    EXPECT_TRUE(ks.tokens.empty());
    // Loading leaves the stream open for whoever plays the script. No console takes it over here,
    // so the test closes it.
    close(ks.streamFd);
}

}  // namespace
