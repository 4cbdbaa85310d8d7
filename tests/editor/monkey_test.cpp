// The monkey: a seeded run of random keys and mouse events through the whole editor on the
// headless platform, its main loop and every command of the menu, with a shell that does
// nothing. At every wait for input it checks what must always hold: the Drawing's counts
// within the limits, its label textStart values rising from 1 with the sentinel inside the
// pool, every stored value as the commands store it, and every drawing file written since
// the last wait loading back to the very Drawing in memory.
//
// make test runs one seed; make monkey SEEDS=N runs seeds 1 to N (ZX_MONKEY_SEEDS), each of
// ZX_MONKEY_WAITS waits (30,000 by default). A failure names the seed and the wait, and lists
// the last inputs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "drawing_invariants.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "editor/files/picimage.h"
#include "harness.h"
#include "menu.h"
#include "platform/input_state.h"
#include "platform/keycodes.h"
#include "platform/keyscript.h"
#include "platform/snapshot.h"

namespace {

using zxtest::HeadlessRun;

// Every key the editor knows: the named keys of key scripts and every printable character
// but the three that would make a file name reach outside the current directory: slash and
// backslash separate directories, and a leading drive letter with its colon means the root.
struct KeyChoice {
    const char* name;
    std::vector<uint8_t> codes;
};
const std::vector<KeyChoice>& namedKeys() {
    using namespace plat::keys;
    static const std::vector<KeyChoice> keys = {
        {"Enter", {kEnter}},    {"Esc", {kEsc}},      {"Bksp", {kBackspace}}, {"Tab", {kTab}},
        {"Space", {kSpace}},    {"Up", {0, kUp}},     {"Down", {0, kDown}},   {"Left", {0, kLeft}},
        {"Right", {0, kRight}}, {"PgUp", {0, kPgUp}}, {"PgDn", {0, kPgDn}},   {"Home", {0, kHome}},
        {"End", {0, kEnd}},     {"Ins", {0, kIns}},   {"Del", {0, kDel}},     {"F1", {0, kF1}},
        {"F2", {0, kF2}},       {"F3", {0, kF3}},     {"F4", {0, kF4}},       {"F5", {0, kF5}},
        {"F6", {0, kF6}},       {"F7", {0, kF7}},     {"F8", {0, kF8}},       {"F9", {0, kF9}},
        {"F10", {0, kF10}},
    };
    return keys;
}

bool allowedCharacter(int c) { return c > 32 && c < 127 && c != '/' && c != '\\' && c != ':'; }

// One input as a key-script token would give it, with its key-script text for the log.
struct Input {
    plat::ScriptToken token;
    std::string text;
};

// Random inputs, and every few hundred a tour stop: Esc a few times, then the highlight is
// steered to the next item of the menu in turn and Enter runs it (SAVE also gets D and a name),
// so that every command comes up whatever the dice say.
class MonkeyInputs {
public:
    MonkeyInputs(unsigned seed, std::function<int()> menuRow) : rng_(seed), menuRow_(std::move(menuRow)) {}

    Input next() {
        if (!queued_.empty()) {
            Input in = queued_.front();
            queued_.pop_front();
            return in;
        }
        if (steps_ > 0) return steer();
        if (--untilTour_ <= 0) {
            untilTour_ = uniform(250, 450);
            target_ = target_ % zx::kMenuItems + 1;
            steps_ = 30;
            for (int i = 0; i < 3; ++i) queued_.push_back(keyOf(pickNamed({"Esc"})));
            return next();
        }
        const int roll = uniform(0, 99);
        if (roll < 28) return keyOf(pickNamed({"Up", "Down"}));
        if (roll < 40) return keyOf(pickNamed({"Enter"}));
        if (roll < 48) return keyOf(pickNamed({"Esc"}));
        if (roll < 60) return keyOf(pickNamed({"Left", "Right", "Up", "Down"}));
        if (roll < 74) return character();
        if (roll < 82)
            return keyOf(namedKeys()[static_cast<size_t>(uniform(0, static_cast<int>(namedKeys().size()) - 1))]);
        if (roll < 85) return code();
        if (roll < 95) return mouse();
        return group();
    }

private:
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    // An item's number in the tour, 1 at the top.
    static int item(const char* name) { return zxtest::menuRow(name) + 1; }

