// Key scripts: the parser, and the player that hands the tokens to a backend one wait at a time.
#include "platform/keyscript.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/ascii.h"
#include "platform/console.h"
#include "platform/keycodes.h"
#include "platform/printable_name.h"
#include "platform/snapshot.h"
#include "platform/termination.h"

namespace plat {

namespace {

constexpr int kMaxRepeat = 10000;  // a bound on <Name*N>, so a typo cannot ask for billions

struct NamedKey {
    const char* name;
    std::vector<uint8_t> codes;
};

// Names are lower case because angle() lowers the word before looking it up. The last three
// entries give characters that would otherwise open or close a token.
const std::vector<NamedKey>& namedKeys() {
    static const std::vector<NamedKey> keys = {
        {"enter", {kEnter}},    {"esc", {kEsc}},      {"bksp", {kBackspace}}, {"tab", {kTab}},
        {"space", {kSpace}},    {"up", {0, kUp}},     {"down", {0, kDown}},   {"left", {0, kLeft}},
        {"right", {0, kRight}}, {"pgup", {0, kPgUp}}, {"pgdn", {0, kPgDn}},   {"home", {0, kHome}},
        {"end", {0, kEnd}},     {"ins", {0, kIns}},   {"del", {0, kDel}},     {"f1", {0, kF1}},
        {"f2", {0, kF2}},       {"f3", {0, kF3}},     {"f4", {0, kF4}},       {"f5", {0, kF5}},
        {"f6", {0, kF6}},       {"f7", {0, kF7}},     {"f8", {0, kF8}},       {"f9", {0, kF9}},
        {"f10", {0, kF10}},     {"lt", {'<'}},        {"lbrace", {'{'}},      {"rbrace", {'}'}},
    };
    return keys;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The blank-separated words of a <...> token's inside.
std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isBlank(s[i])) ++i;
        size_t start = i;
        while (i < s.size() && !isBlank(s[i])) ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// A decimal integer, optionally signed, with every character used.
bool parseInt(const std::string& s, bool allowSign, long& value) {
    size_t i = 0;
    bool negative = false;
    // A sign with nothing after it fails at the next test, because i has then reached the end.
    if (allowSign && i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    // Nine digits at most keep the value within a 32-bit long, and within an int where callers
    // narrow it. Leading zeros count as digits.
    if (i == s.size() || s.size() - i > 9) return false;
    long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    value = negative ? -v : v;
    return true;
}

// Reads the text once from left to right, with pos_ at the next unread character, and stops at the
// first error. Tokens found before the error stay in out_, which is why parseKeyScript() gives it
// a local script.
class Parser {
public:
    Parser(const std::string& text, KeyScript& out, std::string& error, int firstLine)
        : text_(text), out_(out), error_(error), line_(firstLine) {}

    bool run() {
        out_.tokens.clear();
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            // Tested before isBlank(), which accepts a line end too, as the line count would
            // otherwise stand still.
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (isBlank(c)) {
                ++pos_;
            } else if (c == '<') {
                if (!angle()) return false;
            } else if (c == '{') {
                if (inGroup_) return fail("nested { inside { }");
                inGroup_ = true;
                // Kept for the unclosed-group message, which should name the line of the brace and
                // not the last line of the text.
                groupLine_ = line_;
                group_.clear();
                ++pos_;
            } else if (c == '}') {
                if (!inGroup_) return fail("} without {");
                inGroup_ = false;
                // An empty group makes no token, so it does not use up a wait.
                if (!group_.empty()) {
                    ScriptToken t;
                    t.keys = std::move(group_);
                    out_.tokens.push_back(std::move(t));
                }
                group_.clear();
                ++pos_;
            } else if (c > ' ' && c < 127) {
                addKeys({static_cast<uint8_t>(c)}, 1);
                ++pos_;
            } else {
                char buf[48];
                // Control characters and bytes from 127 up end here. The cast shows a byte as 0 to
                // 255 even where char is signed.
                std::snprintf(buf, sizeof buf, "unexpected character code %d", static_cast<unsigned char>(c));
                return fail(buf);
            }
        }
        if (inGroup_) {
            line_ = groupLine_;
            return fail("unclosed {");
        }
        return true;
    }

private:
    bool fail(const std::string& what) {
        error_ = "key script line " + std::to_string(line_) + ": " + what;
        return false;
    }

    // One key, repeated: outside a group one token played at that many waits, inside one a
    // run typed that many times. Keys typed once join the group's last run when it too is
    // typed once.
    void addKeys(const std::vector<uint8_t>& codes, long repeat) {
        // For example, {ab<up*3>c} becomes three runs: a and b once, the two codes of up three
        // times, and c once. All of them are typed at a single wait.
        if (inGroup_) {
            if (repeat == 1 && !group_.empty() && group_.back().times == 1)
                group_.back().codes.insert(group_.back().codes.end(), codes.begin(), codes.end());
            else
                group_.push_back(KeyRun{codes, repeat});
        } else {
            ScriptToken t;
            t.keys.push_back(KeyRun{codes, 1});
            // The repeat goes into waits and not into the run's times, so <up*3> gives the program
            // one key press at each of three waits.
            t.waits = repeat;
            out_.tokens.push_back(std::move(t));
        }
    }

    bool addOther(ScriptToken t, const std::string& whole) {
        if (inGroup_) return fail("only keys may stand inside { }: " + whole);
        out_.tokens.push_back(std::move(t));
        return true;
    }

    // A <...> token starting at pos_.
    bool angle() {
        // The search stops at a line end too, so a forgotten > is reported on its own line and
        // does not swallow the lines after it.
        const size_t close = text_.find_first_of(">\n", pos_ + 1);
        if (close == std::string::npos || text_[close] == '\n') {
            const size_t end = close == std::string::npos ? text_.size() : close;
            return fail("unclosed < in " + text_.substr(pos_, std::min<size_t>(end - pos_, 40)));
        }
        const std::string whole = text_.substr(pos_, close + 1 - pos_);
        const std::string inside = text_.substr(pos_ + 1, close - pos_ - 1);
        // Moved past the > before the contents are checked, so the successful returns below need
        // not advance it. A token holds no line end, so line_ stays right.
        pos_ = close + 1;

        std::vector<std::string> w = words(inside);
        if (w.empty()) return fail("empty key name " + whole);
        // Only the first word is lowered; a file name in the second keeps its case.
        const std::string name = asciiLower(w[0]);

        if (name == "code") {
            long code = 0;
            // Signs are refused, so with the test below the code lies in 0 to 255 and fits the
            // cast.
            if (w.size() != 2 || !parseInt(w[1], false, code)) return fail("bad number in " + whole);
            if (code > 255) return fail("key code above 255 in " + whole);
            addKeys({static_cast<uint8_t>(code)}, 1);
            return true;
        }
        if (name == "mouse" || name == "pointer") {
            long dx = 0, dy = 0;
            // A mouse token is a movement and may be negative; a pointer token is a pixel
            // position, where a sign is an error.
            const bool signs = name == "mouse";
            if (w.size() != 3 || !parseInt(w[1], signs, dx) || !parseInt(w[2], signs, dy))
                return fail("bad number in " + whole);
            ScriptToken t;
            t.kind = signs ? ScriptToken::kMouseMove : ScriptToken::kPointer;
            t.dx = static_cast<int>(dx);
            t.dy = static_cast<int>(dy);
            return addOther(std::move(t), whole);
        }
        if (name == "lclick" || name == "rclick" || name == "close") {
            if (w.size() != 1) return fail("unexpected text in " + whole);
            ScriptToken t;
            t.kind = name == "lclick"   ? ScriptToken::kLeftClick
                     : name == "rclick" ? ScriptToken::kRightClick
                                        : ScriptToken::kClose;
            return addOther(std::move(t), whole);
        }
        if (name == "shot" || name == "text" || name == "status") {
            // The words were split at blanks, so a file name that contains one is refused here.
            if (w.size() != 2) return fail("one file name expected in " + whole);
            ScriptToken t;
            t.kind = name == "shot"   ? ScriptToken::kShot
                     : name == "text" ? ScriptToken::kText
                                      : ScriptToken::kStatus;
            t.file = w[1];
            return addOther(std::move(t), whole);
        }

        // A named key, perhaps with *N.
        if (w.size() != 1) return fail("unexpected text in " + whole);
        std::string keyName = name;
        long repeat = 1;
        // For up*3 the part after the star gives repeat 3 and the name is cut to up. With nothing
        // after the star, parseInt() fails on the empty string.
        const size_t star = keyName.find('*');
        if (star != std::string::npos) {
            if (!parseInt(keyName.substr(star + 1), false, repeat) || repeat < 1 || repeat > kMaxRepeat)
                return fail("bad number in " + whole);
            keyName.resize(star);
        }
        for (const NamedKey& k : namedKeys()) {
            if (keyName == k.name) {
                addKeys(k.codes, repeat);
                return true;
            }
        }
        return fail("unknown key name " + whole);
    }

    const std::string& text_;
    KeyScript& out_;
    std::string& error_;
    size_t pos_ = 0;
    int line_;
    bool inGroup_ = false;
    int groupLine_ = 0;
    // The runs of the group being read; collected only while inGroup_ is true and moved into one
    // token at the closing brace.
    std::vector<KeyRun> group_;
};

bool isOutput(const ScriptToken& t) {
    return t.kind == ScriptToken::kShot || t.kind == ScriptToken::kText || t.kind == ScriptToken::kStatus;
}

// Shared by all players in the process and never set back, so one lost output marks the whole run.
bool outputFailed = false;

void reportFailedOutput(const std::string& file) {
    outputFailed = true;
    std::fprintf(stderr, "key script: cannot write %s\n", printableName(file).c_str());
}

// Outputs do not end the run, but a lost one is reported and fails the run at its end.
void takeOutput(const Screen& screen, const ScriptToken& t) {
    bool ok = true;
    if (t.kind == ScriptToken::kShot) {
        ok = writeScreenPng(screen, t.file);
    } else if (t.kind == ScriptToken::kText) {
        const std::string text = textScreenDump(screen);
        ok = writeToPath(t.file, text.data(), text.size(), false);
    } else {
        const std::string line = readStatusLine(screen) + "\n";
        ok = writeToPath(t.file, line.data(), line.size(), true);
    }
    if (!ok) reportFailedOutput(t.file);
}

}  // namespace

long ScriptToken::keyCount() const {
    // Leaves waits out: {ab<up*3>} counts 2 + 2 * 3 = 8, while <up*3> outside a group counts 2.
    long n = 0;
    for (const KeyRun& r : keys) n += static_cast<long>(r.codes.size()) * r.times;
    return n;
}

bool parseKeyScript(const std::string& text, KeyScript& out, std::string& error, int firstLine) {
    // Parsed into a local so that out is untouched when the script is faulty.
    KeyScript parsed;
    if (!Parser(text, parsed, error, firstLine).run()) return false;
    out = std::move(parsed);
    return true;
}

// Must agree with Parser on where tokens end, or a stream would be cut inside one. For a<up>{b the
// result is 5: the open group and all after it wait for more text.
size_t wholeTokensLength(const std::string& text) {
    size_t whole = 0;
    bool angle = false, group = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (angle) {
            // A line end closes a <...> too: the parser reports it, whatever follows.
            if (c == '>' || c == '\n') angle = false;
            // A <...> closed inside a group does not move the mark, since the group itself is
            // still open.
            if (!angle && !group) whole = i + 1;
        } else if (c == '<') {
            angle = true;
        } else if (c == '{' && !group) {
            group = true;
        } else if (c == '}' && group) {
            group = false;
            whole = i + 1;
        } else if (!group) {
            // A stray } outside a group lands here and counts as whole, so the parser gets to see
            // it and report it.
            whole = i + 1;
        }
    }
    return whole;
}

