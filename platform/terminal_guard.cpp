// The guard in front of the terminal library: a parser of the control sequences of ECMA-48
// (as a VT500 parses them) that rebuilds each sequence within the library's limits. Text is
// passed on as whole, valid UTF-8 characters.
#include "platform/terminal_guard.h"

#include <algorithm>
#include <string_view>

#include "platform/latin1.h"

namespace plat {

namespace {

constexpr uint8_t kEsc = 0x1B, kBel = 0x07, kCan = 0x18, kSub = 0x1A, kDel = 0x7F;
const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD, for a byte that is no character

bool isControl(uint8_t c) { return c < 0x20; }

}  // namespace

TerminalGuard::TerminalGuard(int cols) : cols_(std::max(1, cols)) {}

void TerminalGuard::filter(const char* data, size_t size, std::string& out) {
    for (size_t i = 0; i < size; ++i) {
        const auto c = static_cast<uint8_t>(data[i]);
        switch (mode_) {
            case Mode::Ground: ground(c, out); break;
            case Mode::Escape: escape(c, out); break;
            case Mode::Csi: csi(c, out); break;
            case Mode::String: string(c, out); break;
            case Mode::StringEscape: stringEscape(c, out); break;
        }
    }
}

void TerminalGuard::flushBrokenCharacter(std::string& out) {
    if (pendingLeft_ == 0) return;
    pendingLeft_ = 0;
    pending_.clear();
    out += kReplacement;
    lastCharacter_ = kReplacement;
}

void TerminalGuard::ground(uint8_t c, std::string& out) {
    if (pendingLeft_ > 0) {
        if (c >= 0x80 && c <= 0xBF) {
            pending_.push_back(static_cast<char>(c));
            if (--pendingLeft_ > 0) return;
            uint32_t cp = 0;
            if (!decodeUtf8(reinterpret_cast<const uint8_t*>(pending_.data()), static_cast<int>(pending_.size()),
                            cp)) {
                out += kReplacement;
                lastCharacter_ = kReplacement;
            } else if (cp >= 0x80 && cp < 0xA0) {
                // A C1 control written as UTF-8: no character to show, and not a control
                // the library takes in UTF-8 mode.
            } else {
                out += pending_;
                lastCharacter_ = pending_;
            }
            pending_.clear();
            return;
        }
        flushBrokenCharacter(out);  // the byte that broke the character stands for itself
    }
    if (c == kEsc) {
        startEscape();
        return;
    }
    if (isControl(c)) {
        out.push_back(static_cast<char>(c));
        return;
    }
    if (c < kDel) {
        out.push_back(static_cast<char>(c));
        lastCharacter_.assign(1, static_cast<char>(c));
        return;
    }
    if (c == kDel) return;
    const int length = utf8SequenceLength(c);
    if (length < 2) {
        out += kReplacement;  // a stray continuation byte, or one that never starts a character
        lastCharacter_ = kReplacement;
        return;
    }
    pending_.assign(1, static_cast<char>(c));
    pendingLeft_ = length - 1;
}

void TerminalGuard::startEscape() {
    mode_ = Mode::Escape;
    intermediates_.clear();
    invalid_ = false;
}

bool TerminalGuard::outsideSequence(uint8_t c, std::string& out) {
    if (c == kCan || c == kSub) {  // the sequence is cancelled
        mode_ = Mode::Ground;
        return true;
    }
    if (c == kEsc) {  // and starts again
        startEscape();
        return true;
    }
    if (isControl(c)) {  // a control inside a sequence takes effect at once
        out.push_back(static_cast<char>(c));
        return true;
    }
    if (c == kDel) return true;  // ignored
    if (c >= 0x80) {             // no part of a sequence: it ends unfinished, the byte is text
        mode_ = Mode::Ground;
        ground(c, out);
        return true;
    }
    return false;
}

void TerminalGuard::escape(uint8_t c, std::string& out) {
    if (outsideSequence(c, out)) return;
    if (c < 0x30) {
        if (intermediates_.empty())
            intermediates_.push_back(static_cast<char>(c));
        else
            invalid_ = true;  // the library acts on none with more than one
        return;
    }
    if (intermediates_.empty()) {
        switch (c) {
            case '[':
                mode_ = Mode::Csi;
                leader_ = 0;
                parameterCount_ = 0;
                std::fill(std::begin(present_), std::end(present_), false);
                std::fill(std::begin(parameters_), std::end(parameters_), 0L);
                std::fill(std::begin(separators_), std::end(separators_), '\0');
                return;
            case ']': startString(StringKind::Osc); return;
            case 'P': startString(StringKind::Dcs); return;
            case 'X':
            case '^':
            case '_': startString(StringKind::Ignored); return;  // strings the library does not know
            default: break;
        }
    }
    mode_ = Mode::Ground;
    if (invalid_) return;
    // The library takes ESC, an intermediate and one of these as the start of a control
    // sequence or a string, which would then read what follows, text here, in another way.
    if (std::string_view("[]PX^_").find(static_cast<char>(c)) != std::string_view::npos) return;
    out.push_back(static_cast<char>(kEsc));
    out += intermediates_;
    out.push_back(static_cast<char>(c));
}

void TerminalGuard::csi(uint8_t c, std::string& out) {
    if (outsideSequence(c, out)) return;
    const bool started = parameterCount_ > 0 || !intermediates_.empty();
    if (c >= 0x3C && c <= 0x3F) {  // a private marker, only as the first byte
        if (started || leader_ != 0)
            invalid_ = true;
        else
            leader_ = static_cast<char>(c);
        return;
    }
    if ((c >= '0' && c <= '9') || c == ';' || c == ':') {
        if (!intermediates_.empty()) {
            invalid_ = true;
            return;
        }
        if (parameterCount_ == 0) parameterCount_ = 1;
        if (parameterCount_ > kMaxParameters) return;  // past the last one kept: cut off
        const int i = parameterCount_ - 1;
        if (c == ';' || c == ':') {
            separators_[i] = static_cast<char>(c);
            ++parameterCount_;
            return;
        }
        present_[i] = true;
        parameters_[i] = std::min(parameters_[i] * 10 + (c - '0'), kMaxParameterValue);
        return;
    }
    if (c < 0x30) {  // an intermediate byte
        if (intermediates_.empty())
            intermediates_.push_back(static_cast<char>(c));
        else
            invalid_ = true;  // the library acts on none with more than one
        return;
    }
    mode_ = Mode::Ground;
    finishCsi(c, out);
}

void TerminalGuard::finishCsi(uint8_t final, std::string& out) {
    if (invalid_) return;
    const int count = std::min(parameterCount_, kMaxParameters);
    if (final == 'b' && leader_ == 0 && intermediates_.empty()) {
        // REP, the last character again: typed out here, as the library loops for ever on
        // one of no width. Never more than a row of it.
        if (lastCharacter_.empty()) return;
        const long times = count > 0 && present_[0] ? std::max(1L, parameters_[0]) : 1L;
        for (long n = std::min<long>(times, cols_); n > 0; --n) out += lastCharacter_;
        return;
    }
    out.push_back(static_cast<char>(kEsc));
    out.push_back('[');
    if (leader_ != 0) out.push_back(leader_);
    for (int i = 0; i < count; ++i) {
        if (present_[i]) out += std::to_string(parameters_[i]);
        if (i + 1 < count) out.push_back(separators_[i]);
    }
    out += intermediates_;
    out.push_back(static_cast<char>(final));
}

void TerminalGuard::startString(StringKind kind) {
    mode_ = Mode::String;
    stringKind_ = kind;
    string_.clear();
    stringTooLong_ = false;
}

void TerminalGuard::string(uint8_t c, std::string& out) {
    if (c == kCan || c == kSub) {
        mode_ = Mode::Ground;
        return;
    }
    if (c == kEsc) {
        mode_ = Mode::StringEscape;
        return;
    }
    if (c == kBel) {
        if (stringKind_ == StringKind::Osc) finishString(out);
        return;
    }
    if (isControl(c) || c == kDel) return;
    if (string_.size() < kMaxString)
        string_.push_back(static_cast<char>(c));
    else
        stringTooLong_ = true;
}

void TerminalGuard::stringEscape(uint8_t c, std::string& out) {
    if (c == '\\') {
        finishString(out);
        return;
    }
    // Any other escape ends the string unfinished, and it is dropped.
    startEscape();
    escape(c, out);
}

void TerminalGuard::finishString(std::string& out) {
    mode_ = Mode::Ground;
    if (stringTooLong_ || stringKind_ == StringKind::Ignored) return;
    if (stringKind_ == StringKind::Dcs) {
        // The one device control string the library acts on is DECRQSS, the request for a
        // setting; it answers one it does not know with a faulty format (a crash), so only
        // those it knows pass.
        static const char* const kRequests[] = {"$qm", "$qr", "$qs", "$q q", "$q\"q"};
        if (std::find(std::begin(kRequests), std::end(kRequests), string_) == std::end(kRequests)) return;
        out += "\x1bP";
    } else {
        out += "\x1b]";
    }
    out += string_;
    out += "\x1b\\";
}

}  // namespace plat
