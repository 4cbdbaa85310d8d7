// A browser's key events as DOS keyboard codes.
#include "platform/web/web_keys.h"

#include <array>
#include <utility>

#include "platform/keycodes.h"
#include "platform/latin1.h"

namespace plat {

namespace {

struct NamedKey {
    const char* name;
    uint8_t code;      // the key's own code, or 0 for an extended key
    uint8_t scanCode;  // of an extended key, after the 0
};

constexpr std::array<NamedKey, 25> kNamedKeys{{
    {"Enter", kEnter, 0},    {"Escape", kEsc, 0},     {"Esc", kEsc, 0},        {"Backspace", kBackspace, 0},
    {"ArrowUp", 0, kUp},     {"ArrowDown", 0, kDown}, {"ArrowLeft", 0, kLeft}, {"ArrowRight", 0, kRight},
    {"PageUp", 0, kPgUp},    {"PageDown", 0, kPgDn},  {"Home", 0, kHome},      {"End", 0, kEnd},
    {"Insert", 0, kIns},     {"Delete", 0, kDel},     {"F1", 0, kF1},          {"F2", 0, kF2},
    {"F3", 0, kF3},          {"F4", 0, kF4},          {"F5", 0, kF5},          {"F6", 0, kF6},
    {"F7", 0, kF7},          {"F8", 0, kF8},          {"F9", 0, kF9},          {"F10", 0, kF10},
    {"Spacebar", kSpace, 0},
}};

// The one character a key value names, as its Latin-1 code; false for a name ("Shift") or
// a character outside Latin-1.
bool singleCharacter(const std::string& key, uint8_t& code) {
    if (key.empty()) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(key.data());
    const int n = utf8SequenceLength(bytes[0]);
    if (n == 0 || static_cast<size_t>(n) != key.size()) return false;
    uint32_t point = 0;
    return decodeUtf8(bytes, n, point) && latin1Code(point, code);
}

}  // namespace

std::vector<uint8_t> webKeyCodes(const std::string& key, WebModifiers mods) {
    if (key == "Tab") {
        if (mods.shift) return {0, kShiftTab};
        return {kTab};
    }
    for (const NamedKey& k : kNamedKeys) {
        if (key != k.name) continue;
        if (k.code != 0) return {k.code};
        return {0, k.scanCode};
    }
    uint8_t code = 0;
    if (!singleCharacter(key, code)) return {};
    // Ctrl with a letter, but not AltGr (reported as Ctrl and Alt together), which types text.
    if (mods.ctrl && !mods.alt) {
        if (code >= 'a' && code <= 'z') return {static_cast<uint8_t>(code - 'a' + 1)};
        if (code >= 'A' && code <= 'Z') return {static_cast<uint8_t>(code - 'A' + 1)};
        return {};
    }
    return {code};
}

}  // namespace plat