bool scriptOutputFailed() { return outputFailed; }

ScriptPlayer::ScriptPlayer(Screen& screen, KeyScript script, std::string screenshotAtEnd)
    : screen_(screen), script_(std::move(script)), screenshotAtEnd_(std::move(screenshotAtEnd)) {}

void ScriptPlayer::takeOutputs() {
    const std::vector<ScriptToken>& tokens = script_.tokens;
    while (next_ < tokens.size() && isOutput(tokens[next_])) takeOutput(screen_, tokens[next_++]);
}

// Outputs are taken before a token is looked for, so they show the screen as the program left it
// when it began to wait. A stream read may add no token or only outputs, hence the loop. The
// reference points into script_.tokens and holds until a later next() or ready() parses more of
// the stream.
const ScriptToken& ScriptPlayer::next() {
    for (;;) {
        // Checked first on each pass, so a termination request wins over tokens still left to
        // play.
        throwIfTerminationRequested();
        takeOutputs();
        if (haveToken()) break;
        if (script_.streamFd < 0) {
            if (!screenshotAtEnd_.empty() && !writeScreenPng(screen_, screenshotAtEnd_))
                reportFailedOutput(screenshotAtEnd_);
            throw ScriptEnded();
        }
        readStream(-1);
    }
    const ScriptToken& t = script_.tokens[next_];
    // With waits 3, played_ goes to 1 and 2 while next_ stays, and the third call resets it and
    // moves on. With waits 1 the first call moves on at once.
    if (++played_ >= t.waits) {
        played_ = 0;
        ++next_;
    }
    return t;
}

