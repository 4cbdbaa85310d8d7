// The SDL2 window: the Screen sharply scaled into a 4:3 area of a resizable window, typed text and
// special keys into a DOS-style keyboard buffer, the mouse as a driver position.
#include "platform/sdl/sdl_console.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/input_state.h"
#include "platform/latin1.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sharpscale.h"
#include "platform/snapshot.h"
#include "platform/termination.h"

namespace plat {

namespace {

constexpr Uint32 kFrameMs = 16;  // at most about 60 presents a second
constexpr int kWaitMs = 20;      // one wait for events in waitForInput
constexpr double kDesktopShare = 0.85;

// The video drivers that show nothing to anybody. SDL falls back on them when no display can
// be reached; a window that nobody sees is no window, unless the user asked for one of them.
bool isInvisibleDriver(const char* name) {
    if (name == nullptr) return false;
    if (std::strcmp(name, "offscreen") != 0 && std::strcmp(name, "dummy") != 0) return false;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked == nullptr || std::strstr(asked, name) == nullptr;
}

// The largest 4:3 size within the given share of the usable desktop, at least 640 by 480.
void initialWindowSize(int& w, int& h) {
    SDL_Rect usable{0, 0, 1024, 768};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    const int maxW = static_cast<int>(usable.w * kDesktopShare);
    const int maxH = static_cast<int>(usable.h * kDesktopShare);
    int unit = std::min(maxW / 4, maxH / 3);
    unit = std::max(unit, 160);
    w = unit * 4;
    h = unit * 3;
}

// The 4:3 area of a window of size ow by oh, centred, with black bars on the longer side.
SDL_Rect fourByThree(int ow, int oh) {
    SDL_Rect r{0, 0, ow, oh};
    if (static_cast<long>(ow) * 3 > static_cast<long>(oh) * 4) {
        r.w = oh * 4 / 3;
        r.x = (ow - r.w) / 2;
    } else {
        r.h = ow * 3 / 4;
        r.y = (oh - r.h) / 2;
    }
    return r;
}

class SdlConsole : public Console {
public:
    SdlConsole(Screen& screen, std::string title, const KeyScript* script, const std::string& shot,
               bool scriptMouse, bool pointerFollows)
        : screen_(screen), title_(std::move(title)), scriptMouse_(scriptMouse), follows_(pointerFollows) {
        if (script) player_.emplace(screen, *script, shot);
    }

    // The console lives until the program ends, and the window goes with the process: the
    // system frees it at once. Destroying it first is no tidier and can be fatal: SDL 2.26
    // sends its wake-up events to the window over a second connection to the X server, and
    // one the server reads after the window's destruction is an X error that ends the
    // program with exit code 1.
    ~SdlConsole() override = default;

    bool openDisplay(std::string& error) override {
        if (window_) return true;
        // The picture is scaled here and drawn through the window's own framebuffer: no GPU
        // renderer to load, which would cost more time at start and at the end than all the
        // drawing it saves.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Termination signals are the program's own (see termination.h), not SDL's quit events.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        if (isInvisibleDriver(SDL_GetCurrentVideoDriver())) {
            error = "cannot open a window: no display found (DISPLAY or WAYLAND_DISPLAY not set?)";
            return false;
        }
        int w = 640, h = 480;
        initialWindowSize(w, h);
        window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   SDL_WINDOW_RESIZABLE);
        if (!window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        SDL_SetWindowMinimumSize(window_, 320, 240);
        if (!SDL_GetWindowSurface(window_)) {
            error = std::string("cannot draw in the window: ") + SDL_GetError();
            return false;
        }
        SDL_ShowCursor(follows_ ? SDL_ENABLE : SDL_DISABLE);
        SDL_StartTextInput();
        dirty_ = true;
        present(true);
        return true;
    }

    bool keyWaiting() override {
        pump();
        present(false);
        return !input_.keys.empty();
    }

    uint8_t readKey() override {
        while (input_.keys.empty()) waitForInput();
        return input_.keys.take();
    }

    void waitForInput() override {
        pump();
        present(true);
        if (player_) {
            // A script read as it arrives is waited for a little at a time, the window kept
            // answering meanwhile.
            if (player_->ready(kWaitMs)) deliverScripted();
            pump();
            return;
        }
        SDL_Event e;
        if (window_ && SDL_WaitEventTimeout(&e, kWaitMs)) handle(e);
        pump();
    }

    // The user's own mouse is always there; a key script has one only when asked for.
    bool mouseReset() override { return player_ ? scriptMouse_ : true; }

    void mousePosition(int& x, int& y, int& buttons) override {
        x = input_.mouseX;
        y = input_.mouseY;
        buttons = buttons_;
    }

