// The page's key events as DOS keyboard codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keycodes.h"
#include "platform/web/web_keys.h"

namespace {

using plat::WebModifiers;
using Codes = std::vector<uint8_t>;

TEST(WebKeys, EventsGiveTheDosCodes) {
    const WebModifiers none{}, shift{false, false, true}, ctrl{true, false, false}, altGr{true, true, false};
    struct Case {
        const char* key;
        WebModifiers mods;
        Codes codes;
    };
    const Case cases[] = {
        {"a", none, {'a'}},
        {"A", shift, {'A'}},
        {"7", none, {'7'}},
        {" ", none, {32}},
        {"<", none, {'<'}},
        {"\xC3\xA9", none, {0xE9}},  // é typed: its Latin-1 code
        {"Enter", none, {13}},
        {"Escape", none, {27}},
        {"Backspace", none, {8}},
        {"Tab", none, {9}},
        {"Tab", shift, {0, plat::kShiftTab}},
        {"ArrowUp", none, {0, plat::kUp}},
        {"ArrowDown", shift, {0, plat::kDown}},
        {"ArrowLeft", none, {0, plat::kLeft}},
        {"ArrowRight", none, {0, plat::kRight}},
        {"PageUp", none, {0, plat::kPgUp}},
        {"PageDown", none, {0, plat::kPgDn}},
        {"Home", none, {0, plat::kHome}},
        {"End", none, {0, plat::kEnd}},
        {"Insert", none, {0, plat::kIns}},
        {"Delete", none, {0, plat::kDel}},
        {"F1", none, {0, plat::kF1}},
        {"F4", none, {0, plat::kF4}},
        {"F10", none, {0, plat::kF10}},
        {"c", ctrl, {3}},
        {"Z", ctrl, {26}},
        {"@", altGr, {'@'}},  // AltGr types its character
        // Keys that type nothing the editor reads: the browser keeps them.
        {"1", ctrl, {}},
        {"F11", none, {}},
        {"F12", none, {}},
        {"Shift", shift, {}},
        {"Control", ctrl, {}},
        {"Dead", none, {}},
        {"Unidentified", none, {}},
        {"\xE2\x82\xAC", none, {}},  // the euro sign has no Latin-1 code
        {"ab", none, {}},
        {"", none, {}},
        {"\xC3", none, {}},  // a cut UTF-8 sequence
    };
    for (const Case& c : cases) EXPECT_EQ(plat::webKeyCodes(c.key, c.mods), c.codes) << "key " << c.key;
}

}  // namespace
