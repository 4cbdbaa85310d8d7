// The SDL window backend on SDL's dummy video driver, whose window framebuffer can be read
// back: present() shows the Screen at once, however soon after the last picture.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/sdl/sdl_console.h"
#include "platform/sdl/sdl_keys.h"

namespace {

// The colour at the middle of the window's picture, as 0xRRGGBB.
uint32_t middleOfWindow() {
    SDL_Window* window = SDL_GetWindowFromID(1);  // the console's one window
    if (window == nullptr) return 0xFFFFFFFFu;
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (s == nullptr) return 0xFFFFFFFFu;
    uint32_t pixel = 0;
    SDL_ConvertPixels(
        1, 1, s->format->format,
        static_cast<const uint8_t*>(s->pixels) + (s->h / 2) * s->pitch + (s->w / 2) * s->format->BytesPerPixel,
        s->pitch, SDL_PIXELFORMAT_RGB888, &pixel, 4);
    return pixel & 0xFFFFFF;
}

void fillScreen(plat::Screen& screen, uint8_t colour) {
    screen.fb.pixels.assign(screen.fb.pixels.size(), colour);
    screen.touch();
}

// A program about to block on a printer asks for present(); the picture must be the Screen
// as it is then, not one held back for the frame interval, changes made one after another
// within a frame included.
TEST(SdlConsole, PresentShowsTheScreenAtOnce) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    plat::Screen screen;
    screen.textMode = false;
    screen.rgb[0] = 0x000000;
    screen.rgb[1] = 0x0000AA;
    screen.rgb[15] = 0xFFFFFF;
    std::unique_ptr<plat::Console> console = plat::makeSdlConsole(screen, "present");
    std::string error;
    ASSERT_TRUE(console->openDisplay(error)) << error;
    ASSERT_EQ(middleOfWindow(), 0x000000u);
    for (int round = 0; round < 5; ++round) {
        fillScreen(screen, 15);
        console->present();
        EXPECT_EQ(middleOfWindow(), 0xFFFFFFu) << "round " << round;
        fillScreen(screen, 1);
        console->present();
        EXPECT_EQ(middleOfWindow(), 0x0000AAu) << "round " << round;
    }
}

}  // namespace

namespace {

// Ctrl with a letter gives its control code; Ctrl-Shift-Z gives Ctrl-Y's, so that both usual
// redo keys reach the editor as one; AltGr (Ctrl and Alt) types text instead.
TEST(SdlKeys, CtrlLetters) {
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        std::vector<uint8_t> codes;
    } cases[] = {
        {SDLK_a, KMOD_LCTRL, {1}},
        {SDLK_z, KMOD_LCTRL, {26}},
        {SDLK_y, KMOD_RCTRL, {25}},
        {SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, {25}},
        {SDLK_y, KMOD_LCTRL | KMOD_LSHIFT, {25}},
        {SDLK_a, KMOD_LCTRL | KMOD_RSHIFT, {1}},
        {SDLK_z, KMOD_LCTRL | KMOD_RALT, {}},
        {SDLK_z, KMOD_LSHIFT, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::keyDownCodes(c.sym, SDL_GetScancodeFromKey(c.sym), c.mod), c.codes)
            << SDL_GetKeyName(c.sym) << " with modifiers " << c.mod;
}

}  // namespace
