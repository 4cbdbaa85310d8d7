// The name prompt of LOAD and MERGE, and the StatusLine messages of the file commands.
#include <string>

#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/picker.h"
#include "editor/core/status.h"
#include "editor/files/files.h"
#include "editor/files/picimage.h"

namespace zx {

namespace {
constexpr int kNameField = 38;
}

bool askFileName(Editor& ed, const char* extension, std::string& name, std::string& file) {
    const std::string ext = extension;
    for (;;) {
        writeStatusLine(ed, "<RET> dir  <ESC> exit  Name (no ext.): ");
        name.clear();
        editText(ed, name, kNameField);
        if (ed.escFlag) {
            showCommandPrompt(ed);
            return false;
        }
        if (!name.empty()) {
            file = name + ext;
            return true;
        }
        // An empty name opens the picker; only a file of the kind asked for is an answer.
        const std::string chosen = pickFile(ed);
        if (hasExtension(chosen, ext)) {
            name = chosen.substr(0, chosen.size() - ext.size());
            file = chosen;
            return true;
        }
    }
}

bool askDrawingName(Editor& ed, std::string& name, std::string& file) {
    return askFileName(ed, kPicExtension, name, file);
}

}  // namespace zx
