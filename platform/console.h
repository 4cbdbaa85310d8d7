// One Console per backend (SDL window, headless key script, terminal): the keyboard buffer,
// the mouse driver services, the delay, and presenting the Screen.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace plat {

// Thrown by a backend when the run must end from inside a blocking wait: the window was
// closed or a termination signal came (QuitRequested: unsaved work is kept, then the run
// ends), a key script was used up (ScriptEnded, exit code 2) or a key script read as it
// arrives turned out faulty (ScriptFailed, exit code 1). Caught only by the programs' entry
// points and by tests.
struct QuitRequested : std::runtime_error {
    explicit QuitRequested(int sig = 0) : std::runtime_error("quit requested"), signal(sig) {}
    int signal;  // 0: the window was closed; else the signal that asked for the end
};
struct ScriptEnded : std::runtime_error {
    ScriptEnded() : std::runtime_error("key script used up") {}
};
struct ScriptFailed : std::runtime_error {
    explicit ScriptFailed(const std::string& message) : std::runtime_error(message) {}
};

enum MouseButton { kLeftButton = 0, kRightButton = 1 };

class Console {
public:
    virtual ~Console() = default;

    // Opens the display for graphics; false with a message when none can be opened.
    virtual bool openDisplay(std::string& error) = 0;

    // Keyboard buffer. keyWaiting never blocks; readKey blocks until a code is there.
    // Extended keys arrive as 0 followed by the scan code.
    virtual bool keyWaiting() = 0;
    virtual uint8_t readKey() = 0;
    // Blocks until new input may have arrived (a key, a mouse movement or button).
    // Used by callers that poll the mouse between keys.
    virtual void waitForInput() = 0;

    // Mouse driver services (reset, read position and buttons, set position, release counts).
    virtual bool mouseReset() = 0;  // true when a mouse is present
    virtual void mousePosition(int& x, int& y, int& buttons) = 0;
    virtual void mouseSetPosition(int x, int y) = 0;
    virtual int mouseReleases(MouseButton button) = 0;  // releases since the last call
    // With a pointer that is followed (--pointer=follow): whether it moved since the last
    // call, and the framebuffer pixel it is over (clamped to the framebuffer). Always false
    // with the DOS mouse model, where movement only nudges the driver's position.
    virtual bool pointerMoved(int& /*x*/, int& /*y*/) { return false; }

    virtual void delay(int ms) = 0;

    // Shows the Screen if it changed; backends also do this themselves before every wait.
    // A backend may hold a refresh back for a frame interval (progress shown many times a
    // second); present() shows it now, for a program about to wait on something other than
    // the console, such as a printer.
    virtual void refresh() = 0;
    virtual void present() { refresh(); }

    // Called while a child program runs (the DOS shell), so a window stays responsive.
    virtual void idle() {}

    // The window's title (the drawing's name and whether it has unsaved changes).
    virtual void setTitle(const std::string& /*title*/) {}
};

}  // namespace plat