    void mouseSetPosition(int x, int y) override {
        input_.mouseX = x;
        input_.mouseY = y;
    }

    int mouseReleases(MouseButton button) override { return input_.takeReleases(button); }

    bool pointerMoved(int& x, int& y) override {
        return follows_ && input_.takePointer(screen_.fb.width, screen_.fb.height, x, y);
    }

    void delay(int ms) override {
        const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(std::max(ms, 0));
        for (;;) {
            pump();
            present(false);
            const Uint32 now = SDL_GetTicks();
            if (static_cast<int32_t>(end - now) <= 0) break;
            const int wait = std::min<int>(static_cast<int>(end - now), static_cast<int>(kFrameMs));
            SDL_Event e;
            if (window_ && SDL_WaitEventTimeout(&e, wait))
                handle(e);
            else if (!window_)
                SDL_Delay(static_cast<Uint32>(wait));
        }
    }

    // Both keep the window answering during long work or while a child runs; a close is
    // acted on at the next wait, when the program can end cleanly.
    void refresh() override { idle(); }

    // The same, past the frame limit: the program is about to be held up (by a printer), and
    // until then the window must show what it shows now.
    void present() override {
        if (!window_) return;
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        present(true);
    }

    void idle() override {
        if (!window_) return;
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        present(false);
    }

    void setTitle(const std::string& title) override {
        if (title == title_) return;
        title_ = title;
        if (window_) SDL_SetWindowTitle(window_, title_.c_str());
    }

private:
    // Handles every queued event, then ends the run if the window was closed or a
    // termination signal came.
    void pump() {
        if (window_) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) handle(e);
        }
        if (quit_) throw QuitRequested();
        throwIfTerminationRequested();
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
                // The pointer came in or went out, or the focus changed: the next motion starts
                // afresh rather than counting the way from wherever the pointer was last seen.
                if (e.window.event == SDL_WINDOWEVENT_ENTER || e.window.event == SDL_WINDOWEVENT_LEAVE ||
                    e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                    e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    pointerKnown_ = false;
                dirty_ = true;  // exposed, resized, shown: draw again
                break;
            case SDL_TEXTINPUT:
                if (!player_) {
                    for (uint8_t code : latin1FromUtf8(e.text.text)) input_.keys.push_back(code);
                }
                break;
            case SDL_KEYDOWN:
                if (!player_) {
                    for (uint8_t code : keyDownCodes(e.key.keysym.sym, e.key.keysym.scancode, e.key.keysym.mod))
                        input_.keys.push_back(code);
                }
                break;
            case SDL_MOUSEMOTION:
                if (player_) break;
                if (follows_)
                    followPointer(e.motion.x, e.motion.y);
                else
                    pointerAt(e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (!player_) button(e.button.button, e.type == SDL_MOUSEBUTTONUP);
                break;
            default: break;
        }
    }

