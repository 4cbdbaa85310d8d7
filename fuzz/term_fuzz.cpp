// The DOS shell's terminal emulator fed a program's output, as the shell feeds it: in pieces
// (the first byte gives their size, 0 for one piece), the screen shown and the answers taken
// after each. Nothing a program prints may crash or hang it. The guard in front of the
// terminal library passes on the same bytes however the output is cut, and what it passes on
// goes through it again unchanged: nothing past the library's limits remains in it.
#include <algorithm>
#include <string>

#include "fuzz/fuzz_common.h"
#include "platform/screen.h"
#include "platform/terminal_emulator.h"
#include "platform/terminal_guard.h"

namespace {

using zxfuzz::expect;

std::string guarded(const char* data, size_t size, size_t piece) {
    plat::TerminalGuard guard(plat::kTextCols);
    std::string out;
    for (size_t i = 0; i < size; i += piece) guard.filter(data + i, std::min(piece, size - i), out);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t piece = data[0] % 17 == 0 ? std::max<size_t>(size, 1) : data[0] % 17;
    const char* out = reinterpret_cast<const char*>(data + 1);
    const size_t outSize = size - 1;

    plat::TerminalEmulator term(plat::kTextCols, plat::kTextRows);
    plat::TextGrid grid;
    size_t answered = 0;
    for (size_t i = 0; i < outSize; i += piece) {
        term.write(out + i, std::min(piece, outSize - i));
        term.show(grid);
        answered += term.takeOutput().size();
        expect(grid.cursorRow >= 1 && grid.cursorRow <= plat::kTextRows && grid.cursorCol >= 1 &&
                   grid.cursorCol <= plat::kTextCols,
               "the cursor off the screen");
    }
    // A terminal answers a query in a few dozen bytes: never more than some per byte asked.
    expect(answered <= 64 * (outSize / 3 + 1), "answers out of proportion to the queries");

    const std::string whole = guarded(out, outSize, std::max<size_t>(outSize, 1));
    expect(guarded(out, outSize, piece) == whole, "the guard passes on other bytes for the output in pieces");
    expect(guarded(whole.data(), whole.size(), std::max<size_t>(whole.size(), 1)) == whole,
           "what the guard passes on is changed by it again");
    return 0;
}