    // The shorter way round the menu to the tour's item, then Enter; a command still running
    // takes the keys, and after 30 of them the stop is given up.
    Input steer() {
        const int row = menuRow_() + 1;
        if (row == target_ || --steps_ == 0) {
            steps_ = 0;
            // SAVE, LOAD and MERGE get a name from a small set, so that files saved earlier
            // are loaded and merged.
            if (target_ == item("Save") || target_ == item("Load") || target_ == item("Merge")) {
                std::string keys = target_ == item("Save") ? "D" : "";
                keys += static_cast<char>('A' + uniform(0, 3));
                keys += static_cast<char>('0' + uniform(0, 4));
                for (char c : keys) queued_.push_back(characterInput(c));
                queued_.push_back(keyOf(pickNamed({"Enter"})));
            }
            return keyOf(pickNamed({"Enter"}));
        }
        const int down = (target_ - row + zx::kMenuItems) % zx::kMenuItems;
        return keyOf(pickNamed({down <= zx::kMenuItems / 2 ? "Down" : "Up"}));
    }

    static Input characterInput(int c) {
        Input in;
        in.token.keys.push_back(plat::KeyRun{{static_cast<uint8_t>(c)}, 1});
        in.text = c == '<'   ? "<Lt>"
                  : c == '{' ? "<LBrace>"
                  : c == '}' ? "<RBrace>"
                             : std::string(1, static_cast<char>(c));
        return in;
    }

    const KeyChoice& pickNamed(std::initializer_list<const char*> names) {
        std::vector<const KeyChoice*> from;
        for (const char* n : names)
            for (const KeyChoice& k : namedKeys())
                if (std::string(k.name) == n) from.push_back(&k);
        return *from[static_cast<size_t>(uniform(0, static_cast<int>(from.size()) - 1))];
    }

    static Input keyOf(const KeyChoice& k) {
        Input in;
        in.token.keys.push_back(plat::KeyRun{k.codes, 1});
        in.text = std::string("<") + k.name + ">";
        return in;
    }

    Input character() {
        // Digits and the letters of the commands' choices come up more often.
        static const std::string common = "0123456789EeSsDdOoWwYyNnRrUuLlAB";
        int c = 0;
        if (uniform(0, 1) == 0) {
            c = static_cast<unsigned char>(
                common[static_cast<size_t>(uniform(0, static_cast<int>(common.size()) - 1))]);
        } else {
            do c = uniform(33, 126);
            while (!allowedCharacter(c));
        }
        return characterInput(c);
    }

    // A code no name types: control codes and the upper half.
    Input code() {
        int c = 0;
        do c = uniform(1, 255);
        while (allowedCharacter(c) || c == '/' || c == '\\' || c == ':');
        Input in;
        in.token.keys.push_back(plat::KeyRun{{static_cast<uint8_t>(c)}, 1});
        in.text = "<Code " + std::to_string(c) + ">";
        return in;
    }

    Input mouse() {
        Input in;
        const int what = uniform(0, 9);
        if (what < 6) {
            in.token.kind = plat::ScriptToken::kMouseMove;
            in.token.dx = uniform(-60, 60);
            in.token.dy = uniform(-30, 30);
            in.text = "<mouse " + std::to_string(in.token.dx) + " " + std::to_string(in.token.dy) + ">";
        } else if (what < 8) {
            in.token.kind = plat::ScriptToken::kLeftClick;
            in.text = "<lclick>";
        } else {
            in.token.kind = plat::ScriptToken::kRightClick;
            in.text = "<rclick>";
        }
        return in;
    }

    // Keys typed ahead, all at once.
    Input group() {
        Input in;
        in.text = "{";
        for (int n = uniform(2, 6); n > 0; --n) {
            Input k = uniform(0, 2) == 0 ? character()
                                         : keyOf(pickNamed({"Up", "Down", "Left", "Right", "Enter", "Esc"}));
            in.token.keys.push_back(k.token.keys[0]);
            in.text += k.text;
        }
        in.text += "}";
        return in;
    }

    std::mt19937 rng_;
    std::function<int()> menuRow_;
    std::deque<Input> queued_;
    int untilTour_ = 100;
    int target_ = 0;  // the tour's item, 1..kMenuItems
    int steps_ = 0;   // steering keys left for it
};

// The editor's console in the monkey run: a mouse is present, and whenever the editor waits
// with nothing to read, the checks run and the next input is made up.
class MonkeyConsole : public plat::Console {
public:
    // check runs before each input is made up and returns a fault, if any; made is told the
    // input's key-script text.
    MonkeyConsole(unsigned seed, long inputs, std::function<int()> menuRow, std::function<std::string()> check,
                  std::function<void(const std::string&)> made)
        : inputs_(seed, std::move(menuRow)),
          waitsLeft_(inputs),
          check_(std::move(check)),
          made_(std::move(made)) {}

