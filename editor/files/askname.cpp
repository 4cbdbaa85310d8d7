// The name prompt of LOAD and MERGE, and the StatusLine messages of the file commands.
#include <string>

#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/status.h"
#include "editor/files/files.h"
#include "editor/files/picimage.h"

namespace zx {

namespace {
constexpr int kNameField = 38;
}

void fileMessage(Editor& ed, const std::string& text) {
    ed.gfx.moveTo(0, statusY(ed));
    clearStatusFrom(ed, 1);
    writeStatus(ed, text);
}

bool askDrawingName(Editor& ed, std::string& name, std::string& file) {
    for (;;) {
        fileMessage(ed, "<RET> dir  <ESC> exit  Name (no ext.): ");
        name.clear();
        editText(ed, name, kNameField);
        if (ed.escFlag) {
            showCommandPrompt(ed);
            return false;
        }
        if (!name.empty()) {
            file = name + kPicExtension;
            return true;
        }
        // An empty name opens the picker; only a drawing file chosen there is an answer.
        const std::string chosen = pickFile(ed);
        if (hasPicExtension(chosen)) {
            name = chosen.substr(0, chosen.size() - std::string(kPicExtension).size());
            file = chosen;
            return true;
        }
    }
}

bool askDrawingName(Editor& ed, std::string& name) {
    std::string file;
    return askDrawingName(ed, name, file);
}

}  // namespace zx
