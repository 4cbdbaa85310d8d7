// The prompts that DFSYM, EDSYM and CHLBR share: a symbol's name, with the list on an empty
// answer, its description, and a question answered with Y or N.
#include <string>

#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/status.h"
#include "editor/symbols/symbols.h"
#include "platform/ascii.h"

namespace zx {

namespace {

bool isNameCharacter(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }

}  // namespace

bool isSymbolName(const std::string& name) {
    return name.size() == 2 && isNameCharacter(name[0]) && isNameCharacter(name[1]);
}

bool askSymbolName(Editor& ed, const std::string& prompt, bool endWithoutChoice, std::string& name) {
    std::string answer;
    for (;;) {
        writePrompt(ed, prompt);
        editText(ed, answer, 2);
        if (ed.escFlag) return false;
        if (answer.empty()) {
            answer = chooseSymbol(ed);
            if (answer.empty() && endWithoutChoice) return false;
        }
        if (isSymbolName(answer)) {
            name = answer;
            return true;
        }
    }
}

bool askSymbolDescription(Editor& ed, std::string& description) {
    writePrompt(ed, "  Description (25 max.): ");
    const bool capitals = ed.settings.upperCaseEntry;
    ed.settings.upperCaseEntry = false;
    editText(ed, description, 25);
    ed.settings.upperCaseEntry = capitals;
    return !ed.escFlag;
}

bool askYesNo(Editor& ed) {
    for (;;) {
        const uint8_t k = plat::asciiUpper(readWholeKey(ed));  // an extended key is no answer
        if (k == 'Y') return true;
        if (k == 'N') return false;
    }
}

}  // namespace zx