    bool openDisplay(std::string& /*error*/) override { return true; }
    bool keyWaiting() override { return !input_.keys.empty(); }
    uint8_t readKey() override {
        while (input_.keys.empty()) waitForInput();
        return input_.keys.take();
    }
    void waitForInput() override {
        const std::string fault = check_();
        if (!fault.empty()) {
            failure = fault;
            throw plat::ScriptEnded();
        }
        if (waitsLeft_-- <= 0) throw plat::ScriptEnded();
        Input in = inputs_.next();
        input_.apply(in.token, true);
        recent.push_back(in.text);
        if (recent.size() > 60) recent.pop_front();
        ++waits;
        made_(in.text);
    }
    bool mouseReset() override { return true; }
    void mousePosition(int& x, int& y, int& buttons) override {
        x = input_.mouseX;
        y = input_.mouseY;
        buttons = 0;
    }
    void mouseSetPosition(int x, int y) override {
        input_.mouseX = x;
        input_.mouseY = y;
    }
    int mouseReleases(plat::MouseButton button) override { return input_.takeReleases(button); }
    void delay(int /*ms*/) override {}
    void refresh() override {}

    long waits = 0;
    std::deque<std::string> recent;  // the last inputs, in key-script form
    std::string failure;

private:
    MonkeyInputs inputs_;
    long waitsLeft_;
    std::function<std::string()> check_;
    std::function<void(const std::string&)> made_;
    plat::InputState input_;
};

// Drawing files in the current directory and when each was last written.
using FileStamps = std::map<std::string, std::pair<long long, long long>>;  // name: (mtime ns, inode)

FileStamps drawingFiles() {
    FileStamps out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(".", ec)) {
        const std::string name = e.path().filename().string();
        if (!zx::hasPicExtension(name)) continue;
        struct stat st {};
        if (stat(name.c_str(), &st) != 0) continue;
        out[name] = {static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
                     static_cast<long long>(st.st_ino)};
    }
    return out;
}

// A drawing as the commands make them, a few items short of every limit.
zx::Drawing nearlyFull() {
    zx::Drawing d;
    for (int i = 0; i < 99; ++i)
        d.appendLine(static_cast<int16_t>(10 * i), static_cast<int16_t>(900 - 3 * i),
                     static_cast<int16_t>(10 * i + 5), static_cast<int16_t>(i % 3 == 0 ? 900 - 3 * i : 100 + i));
    for (int i = 0; i < 49; ++i)
        d.appendSymbol(static_cast<int16_t>(20 * i), static_cast<int16_t>(300 + i),
                       static_cast<int16_t>(1 + i % 20), static_cast<int16_t>(i % 4),
                       static_cast<int16_t>(1 + 2 * i));
    for (int i = 0; i < 47; ++i)
        d.appendLabel(static_cast<int16_t>(20 * i), static_cast<int16_t>(600 + 5 * i),
                      static_cast<int16_t>(1 + i % 5), std::string(1 + i % 11, static_cast<char>('A' + i % 26)));
    return d;
}

long envNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (v == nullptr || *v == '\0') return fallback;
    const long n = std::strtol(v, nullptr, 10);
    return n > 0 ? n : fallback;
}

struct MonkeyResult {
    std::string failure;  // empty when every check held
    long waits = 0;
    long restarts = 0;
    long saves = 0;
    std::set<int> commandsRun;  // menu items entered from the main loop, 1..kMenuItems
    int mostLines = 0, mostSymbols = 0, mostLabels = 0;
    double seconds = 0;
};

