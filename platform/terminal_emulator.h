// A terminal emulator (libvterm) whose screen is shown in the 80 by 25 text grid: it takes a
// program's output, escape sequences and colours included, and turns DOS key codes into what
// a terminal sends for them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/screen.h"

namespace plat {

class TerminalEmulator {
public:
    TerminalEmulator(int cols, int rows);
    ~TerminalEmulator();
    TerminalEmulator(const TerminalEmulator&) = delete;
    TerminalEmulator& operator=(const TerminalEmulator&) = delete;

    // Starts from what the grid shows: its characters and its cursor.
    void load(const TextGrid& grid);
    // The program's output.
    void write(const char* data, size_t size);
    // A key in DOS codes (an extended key as 0 and its scan code): what the terminal sends for
    // it joins the output to the program. Keys a terminal has no sequence for send nothing.
    void key(uint8_t code, uint8_t scan = 0);
    // What is to be sent to the program: the keys' bytes and the answers to its queries.
    std::string takeOutput();
    // Shows the emulator's screen in the grid: characters (what the 8 by 8 font lacks as a
    // near one), colours as text attributes, the cursor and whether it is shown.
    void show(TextGrid& grid) const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

// The character the text screen shows for a Unicode code point: itself when printable ASCII,
// a near ASCII one for lines, blocks, dashes and quotes, else code 127 (an empty box).
char textCharFor(uint32_t codePoint);

}  // namespace plat