    bool hasFocus() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0; }

    // The hidden pointer is at (x, y) in the window. Its movement since it was last seen
    // moves the mouse. Left alone it would stop at the window's edge and the mouse with it,
    // so while the window has the focus and the pointer, the pointer is put back at the centre
    // whenever it strays more than a quarter of the window from it.
    //
    // Motion that was under way when the pointer was put back may still arrive from around the
    // old place; motion after it comes from around the centre. Each event is measured from
    // whichever of the two it lies nearer to, so neither kind counts the jump itself, whether
    // or not SDL reports the move to the centre as an event of its own.
    void pointerAt(int x, int y) {
        if (!pointerKnown_) {
            pointerKnown_ = true;
            recentring_ = false;
        } else {
            int fromX = lastX_, fromY = lastY_;
            if (recentring_) {
                const long long old = sq(x - lastX_) + sq(y - lastY_);
                const long long centre = sq(x - centreX_) + sq(y - centreY_);
                if (centre <= old) {
                    fromX = centreX_;
                    fromY = centreY_;
                    recentring_ = false;
                }
            }
            moveMouse(x - fromX, y - fromY);
        }
        lastX_ = x;
        lastY_ = y;

        if (recentring_ || !hasFocus() || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MOUSE_FOCUS) == 0) return;
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        const int cx = w / 2, cy = h / 2;
        if (std::abs(x - cx) <= w / 4 && std::abs(y - cy) <= h / 4) return;
        SDL_WarpMouseInWindow(window_, cx, cy);
        recentring_ = true;
        centreX_ = cx;
        centreY_ = cy;
    }

    static long long sq(int v) { return static_cast<long long>(v) * v; }

    // The shown pointer is at (x, y) in the window: the framebuffer pixel under it.
    void followPointer(int x, int y) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        const SDL_Rect area = fourByThree(ww, wh);
        if (area.w <= 0 || area.h <= 0) return;
        input_.pointerX = static_cast<int>(static_cast<long long>(x - area.x) * screen_.fb.width / area.w);
        input_.pointerY = static_cast<int>(static_cast<long long>(y - area.y) * screen_.fb.height / area.h);
        input_.pointerMoved = true;
    }

    // Motion in window points over the picture's 4:3 area.
    void moveMouse(int xrel, int yrel) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        const SDL_Rect area = fourByThree(ww, wh);
        input_.moveMouseOver(xrel, yrel, area.w, area.h, screen_);
    }

    // A click that gives the window the focus only brings it to the front: its release is
    // not a key, so clicking into the window does not run the highlighted command.
    void button(Uint8 which, bool released) {
        int index = -1;
        if (which == SDL_BUTTON_LEFT) index = kLeftButton;
        if (which == SDL_BUTTON_RIGHT) index = kRightButton;
        if (index < 0) return;
        const int bit = 1 << index;
        if (released) {
            if (!(buttons_ & bit)) return;  // pressed elsewhere, released over the window
            buttons_ &= ~bit;
            if (pressedUnfocused_[index] && hasFocus()) return;
            ++input_.releases[index];
        } else {
            buttons_ |= bit;
            pressedUnfocused_[index] = !hasFocus();
        }
    }

    void deliverScripted() {
        const ScriptToken& t = player_->next();
        if (t.kind == ScriptToken::kClose) throw QuitRequested();
        input_.apply(t, scriptMouse_);
    }

    // Draws the Screen when it changed or the window needs it; force skips the frame limit.
    // The picture fills the window's 4:3 area through the sharp scaler, black bars around it.
    void present(bool force) {
        if (!window_) return;
        if (screen_.generation == presentedGeneration_ && !dirty_) return;
        const Uint32 now = SDL_GetTicks();
        if (!force && now - lastPresent_ < kFrameMs) return;

        SDL_Surface* surface = SDL_GetWindowSurface(window_);  // a new one after a resize
        if (!surface || surface->w <= 0 || surface->h <= 0) return;
        int w = 0, h = 0;
        renderScreen(screen_, pixels_, w, h);
        if (w <= 0 || h <= 0 || pixels_.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return;

        const SDL_Rect area = fourByThree(surface->w, surface->h);
        frame_.assign(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h), 0);
        if (area.w > 0 && area.h > 0) {
            if (xAxis_.sourceSize != w || xAxis_.targetSize != area.w) xAxis_ = scaleAxis(w, area.w);
            if (yAxis_.sourceSize != h || yAxis_.targetSize != area.h) yAxis_ = scaleAxis(h, area.h);
            sharpScale(pixels_.data(), xAxis_, yAxis_,
                       frame_.data() + static_cast<size_t>(area.y) * surface->w + area.x, surface->w);
        }
        const bool lock = SDL_MUSTLOCK(surface);
        if (lock && SDL_LockSurface(surface) != 0) return;
        SDL_ConvertPixels(surface->w, surface->h, SDL_PIXELFORMAT_RGB888, frame_.data(),
                          surface->w * static_cast<int>(sizeof(uint32_t)), surface->format->format,
                          surface->pixels, surface->pitch);
        if (lock) SDL_UnlockSurface(surface);
        SDL_UpdateWindowSurface(window_);

        presentedGeneration_ = screen_.generation;
        dirty_ = false;
        lastPresent_ = now;
    }

    Screen& screen_;
    std::string title_;
    std::optional<ScriptPlayer> player_;

    SDL_Window* window_ = nullptr;
    std::vector<uint32_t> pixels_;  // the Screen as rendered, one pixel per framebuffer pixel
    std::vector<uint32_t> frame_;   // the window's picture
    ScaleAxis xAxis_, yAxis_;
    uint64_t presentedGeneration_ = 0;
    bool dirty_ = true;
    Uint32 lastPresent_ = 0;
    bool quit_ = false;

    bool scriptMouse_ = true;
    bool follows_ = false;  // --pointer=follow
    InputState input_;
    int buttons_ = 0;
    bool pressedUnfocused_[2] = {false, false};

    // The hidden pointer, in window coordinates (see pointerAt).
    bool pointerKnown_ = false;
    int lastX_ = 0, lastY_ = 0;
    bool recentring_ = false;  // sent back to the centre; the move has not shown up yet
    int centreX_ = 0, centreY_ = 0;
};

}  // namespace

std::unique_ptr<Console> makeSdlConsole(Screen& screen, const std::string& title, const KeyScript* script,
                                        const std::string& screenshotAtEnd, bool scriptMouse,
                                        bool pointerFollows) {
    return std::make_unique<SdlConsole>(screen, title, script, screenshotAtEnd, scriptMouse, pointerFollows);
}

}  // namespace plat