MonkeyResult runMonkey(unsigned seed, long waits) {
    zxtest::TempCwd cwd("zxmonkey");
    // The font and library lie in the current directory, so that a command writing to the
    // library writes this copy and nothing of the build tree.
    for (const char* f : {"linechar.fon", "electron.sym"})
        std::filesystem::copy_file(std::string(TEST_BUILD_DIR "/data/") + f, f);
    const zxtest::EnvVar comspec("COMSPEC", "/bin/true");
    const zxtest::EnvVar shell("SHELL", "/bin/true");

    MonkeyResult result;
    HeadlessRun r("");
    FileStamps files = drawingFiles();
    std::unique_ptr<MonkeyConsole> console;
    bool checking = false;  // from the end of start-up on
    bool atMenu = false;    // the main loop was waiting at the last check

    auto check = [&]() -> std::string {
        if (!checking) return {};
        const zx::Editor& ed = *r.ed;
        std::string fault = zxtest::valuesFault(ed.drawing);
        if (!fault.empty()) return "the Drawing: " + fault;
        result.mostLines = std::max<int>(result.mostLines, ed.drawing.lineCount());
        result.mostSymbols = std::max<int>(result.mostSymbols, ed.drawing.symbolCount());
        result.mostLabels = std::max<int>(result.mostLabels, ed.drawing.labelCount());
        const FileStamps now = drawingFiles();
        for (const auto& [name, stamp] : now) {
            auto old = files.find(name);
            if (old != files.end() && old->second == stamp) continue;
            ++result.saves;
            zx::Drawing loaded;
            if (zx::readPicFile(name, loaded) != zx::PicResult::kOk)
                return "the saved " + name + " does not load";
            if (loaded.image != ed.drawing.image) return "the saved " + name + " is not the Drawing in memory";
        }
        files = now;
        // The main loop waits with no more than the read-out and "Command:" on the StatusLine.
        const std::string status = plat::readStatusLine(r.screen);
        atMenu = status.size() <= 19 && status.find("Command:") == 11;
        return {};
    };
    // Enter (or the left button) in the main loop runs the highlighted item.
    auto made = [&](const std::string& input) {
        if (checking && atMenu && (input == "<Enter>" || input == "<lclick>"))
            result.commandsRun.insert(r.ed->settings.menuRow + 1);
    };
    console = std::make_unique<MonkeyConsole>(
        seed, waits, [&] { return r.ed->settings.menuRow; }, check, made);

    // The shell's greeting goes to standard output; keep it off the test's.
    std::ostringstream sink;
    std::streambuf* out = std::cout.rdbuf(sink.rdbuf());
    const auto start = std::chrono::steady_clock::now();
    // Every <E>xit of the DOS item ends a run of the editor; the next starts on another driver.
    const char* const drivers[] = {"0", "3", "1", "7", "9", "10", "2", "4"};
    for (int rc = 0; rc == 0; ++result.restarts) {
        r.ed = std::make_unique<zx::Editor>(zx::Platform{r.screen, *console, r.gfx, r.text, *r.printer});
        r.ed->programDataDir = TEST_BUILD_DIR "/data";
        r.args = {"linechar", "electron", "15", "1", drivers[(seed + result.restarts) % 8]};
        checking = false;
        rc = r.run([&](zx::Editor& ed) {
            // Every other start-up begins near the limits, so that the commands meet them.
            if ((seed + result.restarts) % 2 == 1) {
                ed.drawing = nearlyFull();
                zx::rdraw(ed);
            }
            checking = true;
        });
        if (rc == 1) result.failure = "the editor did not start";
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout.rdbuf(out);

    result.waits = console->waits;
    if (!console->failure.empty()) {
        std::string last;
        for (const std::string& s : console->recent) last += s + " ";
        result.failure = "seed " + std::to_string(seed) + ", wait " + std::to_string(console->waits) + ": " +
                         console->failure + "\n  the last inputs: " + last;
    }
    return result;
}

TEST(Monkey, RandomKeysAndMouseKeepTheDrawingSound) {
    const long seeds = envNumber("ZX_MONKEY_SEEDS", 1);
    const long waits = envNumber("ZX_MONKEY_WAITS", 30000);
    for (long seed = 1; seed <= seeds; ++seed) {
        const MonkeyResult m = runMonkey(static_cast<unsigned>(seed), waits);
        ASSERT_TRUE(m.failure.empty()) << m.failure;
        EXPECT_EQ(m.waits, waits) << "seed " << seed;
        std::printf(
            "monkey seed %ld: %ld inputs in %.2f s (%.0f a second), %ld start-ups, %ld files saved, "
            "%zu of %d menu items run, at most %d lines, %d symbols, %d labels\n",
            seed, m.waits, m.seconds, static_cast<double>(m.waits) / m.seconds, m.restarts, m.saves,
            m.commandsRun.size(), zx::kMenuItems, m.mostLines, m.mostSymbols, m.mostLabels);
        // The run reaches every item of the menu and saves drawings, or its checks check little.
        EXPECT_EQ(m.commandsRun.size(), static_cast<size_t>(zx::kMenuItems)) << "seed " << seed;
        EXPECT_GT(m.saves, 0) << "seed " << seed;
    }
}

}  // namespace
