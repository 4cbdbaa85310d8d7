// The browser backend. The program runs on the page's own thread; every wait (for a key, the
// mouse, a delay) is a sleep that Asyncify turns into a return to the browser, which then
// paints the canvas and delivers the page's events to the callbacks below.
#include "platform/web/web_console.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/input_state.h"
#include "platform/sharpscale.h"
#include "platform/snapshot.h"
#include "platform/web/web_keys.h"

// The page side: a wait that ends early when an event wakes it, the canvas's picture and the
// page's title.
// (JavaScript, which the formatter would break.)
// clang-format off
EM_ASYNC_JS(void, zx_wait_for_event, (int ms), {
    await new Promise(resolve => {
        const timer = setTimeout(() => { Module.zxWake = null; resolve(); }, ms);
        Module.zxWake = () => { clearTimeout(timer); Module.zxWake = null; resolve(); };
    });
});

EM_JS(void, zx_wake, (), {
    if (Module.zxWake) Module.zxWake();
});

// Rows y to y + rows - 1 of a w by h picture onto the canvas.
EM_JS(void, zx_put_picture, (const char* canvasId, const uint8_t* rgba, int w, int h, int y, int rows,
                             int graphics), {
    const canvas = document.querySelector(UTF8ToString(canvasId));
    if (!canvas) return;
    if (!Module.zxContext || Module.zxContext.canvas !== canvas)
        Module.zxContext = canvas.getContext('2d', {alpha: false});
    const picture = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h);
    Module.zxContext.putImageData(picture, 0, 0, 0, y, w, rows);
    if (Module.onPresent) Module.onPresent(graphics !== 0);
});

EM_JS(int, zx_canvas_focused, (const char* canvasId), {
    return document.activeElement === document.querySelector(UTF8ToString(canvasId)) ? 1 : 0;
});

EM_JS(void, zx_show_title, (const char* title), {
    const text = UTF8ToString(title);
    document.title = text;
    if (Module.onTitle) Module.onTitle(text);
});

EM_JS(void, zx_show_status, (const char* text), {
    if (Module.onStatus) Module.onStatus(UTF8ToString(text));
});
// clang-format on

namespace plat {

namespace {

constexpr double kFrameMs = 16;       // at most about 60 presents a second
constexpr double kYieldEveryMs = 50;  // long work gives the browser a turn this often
constexpr int kWaitMs = 100;          // one wait for events in waitForInput

class WebConsole;
WebConsole* theConsole = nullptr;  // the page has one console; the exported calls reach it

class WebConsole : public Console {
public:
    WebConsole(Screen& screen, const char* canvasId, bool pointerFollows, bool unscaled)
        : screen_(screen), canvas_(canvasId), follows_(pointerFollows), unscaled_(unscaled) {
        theConsole = this;
    }
    ~WebConsole() override {
        if (theConsole == this) theConsole = nullptr;
    }

    bool openDisplay(std::string& error) override {
        const char* c = canvas_.c_str();
        if (emscripten_set_keydown_callback(c, this, true, onKeyDown) != EMSCRIPTEN_RESULT_SUCCESS) {
            error = "cannot draw in the page: no canvas " + canvas_;
            return false;
        }
        emscripten_set_mousemove_callback(c, this, true, onMouseMove);
        emscripten_set_mousedown_callback(c, this, true, onMouseButton);
        // A release counts wherever it happens, as long as the press was on the canvas.
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onMouseButton);
        dirty_ = true;
        present(true);
        return true;
    }

    bool keyWaiting() override {
        giveBrowserATurn();
        present(false);
        return !input_.keys.empty();
    }

    uint8_t readKey() override {
        while (input_.keys.empty()) waitForInput();
        return input_.keys.take();
    }

    void waitForInput() override {
        present(true);
        waiting_ = input_.keys.empty();
        zx_wait_for_event(kWaitMs);
        waiting_ = false;
        lastYield_ = emscripten_get_now();
    }

    bool mouseReset() override { return true; }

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
        present(true);
        emscripten_sleep(static_cast<unsigned>(std::max(ms, 0)));
        lastYield_ = emscripten_get_now();
    }

    // Long work (a plot, a redraw of a full drawing) keeps the page answering and shows its
    // progress: the browser gets a turn now and then.
    void refresh() override {
        present(false);
        giveBrowserATurn();
    }
    void present() override { present(true); }
    void idle() override { refresh(); }

    void setTitle(const std::string& title) override {
        if (title == title_) return;
        title_ = title;
        zx_show_title(title_.c_str());
    }

    void type(const std::vector<uint8_t>& codes) {
        for (uint8_t code : codes) input_.keys.push_back(code);
        keyArrived();
    }
    bool waiting() const { return waiting_ && input_.keys.empty(); }
    void resized() {
        dirty_ = true;
        zx_wake();
    }

private:
    void keyArrived() {
        waiting_ = false;
        zx_wake();
    }

