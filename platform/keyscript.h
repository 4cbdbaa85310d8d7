// The key-script format of scripted runs: keys, groups typed ahead, mouse actions, and
// pictures or texts of the screen taken at the next wait for a key.
#pragma once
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
    enum Kind { kKeys, kMouseMove, kLeftClick, kRightClick, kShot, kText, kStatus };
    Kind kind = kKeys;
    std::vector<KeyRun> keys;  // kKeys: typed at one wait: one key (1 or 2 codes) or a { } group
    long waits = 1;            // kKeys: played at this many waits in a row (<Name*N>)
    int dx = 0, dy = 0;        // kMouseMove
    std::string file;          // kShot, kText, kStatus

    long keyCount() const;  // codes typed at one wait
};

struct KeyScript {
    std::vector<ScriptToken> tokens;
};

// Parses a script. On error returns false with a message naming the line and the token.
bool parseKeyScript(const std::string& text, KeyScript& out, std::string& error);

// Plays a script for a backend (headless or window): called each time the program blocks
// for input, it first takes the pending <shot>, <text> and <status> outputs of the Screen as
// it is now, then hands out the next key or mouse token. When nothing is left it writes the
// final screenshot (if one was asked for) and throws ScriptEnded. A token with waits N is
// handed out N times in a row.
class ScriptPlayer {
public:
    ScriptPlayer(Screen& screen, KeyScript script, std::string screenshotAtEnd);
    const ScriptToken& next();
    bool usedUp() const;

private:
    Screen& screen_;
    KeyScript script_;
    size_t next_ = 0;
    long played_ = 0;  // waits of token next_ already played
    std::string screenshotAtEnd_;
};

}  // namespace plat
