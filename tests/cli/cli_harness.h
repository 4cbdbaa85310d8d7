// Runs the built programs as a user does, from a directory of the test's choosing, and
// collects their exit code, standard output and standard error.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "testutil.h"

namespace clitest {

struct ProgramRun {
    int code = -1;
    std::string out, err;
};

inline std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q.push_back(c);
    }
    return q + "'";
}

// Runs program (a path) with args in dir; standard input from /dev/null unless input given.
inline ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::string& dir, const std::string& input = "") {
    zxtest::TempDir scratch("clirun");
    std::string cmd = "cd " + shellQuote(dir) + " && " + shellQuote(program);
    for (const std::string& a : args) cmd += " " + shellQuote(a);
    if (input.empty()) {
        cmd += " < /dev/null";
    } else {
        zxtest::writeText(scratch / "in", input);
        cmd += " < " + shellQuote(scratch / "in");
    }
    cmd += " > " + shellQuote(scratch / "out") + " 2> " + shellQuote(scratch / "err");
    const int status = std::system(cmd.c_str());
    ProgramRun r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = zxtest::readText(scratch / "out");
    r.err = zxtest::readText(scratch / "err");
    return r;
}

inline const std::string& cliProgram() {
    static const std::string p = TEST_BUILD_DIR "/zeltorix-cli";
    return p;
}

inline ProgramRun runCli(const std::vector<std::string>& args, const std::string& dir,
                         const std::string& input = "") {
    return runProgram(cliProgram(), args, dir, input);
}

inline std::string dataFile(const std::string& name) { return TEST_BUILD_DIR "/data/" + name; }

}  // namespace clitest
