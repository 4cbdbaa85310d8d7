// Runs TAVRIN in-process on a plot file in a scratch directory, with keys from a script and
// the printer bytes going to a file, and reads the printer stream back.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless/headless_console.h"
#include "platform/keyscript.h"
#include "platform/printed_page.h"
#include "platform/printed_preview.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/textscreen.h"
#include "plotprint/printer_port.h"
#include "plotprint/tavrin.h"
#include "testutil.h"

namespace tavtest {

// Plot file text from lines, each ended with CR LF.
inline std::string plotText(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

inline std::string textRow(const plat::Screen& screen, int row) {
    std::string line;
    for (int col = 1; col <= plat::kTextCols; ++col) line += screen.text.at(col, row);
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

// A headless console that remembers the text screen each time the program reads a key or
// shows its progress, and can act when the program looks for a waiting key.
class WatchingConsole : public plat::HeadlessConsole {
public:
    WatchingConsole(plat::Screen& screen, plat::KeyScript script)
        : HeadlessConsole(screen, std::move(script)), screen_(screen) {}

    uint8_t readKey() override {
        keyScreens.push_back(rows());
        return HeadlessConsole::readKey();
    }
    bool keyWaiting() override {
        ++keyWaitingCalls;
        if (onKeyWaiting) onKeyWaiting(keyWaitingCalls);
        return HeadlessConsole::keyWaiting();
    }
    void refresh() override { progress.push_back(textRow(screen_, 5)); }
    void present() override {
        presented.push_back(textRow(screen_, 5));
        if (onPresent) onPresent();
    }

    uint64_t generation() const { return screen_.generation; }
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (int r = 1; r <= plat::kTextRows; ++r) out.push_back(textRow(screen_, r));
        return out;
    }

    std::vector<std::vector<std::string>> keyScreens;  // the screen at every key read
    std::vector<std::string> progress;                 // row 5 at every progress update
    std::vector<std::string> presented;                // row 5 each time it must be shown now
    std::function<void(int)> onKeyWaiting;
    std::function<void()> onPresent;
    int keyWaitingCalls = 0;

private:
    plat::Screen& screen_;
};

struct RunSetup {
    std::string plot;  // contents of DRAWING.PLT, unless no file
    bool withFile = true;
    std::string keys = "x";  // the key script
    std::optional<std::string> argument = "drawing";
    std::string destination;  // empty: out.prn in the scratch directory
    bool preview = false;
    // The file's contents last changed an hour ago, so that its stamp is trusted.
    bool settled = false;
    size_t storeLimit = tav::kStoredLinesMax;  // pen-down lines the store may hold
    std::function<void(WatchingConsole&, const zxtest::TempDir&)> prepare;
};

// Sets a file's time of last change of contents an hour back.
inline void settle(const std::string& path) {
    std::filesystem::last_write_time(path,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
}

struct RunResult {
    int code = -1;
    std::vector<uint8_t> bytes;  // what reached the printer destination
    std::vector<std::vector<std::string>> keyScreens;
    std::vector<std::string> progress;
    std::vector<std::string> finalScreen;
    int passes = 0;
    int passesFromStore = 0;
    int maxRow = 0, maxColumn = 0;
    std::string failure;
    // The preview picture of the printed bytes: its black pixels (row, column) and rows.
    struct Page {
        std::set<std::pair<int, int>> dots;
        int rows = 0;
    } page;
};

inline RunResult runTavrinOn(const RunSetup& setup) {
    zxtest::TempDir dir("tavrin");
    if (setup.withFile) zxtest::writeText(dir / "DRAWING.PLT", setup.plot);
    if (setup.withFile && setup.settled) settle(dir / "DRAWING.PLT");
    // "$DIR" in the keys stands for the scratch directory, so a typed name can reach it.
    std::string keys = setup.keys;
    for (size_t at; (at = keys.find("$DIR")) != std::string::npos;) keys.replace(at, 4, dir.path());
    plat::KeyScript script;
    std::string error;
    if (!plat::parseKeyScript(keys, script, error)) throw std::runtime_error(error);

    plat::Screen screen;
    WatchingConsole console(screen, script);
    plat::TextScreen text(screen);
    const std::string dest = setup.destination.empty() ? dir / "out.prn" : setup.destination;
    RunResult result;
    plat::PrintReader preview(plat::PrinterModel::k24Pin);
    {
        plat::Printer printer(dest);
        tav::PrinterPort port{&printer, setup.preview ? &preview : nullptr};
        tav::TavrinRun run(text, console, port);
        run.argument = setup.argument;
        run.store.limit = setup.storeLimit;
        if (run.argument && !run.argument->empty()) *run.argument = dir / *run.argument;
        if (setup.prepare) setup.prepare(console, dir);
        result.code = tav::runTavrin(run);
        result.passes = run.passCount;
        result.passesFromStore = run.passesFromStore;
        result.maxRow = run.maxRow;
        result.maxColumn = run.maxColumn;
        result.failure = run.failure;
    }
    if (setup.destination.empty()) result.bytes = zxtest::readBytes(dir / "out.prn");
    if (setup.preview) {
        std::vector<uint32_t> pixels;
        int width = 0;
        plat::renderPrintPreview(preview, pixels, width, result.page.rows);
        for (size_t i = 0; i < pixels.size(); ++i)
            if (pixels[i] == 0)
                result.page.dots.insert({static_cast<int>(i) / width, static_cast<int>(i) % width});
    }
    result.keyScreens = console.keyScreens;
    result.progress = console.progress;
    result.finalScreen = console.rows();
    return result;
}

// The printer stream cut into its commands; bit images keep their bytes.
struct PrinterCommand {
    enum Kind { kReset, kImage, kFeed, kOther } kind;
    int columns = 0;
    std::vector<uint8_t> data;
    bool operator==(const PrinterCommand& o) const { return kind == o.kind && columns == o.columns; }
};

inline std::vector<PrinterCommand> splitCommands(const std::vector<uint8_t>& b) {
    std::vector<PrinterCommand> out;
    size_t i = 0;
    while (i < b.size()) {
        if (b[i] == 0x1B && i + 1 < b.size() && b[i + 1] == 0x40) {
            out.push_back({PrinterCommand::kReset, 0, {}});
            i += 2;
        } else if (b[i] == 0x1B && i + 4 < b.size() && b[i + 1] == 0x2A && b[i + 2] == 39) {
            const int n = b[i + 3] + 256 * b[i + 4];
            const size_t end = std::min(b.size(), i + 5 + 3 * static_cast<size_t>(n));
            out.push_back({PrinterCommand::kImage, n, std::vector<uint8_t>(b.begin() + i + 5, b.begin() + end)});
            i = end;
        } else if (i + 3 < b.size() && b[i] == 0x1B && b[i + 1] == 0x4A && b[i + 2] == 24 && b[i + 3] == 0x0D) {
            out.push_back({PrinterCommand::kFeed, 0, {}});
            i += 4;
        } else {
            out.push_back({PrinterCommand::kOther, b[i], {}});
            ++i;
        }
    }
    return out;
}

inline int countKind(const std::vector<PrinterCommand>& cmds, PrinterCommand::Kind kind) {
    int n = 0;
    for (const auto& c : cmds) n += c.kind == kind ? 1 : 0;
    return n;
}

}  // namespace tavtest