bool ScriptPlayer::ready(int timeoutMs) {
    throwIfTerminationRequested();
    takeOutputs();
    // A script at its end counts as ready: next() will not block then, but throws ScriptEnded.
    if (haveToken() || script_.streamFd < 0) return true;
    readStream(timeoutMs);
    // What was just read may begin with outputs, and these do not make next() ready, so they are
    // taken before the answer is worked out.
    takeOutputs();
    return haveToken() || script_.streamFd < 0;
}

void ScriptPlayer::readStream(int timeoutMs) {
    // The second descriptor lets a termination request wake a poll that has no timeout. When it is
    // negative, only the stream is polled.
    pollfd fds[2] = {{script_.streamFd, POLLIN, 0}, {terminationWakeFd(), POLLIN, 0}};
    const int r = ::poll(fds, fds[1].fd >= 0 ? 2 : 1, timeoutMs);
    throwIfTerminationRequested();
    // A timeout or an interrupted poll is not the end of the stream; next() loops and ready()
    // reports what it has.
    if (r == 0 || (r < 0 && errno == EINTR)) return;
    char buf[4096];
    const ssize_t n = r < 0 ? -1 : ::read(script_.streamFd, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n > 0) {
        pending_.append(buf, static_cast<size_t>(n));
        parsePending(false);
        // What is held is one token still open: past any real token's length, it is no
        // token (an endless stream without its '>' or '}' would fill the memory).
        if (pending_.size() > kMaxOpenToken) {
            script_.streamFd = -1;
            throw ScriptFailed("key script line " + std::to_string(pendingLine_) + ": a token longer than " +
                               std::to_string(kMaxOpenToken / 1024) + " KiB");
        }
        return;
    }
    // The end of the stream (or a read error, which ends it as well): whatever is left must
    // be whole now.
    parsePending(true);
    script_.streamFd = -1;
}

