// What stands between a program's output and the terminal library: the output is parsed as
// a terminal parses it, and only what the library handles safely is passed on. The library
// (libvterm 0.1.4) writes past its tables on a control sequence with more than 16
// parameters, overflows its stack on a long string, and loops for ever when asked to repeat
// a character of no width; none of these reach it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

class TerminalGuard {
public:
    // The most parameters (and sub-parameters) of one control sequence passed on: the rest
    // are cut off.
    static constexpr int kMaxParameters = 16;
    // A parameter's value is cut to this: more than any screen's rows, columns or modes.
    static constexpr long kMaxParameterValue = 9999;
    // A string (a window title, a device control request) longer than this is dropped.
    static constexpr size_t kMaxString = 256;

    // cols: the screen's width, which bounds a repetition of a character, as the library
    // bounds it by the end of the row.
    explicit TerminalGuard(int cols);

    // Appends to `out` what of `data` may be passed on. A sequence or character that `data`
    // leaves incomplete is held back and completed by the next call, so output cut anywhere
    // into pieces gives the same bytes as in one piece.
    void filter(const char* data, size_t size, std::string& out);

private:
    enum class Mode { Ground, Escape, Csi, String, StringEscape };
    enum class StringKind { Osc, Dcs, Ignored };

    void ground(uint8_t c, std::string& out);
    // The bytes an escape or control sequence does not hold, dealt with as a terminal does;
    // false for the sequence's own bytes.
    bool outsideSequence(uint8_t c, std::string& out);
    void escape(uint8_t c, std::string& out);
    void csi(uint8_t c, std::string& out);
    void string(uint8_t c, std::string& out);
    void stringEscape(uint8_t c, std::string& out);
    void finishCsi(uint8_t final, std::string& out);
    void finishString(std::string& out);
    void flushBrokenCharacter(std::string& out);
    void startString(StringKind kind);
    void startEscape();

    int cols_;
    Mode mode_ = Mode::Ground;

    // An incomplete UTF-8 character of the text, and the last complete one shown (repeated
    // by REP).
    std::string pending_;
    int pendingLeft_ = 0;
    std::string lastCharacter_;

    // An escape or control sequence being read.
    std::string intermediates_;
    char leader_ = 0;
    bool invalid_ = false;
    int parameterCount_ = 0;  // parameters read so far (one more than the separators)
    long parameters_[kMaxParameters] = {};
    bool present_[kMaxParameters] = {};
    char separators_[kMaxParameters] = {};  // the separator after each parameter

    // A string being read.
    StringKind stringKind_ = StringKind::Ignored;
    std::string string_;
    bool stringTooLong_ = false;
};

}  // namespace plat
