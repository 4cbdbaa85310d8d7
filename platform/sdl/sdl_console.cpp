// The SDL2 window: the Screen scaled into a 4:3 area of a resizable window, typed text and
// special keys into a DOS-style keyboard buffer, the mouse as a driver position.
#include "platform/sdl/sdl_console.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/sdl/sdl_keys.h"
#include "platform/snapshot.h"

namespace plat {

namespace {

constexpr Uint32 kFrameMs = 16;     // at most about 60 presents a second
constexpr int kWaitMs = 20;         // one wait for events in waitForInput
constexpr double kDesktopShare = 0.85;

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
    SdlConsole(Screen& screen, std::string title, const KeyScript* script, const std::string& shot)
        : screen_(screen), title_(std::move(title)) {
        if (script) player_.emplace(screen, *script, shot);
    }

    ~SdlConsole() override {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (initialised_) SDL_Quit();
    }

    bool openDisplay(std::string& error) override {
        if (window_) return true;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        initialised_ = true;
        int w = 640, h = 480;
        initialWindowSize(w, h);
        window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   w, h, SDL_WINDOW_RESIZABLE);
        if (!window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        SDL_SetWindowMinimumSize(window_, 320, 240);
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            error = std::string("cannot draw in the window: ") + SDL_GetError();
            return false;
        }
        SDL_ShowCursor(SDL_DISABLE);
        SDL_StartTextInput();
        dirty_ = true;
        present(true);
        return true;
    }

    bool keyWaiting() override {
        pump();
        present(false);
        return !buffer_.empty();
    }

    uint8_t readKey() override {
        while (buffer_.empty()) waitForInput();
        const uint8_t code = buffer_.front();
        buffer_.pop_front();
        return code;
    }

    void waitForInput() override {
        pump();
        present(true);
        if (player_) {
            deliverScripted();
            return;
        }
        SDL_Event e;
        if (window_ && SDL_WaitEventTimeout(&e, kWaitMs)) {
            handle(e);
            pump();
        }
        if (quit_) throw QuitRequested();
    }

    bool mouseReset() override { return true; }

    void mousePosition(int& x, int& y, int& buttons) override {
        x = mouseX_;
        y = mouseY_;
        buttons = buttons_;
    }

    void mouseSetPosition(int x, int y) override {
        mouseX_ = x;
        mouseY_ = y;
    }

    int mouseReleases(MouseButton button) override {
        int& count = releases_[button == kRightButton ? 1 : 0];
        const int n = count;
        count = 0;
        return n;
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

    void idle() override {
        if (!window_) return;
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        present(false);
    }

private:
    // Handles every queued event, then ends the run if the window was closed.
    void pump() {
        if (window_) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) handle(e);
        }
        if (quit_) throw QuitRequested();
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
                dirty_ = true;  // exposed, resized, shown: draw again
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                if (texture_) SDL_DestroyTexture(texture_);
                texture_ = nullptr;
                dirty_ = true;
                break;
            case SDL_TEXTINPUT:
                if (!player_) {
                    for (uint8_t code : textInputCodes(e.text.text)) buffer_.push_back(code);
                }
                break;
            case SDL_KEYDOWN:
                if (!player_) {
                    for (uint8_t code : keyDownCodes(e.key.keysym.sym, e.key.keysym.scancode,
                                                     e.key.keysym.mod))
                        buffer_.push_back(code);
                }
                break;
            case SDL_MOUSEMOTION:
                if (!player_) moveMouse(e.motion.xrel, e.motion.yrel);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (!player_) button(e.button.button, e.type == SDL_MOUSEBUTTONUP);
                break;
            default:
                break;
        }
    }

    // Motion in window points becomes driver units: one unit per pixel of the picture as it
    // is shown, as a DOS mouse driver counts on its virtual screen (640 by 200 in text mode).
    void moveMouse(int xrel, int yrel) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        const SDL_Rect area = fourByThree(ww, wh);
        if (area.w <= 0 || area.h <= 0) return;
        const int unitsX = screen_.textMode ? 640 : screen_.fb.width;
        const int unitsY = screen_.textMode ? 200 : screen_.fb.height;
        fracX_ += static_cast<double>(xrel) * unitsX / area.w;
        fracY_ += static_cast<double>(yrel) * unitsY / area.h;
        const double wholeX = std::trunc(fracX_), wholeY = std::trunc(fracY_);
        mouseX_ += static_cast<int>(wholeX);
        mouseY_ += static_cast<int>(wholeY);
        fracX_ -= wholeX;
        fracY_ -= wholeY;
    }

    void button(Uint8 which, bool released) {
        int index = -1;
        if (which == SDL_BUTTON_LEFT) index = 0;
        if (which == SDL_BUTTON_RIGHT) index = 1;
        if (index < 0) return;
        const int bit = 1 << index;
        if (released) {
            buttons_ &= ~bit;
            ++releases_[index];
        } else {
            buttons_ |= bit;
        }
    }

    void deliverScripted() {
        const ScriptToken& t = player_->next();
        switch (t.kind) {
            case ScriptToken::kKeys:
                buffer_.insert(buffer_.end(), t.keys.begin(), t.keys.end());
                break;
            case ScriptToken::kMouseMove:
                mouseX_ += t.dx;
                mouseY_ += t.dy;
                break;
            case ScriptToken::kLeftClick:
                ++releases_[0];
                break;
            case ScriptToken::kRightClick:
                ++releases_[1];
                break;
            default:
                break;
        }
    }

    // Draws the Screen when it changed or the window needs it; force skips the frame limit.
    void present(bool force) {
        if (!renderer_) return;
        if (screen_.generation == presentedGeneration_ && !dirty_) return;
        const Uint32 now = SDL_GetTicks();
        if (!force && now - lastPresent_ < kFrameMs) return;

        int w = 0, h = 0;
        renderScreen(screen_, pixels_, w, h);
        if (w <= 0 || h <= 0 || pixels_.size() < static_cast<size_t>(w) * static_cast<size_t>(h))
            return;
        if (!texture_ || w != textureW_ || h != textureH_) {
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                         SDL_TEXTUREACCESS_STREAMING, w, h);
            if (!texture_) return;
            textureW_ = w;
            textureH_ = h;
        }
        SDL_UpdateTexture(texture_, nullptr, pixels_.data(), w * static_cast<int>(sizeof(uint32_t)));

        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        const SDL_Rect area = fourByThree(ow, oh);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, &area);
        SDL_RenderPresent(renderer_);

        presentedGeneration_ = screen_.generation;
        dirty_ = false;
        lastPresent_ = now;
    }

    Screen& screen_;
    std::string title_;
    std::optional<ScriptPlayer> player_;

    bool initialised_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    std::vector<uint32_t> pixels_;
    uint64_t presentedGeneration_ = 0;
    bool dirty_ = true;
    Uint32 lastPresent_ = 0;
    bool quit_ = false;

    std::deque<uint8_t> buffer_;
    int mouseX_ = 0, mouseY_ = 0;
    double fracX_ = 0, fracY_ = 0;
    int buttons_ = 0;
    int releases_[2] = {0, 0};
};

}  // namespace

std::unique_ptr<Console> makeSdlConsole(Screen& screen, const std::string& title,
                                        const KeyScript* script, const std::string& screenshotAtEnd) {
    return std::make_unique<SdlConsole>(screen, title, script, screenshotAtEnd);
}

}  // namespace plat
