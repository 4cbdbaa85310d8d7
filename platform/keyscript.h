// The key-script format of scripted runs: keys, groups typed ahead, mouse actions, and
// pictures or texts of the screen taken at the next wait for a key.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace plat {

struct ScriptToken {
    enum Kind { kKeys, kMouseMove, kLeftClick, kRightClick, kShot, kText, kStatus };
    Kind kind = kKeys;
    std::vector<uint8_t> keys;  // kKeys: one key (1 or 2 codes) or a { } group
    int dx = 0, dy = 0;         // kMouseMove
    std::string file;           // kShot, kText, kStatus
};

struct KeyScript {
    std::vector<ScriptToken> tokens;
};

// Parses a script. On error returns false with a message naming the line and the token.
bool parseKeyScript(const std::string& text, KeyScript& out, std::string& error);

// Plays a script for a backend (headless or window): called each time the program blocks
// for input, it first takes the pending <shot>, <text> and <status> outputs of the Screen as
// it is now, then hands out the next key or mouse token. When nothing is left it writes the
// final screenshot (if one was asked for) and throws ScriptEnded.
class ScriptPlayer {
public:
    ScriptPlayer(Screen& screen, KeyScript script, std::string screenshotAtEnd);
    const ScriptToken& next();
    bool usedUp() const;

private:
    Screen& screen_;
    KeyScript script_;
    size_t next_ = 0;
    std::string screenshotAtEnd_;
};

}  // namespace plat