// With final false only the whole tokens are taken: after a<u the a is parsed and <u is held, and
// when p> arrives the two make <up>. With final true all the text goes to the parser, which
// reports a token left open as an error.
void ScriptPlayer::parsePending(bool final) {
    const size_t whole = final ? pending_.size() : wholeTokensLength(pending_);
    if (whole == 0) return;
    const std::string piece = pending_.substr(0, whole);
    pending_.erase(0, whole);
    KeyScript parsed;
    std::string error;
    if (!parseKeyScript(piece, parsed, error, pendingLine_)) {
        // Cleared before the throw, so a later call finds the script ended and does not read on
        // after the fault.
        script_.streamFd = -1;
        throw ScriptFailed(error);
    }
    // Added only after parsing, because the parser needs the number of the piece's own first line.
    // Errors in later pieces then count on from there.
    pendingLine_ += static_cast<int>(std::count(piece.begin(), piece.end(), '\n'));
    // Tokens already handed out are dropped, so a long stream does not pile up.
    script_.tokens.erase(script_.tokens.begin(), script_.tokens.begin() + static_cast<std::ptrdiff_t>(next_));
    // The erase has shifted the remaining tokens to the front, so the index must start again at 0.
    next_ = 0;
    for (ScriptToken& t : parsed.tokens) script_.tokens.push_back(std::move(t));
}

// Outputs still to be taken do not count as unplayed, so this can be true before the last of them
// is written. While the stream is open it is false, even with no token at hand.
bool ScriptPlayer::usedUp() const {
    return script_.streamFd < 0 &&
           std::none_of(script_.tokens.begin() + static_cast<std::ptrdiff_t>(next_), script_.tokens.end(),
                        [](const ScriptToken& t) { return !isOutput(t); });
}

}  // namespace plat