    void giveBrowserATurn() {
        const double now = emscripten_get_now();
        if (now - lastYield_ < kYieldEveryMs) return;
        present(true);
        emscripten_sleep(0);
        lastYield_ = emscripten_get_now();
    }

    static EM_BOOL onKeyDown(int /*type*/, const EmscriptenKeyboardEvent* e, void* data) {
        auto* self = static_cast<WebConsole*>(data);
        const std::vector<uint8_t> codes = webKeyCodes(
            e->key, WebModifiers{e->ctrlKey != 0, e->altKey != 0, e->shiftKey != 0});
        if (codes.empty()) return EM_FALSE;  // the browser's own keys stay the browser's
        self->type(codes);
        return EM_TRUE;
    }

    static EM_BOOL onMouseMove(int /*type*/, const EmscriptenMouseEvent* e, void* data) {
        auto* self = static_cast<WebConsole*>(data);
        double w = 0, h = 0;
        if (emscripten_get_element_css_size(self->canvas_.c_str(), &w, &h) != EMSCRIPTEN_RESULT_SUCCESS ||
            w <= 0 || h <= 0)
            return EM_FALSE;
        Screen& s = self->screen_;
        if (self->follows_) {
            self->input_.pointerX = static_cast<int>(std::floor(e->targetX * s.fb.width / w));
            self->input_.pointerY = static_cast<int>(std::floor(e->targetY * s.fb.height / h));
            self->input_.pointerMoved = true;
        } else {
            self->input_.moveMouseOver(e->movementX, e->movementY, w, h, s);
        }
        self->keyArrived();
        return EM_FALSE;
    }

