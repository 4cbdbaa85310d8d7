// SDL key events as DOS keyboard codes.
#include "platform/sdl/sdl_keys.h"

#include "platform/keycodes.h"

namespace plat {

namespace {

// The 0 goes first because the console queues the bytes in this order and readKey hands them out
// one at a time.
std::vector<uint8_t> extended(uint8_t scan) { return {0, scan}; }

}  // namespace

// Tries the keypad by physical key first, then the rest by key symbol. A key answered here must be
// one that types no text, or SDL's text event would queue it a second time.
std::vector<uint8_t> keyDownCodes(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod) {
    const bool numLock = (mod & KMOD_NUM) != 0;
    // With NumLock on, the keypad digits match nothing below either and come out empty, so they
    // arrive as text.
    if (!numLock) {
        switch (scancode) {
            case SDL_SCANCODE_KP_8: return extended(kUp);
            case SDL_SCANCODE_KP_2: return extended(kDown);
            case SDL_SCANCODE_KP_4: return extended(kLeft);
            case SDL_SCANCODE_KP_6: return extended(kRight);
            case SDL_SCANCODE_KP_9: return extended(kPgUp);
            case SDL_SCANCODE_KP_3: return extended(kPgDn);
            case SDL_SCANCODE_KP_7: return extended(kHome);
            case SDL_SCANCODE_KP_1: return extended(kEnd);
            case SDL_SCANCODE_KP_0: return extended(kIns);
            case SDL_SCANCODE_KP_PERIOD: return extended(kDel);
            default: break;
        }
    }
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER: return {kEnter};
        case SDLK_ESCAPE: return {kEsc};
        case SDLK_BACKSPACE: return {kBackspace};
        case SDLK_TAB:
            if (mod & KMOD_SHIFT) return extended(kShiftTab);
            return {kTab};
        case SDLK_UP: return extended(kUp);
        case SDLK_DOWN: return extended(kDown);
        case SDLK_LEFT: return extended(kLeft);
        case SDLK_RIGHT: return extended(kRight);
        case SDLK_PAGEUP: return extended(kPgUp);
        case SDLK_PAGEDOWN: return extended(kPgDn);
        case SDLK_HOME: return extended(kHome);
        case SDLK_END: return extended(kEnd);
        case SDLK_INSERT: return extended(kIns);
        case SDLK_DELETE: return extended(kDel);
        default: break;
    }
    // Relies on both runs being consecutive: F3 gives kF1 + 2. F11 and F12 fall through to the
    // empty result.
    if (sym >= SDLK_F1 && sym <= SDLK_F10) return extended(static_cast<uint8_t>(kF1 + (sym - SDLK_F1)));
    // Ctrl with a letter, but not AltGr (Ctrl+Alt on some layouts), which types text.
    // Ctrl-Shift-Z, the other usual key for redo, gives Ctrl-Y's code.
    if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT) && sym >= SDLK_a && sym <= SDLK_z) {
        // Must come before the general case, which would give 26 for z; here 24 + 1 makes 25.
        if (sym == SDLK_z && (mod & KMOD_SHIFT)) return {static_cast<uint8_t>(SDLK_y - SDLK_a + 1)};
        // Shift is ignored for the other letters: Ctrl-C and Ctrl-Shift-C both give 3.
        return {static_cast<uint8_t>(sym - SDLK_a + 1)};
    }
    return {};
}

}  // namespace plat
