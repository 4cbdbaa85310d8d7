// SDL key events as DOS keyboard codes.
#include "platform/sdl/sdl_keys.h"

namespace plat {

namespace {

// Scan codes of the extended keys.
constexpr uint8_t kScanUp = 72, kScanDown = 80, kScanLeft = 75, kScanRight = 77;
constexpr uint8_t kScanPgUp = 73, kScanPgDn = 81, kScanHome = 71, kScanEnd = 79;
constexpr uint8_t kScanIns = 82, kScanDel = 83, kScanF1 = 59, kScanShiftTab = 15;

// The leading 0 marks a key without a character, so Up comes back as {0, 72} while Esc is the
// single byte 27.
std::vector<uint8_t> extended(uint8_t scan) { return {0, scan}; }

}  // namespace

// The tests run in order and the first match wins: keypad by key position, named keys, F1 to F10,
// then Ctrl with a letter. Ctrl-C gives 'c' - 'a' + 1 = 3; Ctrl-H, Ctrl-I and Ctrl-M give 8, 9 and
// 13, the same bytes as Backspace, Tab and Enter.
std::vector<uint8_t> keyDownCodes(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod) {
    const bool numLock = (mod & KMOD_NUM) != 0;
    // With NumLock on, the keypad digits and period match no later case and end at the empty
    // result, leaving them to text input.
    if (!numLock) {
        switch (scancode) {
            case SDL_SCANCODE_KP_8: return extended(kScanUp);
            case SDL_SCANCODE_KP_2: return extended(kScanDown);
            case SDL_SCANCODE_KP_4: return extended(kScanLeft);
            case SDL_SCANCODE_KP_6: return extended(kScanRight);
            case SDL_SCANCODE_KP_9: return extended(kScanPgUp);
            case SDL_SCANCODE_KP_3: return extended(kScanPgDn);
            case SDL_SCANCODE_KP_7: return extended(kScanHome);
            case SDL_SCANCODE_KP_1: return extended(kScanEnd);
            case SDL_SCANCODE_KP_0: return extended(kScanIns);
            case SDL_SCANCODE_KP_PERIOD: return extended(kScanDel);
            default: break;
        }
    }
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER: return {13};
        case SDLK_ESCAPE: return {27};
        case SDLK_BACKSPACE: return {8};
        case SDLK_TAB:
            if (mod & KMOD_SHIFT) return extended(kScanShiftTab);
            return {9};
        case SDLK_UP: return extended(kScanUp);
        case SDLK_DOWN: return extended(kScanDown);
        case SDLK_LEFT: return extended(kScanLeft);
        case SDLK_RIGHT: return extended(kScanRight);
        case SDLK_PAGEUP: return extended(kScanPgUp);
        case SDLK_PAGEDOWN: return extended(kScanPgDn);
        case SDLK_HOME: return extended(kScanHome);
        case SDLK_END: return extended(kScanEnd);
        case SDLK_INSERT: return extended(kScanIns);
        case SDLK_DELETE: return extended(kScanDel);
        default: break;
    }
    // SDL numbers F1 to F10 consecutively, as the scan codes are, so the offset carries over: F10
    // gives 59 + 9 = 68. F11 and F12 fall outside the range and give nothing.
    if (sym >= SDLK_F1 && sym <= SDLK_F10)
        return extended(static_cast<uint8_t>(kScanF1 + (sym - SDLK_F1)));
    // Ctrl with a letter, but not AltGr (Ctrl+Alt on some layouts), which types text.
    if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT) && sym >= SDLK_a && sym <= SDLK_z)
        return {static_cast<uint8_t>(sym - SDLK_a + 1)};
    return {};
}

}  // namespace plat