    // A click that gives the canvas the focus only does that: its release is not a key, so
    // clicking into the page does not run the highlighted command.
    static EM_BOOL onMouseButton(int type, const EmscriptenMouseEvent* e, void* data) {
        auto* self = static_cast<WebConsole*>(data);
        int index = -1;
        if (e->button == 0) index = kLeftButton;
        if (e->button == 2) index = kRightButton;
        if (index < 0) return EM_FALSE;
        const int bit = 1 << index;
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
            self->buttons_ |= bit;
            self->pressedUnfocused_[index] = zx_canvas_focused(self->canvas_.c_str()) == 0;
            return EM_FALSE;  // the browser gives the canvas the focus
        }
        if (!(self->buttons_ & bit)) return EM_FALSE;  // pressed elsewhere on the page
        self->buttons_ &= ~bit;
        if (self->pressedUnfocused_[index]) return EM_FALSE;
        ++self->input_.releases[index];
        self->keyArrived();
        return EM_TRUE;
    }

    // Draws the Screen when it changed or the canvas needs it; force skips the frame limit.
    // Scaled, the picture fills the canvas through the sharp scaler (the page keeps the canvas
    // at 4:3); only the canvas rows that mix a changed screen row are scaled and put again, so
    // that a key's small change shows within the frame.
    void present(bool force) {
        if (screen_.generation == presentedGeneration_ && !dirty_) return;
        const double now = emscripten_get_now();
        if (!force && now - lastPresent_ < kFrameMs) return;

        int w = 0, h = 0;
        renderScreen(screen_, pixels_, w, h);
        if (w <= 0 || h <= 0 || pixels_.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return;

        const char* c = canvas_.c_str();
        int cw = w, ch = h;
        if (unscaled_) {
            int shownW = 0, shownH = 0;
            emscripten_get_canvas_element_size(c, &shownW, &shownH);
            if (shownW != w || shownH != h) {
                emscripten_set_canvas_element_size(c, w, h);
                emscripten_set_element_css_size(c, w, h);
                dirty_ = true;
            }
        } else {
            emscripten_get_canvas_element_size(c, &cw, &ch);
            if (cw <= 0 || ch <= 0) return;
        }
        const size_t frameSize = static_cast<size_t>(cw) * static_cast<size_t>(ch);
        const bool whole = dirty_ || w != shownW_ || h != shownH_ || rgba_.size() != frameSize * 4 ||
                           shown_.size() != pixels_.size();

        // The screen rows that differ from the picture shown.
        int r0 = 0, r1 = h - 1;
        if (!whole) {
            auto rowDiffers = [&](int y) {
                const size_t at = static_cast<size_t>(y) * w;
                return !std::equal(pixels_.begin() + static_cast<long>(at),
                                   pixels_.begin() + static_cast<long>(at + w),
                                   shown_.begin() + static_cast<long>(at));
            };
            while (r0 < h && !rowDiffers(r0)) ++r0;
            if (r0 == h) {
                presentedGeneration_ = screen_.generation;
                return;  // changed back to what is shown
            }
            while (r1 > r0 && !rowDiffers(r1)) --r1;
        }

        int o0 = 0, o1 = ch;  // the canvas rows to put
        if (unscaled_) {
            o0 = r0;
            o1 = r1 + 1;
            rgba_.resize(frameSize * 4);
            toRgba(pixels_.data() + static_cast<size_t>(o0) * w, static_cast<size_t>(o1 - o0) * w,
                   static_cast<size_t>(o0) * w);
        } else {
            if (xAxis_.sourceSize != w || xAxis_.targetSize != cw) xAxis_ = scaleAxis(w, cw);
            if (yAxis_.sourceSize != h || yAxis_.targetSize != ch) yAxis_ = scaleAxis(h, ch);
            frame_.resize(frameSize);
            rgba_.resize(frameSize * 4);
            if (!whole) {
                while (o0 < ch && lastTap(o0) < r0) ++o0;
                o1 = o0;
                while (o1 < ch && firstTap(o1) <= r1) ++o1;
            }
            scaleRows(w, o0, o1);
            toRgba(frame_.data() + static_cast<size_t>(o0) * cw, static_cast<size_t>(o1 - o0) * cw,
                   static_cast<size_t>(o0) * cw);
        }
        zx_put_picture(c, rgba_.data(), cw, ch, o0, o1 - o0, screen_.textMode ? 0 : 1);
        shown_ = pixels_;
        shownW_ = w;
        shownH_ = h;

        // The status line as text too, for a screen reader (and whoever reads the page).
        const std::string status = screen_.textMode ? std::string() : readStatusLine(screen_);
        if (status != shownStatus_) {
            shownStatus_ = status;
            zx_show_status(shownStatus_.c_str());
        }

        presentedGeneration_ = screen_.generation;
        dirty_ = false;
        lastPresent_ = now;
    }

    int firstTap(int row) const { return yAxis_.taps[yAxis_.first[row]].source; }
    int lastTap(int row) const { return yAxis_.taps[yAxis_.first[row + 1] - 1].source; }

    // Canvas rows o0 to o1 - 1 scaled into frame_ from the screen rows their taps name.
    void scaleRows(int w, int o0, int o1) {
        if (o1 <= o0) return;
        const int s0 = firstTap(o0), s1 = lastTap(o1 - 1);
        ScaleAxis rows;
        rows.sourceSize = s1 - s0 + 1;
        rows.targetSize = o1 - o0;
        rows.factor = yAxis_.factor;
        for (int o = o0; o < o1; ++o) {
            rows.first.push_back(static_cast<int>(rows.taps.size()));
            for (int t = yAxis_.first[o]; t < yAxis_.first[o + 1]; ++t)
                rows.taps.push_back({yAxis_.taps[t].source - s0, yAxis_.taps[t].weight});
        }
        rows.first.push_back(static_cast<int>(rows.taps.size()));
        sharpScale(pixels_.data() + static_cast<size_t>(s0) * w, xAxis_, rows,
                   frame_.data() + static_cast<size_t>(o0) * xAxis_.targetSize, xAxis_.targetSize);
    }

    // 0xRRGGBB pixels as the canvas's bytes from pixel index `at` on: red, green, blue, opaque.
    void toRgba(const uint32_t* px, size_t n, size_t at) {
        uint8_t* out = rgba_.data() + at * 4;
        for (size_t i = 0; i < n; ++i) {
            out[4 * i] = static_cast<uint8_t>(px[i] >> 16);
            out[4 * i + 1] = static_cast<uint8_t>(px[i] >> 8);
            out[4 * i + 2] = static_cast<uint8_t>(px[i]);
            out[4 * i + 3] = 255;
        }
    }

    Screen& screen_;
    std::string canvas_;
    bool follows_;
    bool unscaled_;
    std::string title_;
    std::string shownStatus_;

    std::vector<uint32_t> pixels_;  // the Screen as rendered, one pixel per framebuffer pixel
    std::vector<uint32_t> shown_;   // the rendering the canvas shows
    int shownW_ = 0, shownH_ = 0;
    std::vector<uint32_t> frame_;  // scaled to the canvas
    std::vector<uint8_t> rgba_;
    ScaleAxis xAxis_, yAxis_;
    uint64_t presentedGeneration_ = 0;
    bool dirty_ = true;
    double lastPresent_ = 0;
    double lastYield_ = 0;
    bool waiting_ = false;

    InputState input_;
    int buttons_ = 0;
    bool pressedUnfocused_[2] = {false, false};
};

}  // namespace

std::unique_ptr<Console> makeWebConsole(Screen& screen, const char* canvasId, bool pointerFollows,
                                        bool unscaled) {
    return std::make_unique<WebConsole>(screen, canvasId, pointerFollows, unscaled);
}

void typeIntoWebConsole(Console& console, const std::vector<uint8_t>& codes) {
    static_cast<WebConsole&>(console).type(codes);
}

}  // namespace plat

// Called by the page: whether the program waits for input with nothing typed ahead (the
// screen then shows the answer to every key so far), and that the canvas changed size.
extern "C" EMSCRIPTEN_KEEPALIVE int zx_web_waiting() {
    return plat::theConsole != nullptr && plat::theConsole->waiting() ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void zx_web_resized() {
    if (plat::theConsole) plat::theConsole->resized();
}
