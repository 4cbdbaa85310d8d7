// The key-script format of scripted runs: keys, groups typed ahead, mouse actions, and
// pictures or texts of the screen taken at the next wait for a key.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace plat {

// Codes typed `times` times over. Repetitions stay a count until they are typed, so a script
// takes memory for what it says, not for the keys it expands to.
struct KeyRun {
    std::vector<uint8_t> codes;
    long times = 1;
};

struct ScriptToken {
    // kClose: the window's close button, the run ends as when a window is closed.
    // kPointer: the pointer moved to a framebuffer pixel (with --pointer=follow).
    enum Kind { kKeys, kMouseMove, kLeftClick, kRightClick, kPointer, kClose, kShot, kText, kStatus };
    Kind kind = kKeys;
    std::vector<KeyRun> keys;  // kKeys: typed at one wait: one key (1 or 2 codes) or a { } group
    long waits = 1;            // kKeys: played at this many waits in a row (<Name*N>)
    int dx = 0, dy = 0;        // kMouseMove: the movement; kPointer: the pixel
    std::string file;          // kShot, kText, kStatus

    long keyCount() const;  // codes typed at one wait
};

struct KeyScript {
    std::vector<ScriptToken> tokens;
    // When not -1, the script goes on with what this descriptor (standard input) delivers,
    // parsed and played as it arrives, so a program driven through a pipe acts on each key
    // when it comes; its end is the script's end.
    int streamFd = -1;
};

// Parses a script. On error returns false with a message naming the line and the token;
// firstLine is the number of the text's first line.
bool parseKeyScript(const std::string& text, KeyScript& out, std::string& error, int firstLine = 1);

// The length of the longest start of text that holds only whole tokens: no <...> or { }
// left open. What follows may be completed by text still to come.
size_t wholeTokensLength(const std::string& text);

// Plays a script for a backend (headless or window): called each time the program blocks
// for input, it first takes the pending <shot>, <text> and <status> outputs of the Screen as
// it is now, then hands out the next key or mouse token. When nothing is left it writes the
// final screenshot (if one was asked for) and throws ScriptEnded. A token with waits N is
// handed out N times in a row. A script read as it arrives is waited for; a faulty piece of
// it throws ScriptFailed. A termination signal ends every wait with QuitRequested.
// Whether a <shot>, <text> or <status> output, or the final screenshot, could not be
// written in this run: the programs then end with exit code 1.
bool scriptOutputFailed();

class ScriptPlayer {
public:
    // The longest token (a { } group, say) of a script read as it arrives.
    static constexpr size_t kMaxOpenToken = size_t{1} << 20;

    ScriptPlayer(Screen& screen, KeyScript script, std::string screenshotAtEnd);
    const ScriptToken& next();
    // Whether next() can go on without waiting for the stream; waits up to timeoutMs (-1: as
    // long as it takes) for more of it. Takes the pending outputs, as next() does.
    bool ready(int timeoutMs);
    bool usedUp() const;

private:
    void takeOutputs();
    bool haveToken() const { return next_ < script_.tokens.size(); }
    void readStream(int timeoutMs);  // at most one read; parses what is whole
    void parsePending(bool final);

    Screen& screen_;
    KeyScript script_;
    size_t next_ = 0;
    long played_ = 0;  // waits of token next_ already played
    std::string screenshotAtEnd_;
    std::string pending_;  // read from the stream, not yet whole tokens
    int pendingLine_ = 1;  // the line number where pending_ starts
};

}  // namespace plat
