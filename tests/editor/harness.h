// Runs the editor in the test process on the headless platform with a key script.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/app/app.h"
#include "editor/core/editor.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "platform/graphics.h"
#include "platform/headless/headless_console.h"
#include "platform/keyscript.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/snapshot.h"
#include "platform/textscreen.h"
#include "testutil.h"

namespace zxtest {

struct HeadlessRun {
    plat::Screen screen;
    plat::Graphics gfx{screen};
    plat::TextScreen text{screen};
    std::unique_ptr<plat::HeadlessConsole> console;
    std::unique_ptr<plat::Printer> printer;
    std::unique_ptr<zx::Editor> ed;
    std::vector<std::string> args;

    // script: the key-script text; args: the editor's positional parameters; pointerFollows:
    // as --pointer=follow (with a mouse).
    explicit HeadlessRun(const std::string& script, std::vector<std::string> arguments = {}, bool mouse = false,
                         const std::string& printerDest = "/dev/null", bool pointerFollows = false)
        : args(std::move(arguments)) {
        plat::KeyScript ks;
        std::string error;
        if (!plat::parseKeyScript(script, ks, error)) throw std::runtime_error(error);
        console = std::make_unique<plat::HeadlessConsole>(screen, std::move(ks), mouse, "", pointerFollows);
        printer = std::make_unique<plat::Printer>(printerDest);
        ed = std::make_unique<zx::Editor>(zx::Platform{screen, *console, gfx, text, *printer});
        ed->programDataDir = TEST_BUILD_DIR "/data";
    }

    // Runs start-up, then setup (to prepare the Drawing, say), then the main loop, until the
    // script is used up (exit code 2) or the editor ends. A start-up that fails fails the test:
    // none of the checks that follow would mean anything.
    int run(const std::function<void(zx::Editor&)>& setup = {}) {
        try {
            const int rc = zx::startUp(*ed, args);
            if (rc != 0) {
                ADD_FAILURE() << "start-up failed with exit code " << rc;
                return rc;
            }
            if (setup) setup(*ed);
            return zx::mainLoop(*ed);
        } catch (const plat::ScriptEnded&) {
            return 2;
        }
    }

    // Start-up alone, for the tests of its failures: its exit code, or 2 for a used-up script.
    int startUpOnly() {
        try {
            return zx::startUp(*ed, args);
        } catch (const plat::ScriptEnded&) {
            return 2;
        }
    }

    std::string status() const { return plat::readStatusLine(screen); }
    uint8_t pixel(int x, int y) const { return screen.fb.at(x, y); }
    // The pixel at a world point of the current window.
    uint8_t worldPixel(int x, int y) const {
        return pixel(zx::worldToScreenX(*ed, x), zx::worldToScreenY(*ed, y));
    }
};

// RDRAW as the main loop runs it: the StatusLine is tidied from column 21 afterwards.
inline void redrawAsMainLoop(zx::Editor& ed) {
    zx::rdraw(ed);
    ed.gfx.moveTo(0, zx::statusY(ed));
    zx::clearStatusFrom(ed, 21);
}

// A fresh file for <status FILE> tokens, which append a line each time; named after the
// running test and the process, so that tests run side by side never share one.
inline std::string statusFile(const std::string& name) {
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string test = std::string(t->test_suite_name()) + "_" + t->name();
    for (char& c : test)
        if (c == '/') c = '_';  // parameterised tests
    const std::string path = ::testing::TempDir() + "status_" + test + "_" + std::to_string(getpid()) + "_" +
                             name + ".txt";
    std::remove(path.c_str());
    return path;
}

// The StatusLine text that <status FILE> tokens wrote, without the last line end.
inline std::string readStatusFile(const std::string& path) {
    std::string s = readText(path);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

}  // namespace zxtest
