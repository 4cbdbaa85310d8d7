// The key-script parser, and the keys of every script it accepts played through the headless
// console. An accepted script takes memory in proportion to its text, however many keys its
// repetitions type; written back in canonical form it parses to the same tokens; played, it
// types exactly the keys it says, each key at its own wait and each group at one, up to a
// <close>, which ends the run there.
#include <string>
#include <vector>

#include "fuzz/fuzz_common.h"
#include "platform/console.h"
#include "platform/headless/headless_console.h"
#include "platform/keyscript.h"
#include "platform/screen.h"

namespace {

using plat::KeyRun;
using plat::ScriptToken;
using zxfuzz::expect;

// The names that type two codes, or that may be repeated.
struct Name {
    const char* name;
    std::vector<uint8_t> codes;
};
const Name kNames[] = {
    {"Enter", {13}},   {"Esc", {27}},     {"Bksp", {8}},     {"Tab", {9}},       {"Space", {32}},
    {"Up", {0, 72}},   {"Down", {0, 80}}, {"Left", {0, 75}}, {"Right", {0, 77}}, {"PgUp", {0, 73}},
    {"PgDn", {0, 81}}, {"Home", {0, 71}}, {"End", {0, 79}},  {"Ins", {0, 82}},   {"Del", {0, 83}},
    {"F1", {0, 59}},   {"F2", {0, 60}},   {"F3", {0, 61}},   {"F4", {0, 62}},    {"F5", {0, 63}},
    {"F6", {0, 64}},   {"F7", {0, 65}},   {"F8", {0, 66}},   {"F9", {0, 67}},    {"F10", {0, 68}},
    {"Lt", {'<'}},     {"LBrace", {'{'}}, {"RBrace", {'}'}},
};

std::string named(const std::vector<uint8_t>& codes, long times) {
    for (const Name& n : kNames)
        if (n.codes == codes) return "<" + std::string(n.name) + "*" + std::to_string(times) + ">";
    zxfuzz::fail("a repeated key that no name types");
}

// The script in canonical form: every key token as a group of codes and named repetitions.
std::string canonical(const plat::KeyScript& ks) {
    std::string out;
    for (const ScriptToken& t : ks.tokens) {
        switch (t.kind) {
            case ScriptToken::kKeys:
                if (t.waits > 1) {
                    expect(t.keys.size() == 1 && t.keys[0].times == 1, "a repeated token of several runs");
                    out += named(t.keys[0].codes, t.waits);
                    break;
                }
                out += "{";
                for (const KeyRun& r : t.keys) {
                    if (r.times > 1) {
                        out += named(r.codes, r.times);
                    } else {
                        for (uint8_t c : r.codes) out += "<Code " + std::to_string(c) + ">";
                    }
                }
                out += "}";
                break;
            case ScriptToken::kMouseMove:
                out += "<mouse " + std::to_string(t.dx) + " " + std::to_string(t.dy) + ">";
                break;
            case ScriptToken::kLeftClick: out += "<lclick>"; break;
            case ScriptToken::kRightClick: out += "<rclick>"; break;
            case ScriptToken::kPointer:
                out += "<pointer " + std::to_string(t.dx) + " " + std::to_string(t.dy) + ">";
                break;
            case ScriptToken::kClose: out += "<close>"; break;
            case ScriptToken::kShot: out += "<shot " + t.file + ">"; break;
            case ScriptToken::kText: out += "<text " + t.file + ">"; break;
            case ScriptToken::kStatus: out += "<status " + t.file + ">"; break;
        }
        out += "\n";
    }
    return out;
}

bool sameTokens(const plat::KeyScript& a, const plat::KeyScript& b) {
    if (a.tokens.size() != b.tokens.size()) return false;
    for (size_t i = 0; i < a.tokens.size(); ++i) {
        const ScriptToken &x = a.tokens[i], &y = b.tokens[i];
        if (x.kind != y.kind || x.waits != y.waits || x.dx != y.dx || x.dy != y.dy || x.file != y.file ||
            x.keys.size() != y.keys.size())
            return false;
        for (size_t k = 0; k < x.keys.size(); ++k)
            if (x.keys[k].codes != y.keys[k].codes || x.keys[k].times != y.keys[k].times) return false;
    }
    return true;
}

constexpr long kMaxPlayed = 200000;  // keys played per input, so that each run stays short

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    plat::KeyScript ks;
    ks.tokens.resize(1);
    std::string error;
    if (!plat::parseKeyScript(text, ks, error)) {
        expect(error.rfind("key script line ", 0) == 0, "error message: " + error);
        const long line = std::stol(error.substr(16));
        long lines = 1;
        for (char c : text) lines += c == '\n';
        expect(line >= 1 && line <= lines, "error line: " + error);
        expect(ks.tokens.size() == 1, "a refused script changed the caller's");
        return 0;
    }

    // Memory in proportion to the text; every run and repetition as the parser makes them.
    expect(ks.tokens.size() <= size, "more tokens than characters");
    size_t stored = 0;
    long played = 0;
    bool outputs = false;
    for (const ScriptToken& t : ks.tokens) {
        expect(t.waits >= 1 && t.waits <= 10000, "waits of a token");
        if (t.kind != ScriptToken::kKeys) {
            outputs = outputs || t.kind == ScriptToken::kShot || t.kind == ScriptToken::kText ||
                      t.kind == ScriptToken::kStatus;
            expect(t.keys.empty() && t.waits == 1, "keys on a token that is not a key");
            continue;
        }
        expect(!t.keys.empty(), "a key token without keys");
        for (const KeyRun& r : t.keys) {
            expect(!r.codes.empty() && r.times >= 1 && r.times <= 10000, "a run");
            stored += r.codes.size();
        }
        played += t.keyCount() * t.waits;
    }
    expect(stored <= size, "more codes stored than characters");

    plat::KeyScript again;
    const std::string form = canonical(ks);
    expect(plat::parseKeyScript(form, again, error), "the canonical form was refused: " + error);
    expect(sameTokens(ks, again), "the canonical form parses otherwise");

    // Outputs would write files that the script names: those scripts are not played.
    if (outputs || played > kMaxPlayed) return 0;
    plat::Screen screen;
    plat::HeadlessConsole console(screen, ks, true);
    for (const ScriptToken& t : ks.tokens) {
        if (t.kind == ScriptToken::kClose) {
            // The window closed: the wait after the keys before it ends the run, and nothing
            // after it is played.
            bool quit = false;
            try {
                console.readKey();
            } catch (const plat::QuitRequested&) {
                quit = true;
            }
            expect(quit, "a key played beyond <close>");
            return 0;
        }
        if (t.kind != ScriptToken::kKeys) continue;
        for (long w = 0; w < t.waits; ++w) {
            expect(!console.keyWaiting(), "a key waiting before its wait");
            long left = t.keyCount();
            for (const KeyRun& r : t.keys)
                for (long k = 0; k < r.times; ++k)
                    for (uint8_t c : r.codes) {
                        expect(console.readKey() == c, "a key played otherwise");
                        expect(console.keyWaiting() == (--left > 0), "keys of one wait not typed together");
                    }
        }
    }
    bool ended = false;
    try {
        console.readKey();
    } catch (const plat::ScriptEnded&) {
        ended = true;
    }
    expect(ended, "keys played beyond the script");
    return 0;
}
