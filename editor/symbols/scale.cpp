// The symbol scale prompt: a number from 0.1 to 10, returned in tenths.
#include <cmath>

#include "editor/core/editor.h"
#include "editor/core/status.h"
#include "editor/symbols/symbols.h"
#include "platform/numbers.h"

namespace zx {

void askSymbolScale(Editor& ed, int16_t& scale) {
    ed.escFlag = false;
    for (;;) {
        writePrompt(ed, "  Scale (0.1 .. 10): ");
        std::string answer;
        editText(ed, answer, 5);
        // Esc leaves scale as the caller had it.
        if (ed.escFlag) return;
        if (answer.empty()) answer = "1";
        // An entry of .1234 becomes 0.1234 and is cut to 0.123.
        if (answer[0] == '.') {
            answer = "0" + answer;
            if (answer.size() > 5) answer.resize(5);
        }
        double value = 0;
        if (!plat::readDecimal(answer, value) || value > 10 || value < 0.1) continue;
        // Adding half a tenth before truncating rounds to the nearest tenth: 1.26 gives 13.1, so
        // 13, and 10 gives 100.5, so 100.
        scale = static_cast<int16_t>(std::trunc((value + 0.05) * 10));
        return;
    }
}

}  // namespace zx
