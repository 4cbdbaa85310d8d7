// CHLBR: another symbol library in place of the one in memory, an existing file (Load) or a
// new, empty one (Create). The Drawing is not touched.
#include <string>

#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/picker.h"
#include "editor/core/status.h"
#include "editor/symbols/symbols.h"
#include "platform/ascii.h"
#include "platform/files.h"

namespace zx {

namespace {

constexpr int kNameField = 38;
constexpr const char* kExtension = ".sym";

// Whether a path ends in the library extension, in any case.
bool hasSymExtension(const std::string& path) { return plat::endsWithIgnoringCase(path, ".SYM"); }

// L or C; false on Esc.
bool askChoice(Editor& ed, bool& create) {
    for (;;) {
        const uint8_t k = plat::asciiUpper(readWholeKey(ed));  // an extended key is no choice
        if (k == kEsc) return false;
        if (k == 'L' || k == 'C') {
            create = k == 'C';
            return true;
        }
    }
}

// The library's name (and, when it was chosen in the picker, its very file). False on Esc.
// Create asks before it empties a library that exists under the name; N asks again.
bool askLibraryName(Editor& ed, bool create, std::string& name, std::string& file) {
    name.clear();
    for (;;) {
        writeStatusLine(ed, "<RET> dir  <ESC> exit  Name (no ext.): ");
        file.clear();
        editText(ed, name, kNameField);
        if (ed.escFlag) return false;
        if (name.empty()) {
            // The listing shows what exists, so it names no file to create.
            const std::string chosen = pickFile(ed);
            if (create || !hasSymExtension(chosen)) continue;
            name = chosen.substr(0, chosen.size() - 4);
            file = chosen;
        }
        if (!create || !plat::fileExists(name + kExtension)) return true;
        writeStatusLine(ed, "   Library exists.  Do you wish to replace?  <Y>/<N>");
        if (askYesNo(ed)) return true;
    }
}

}  // namespace

void chlbr(Editor& ed) {
    writeStatus(ed, "CHLBR   <L>oad library   <C>reate library");
    bool create = false;
    if (!askChoice(ed, create)) return;
    std::string name, file;
    if (!askLibraryName(ed, create, name, file)) {
        showCommandPrompt(ed);
        return;
    }
    writeStatusLine(ed, "  Wait . . .");

    if (create) {
        // The empty file replaces an existing library only once it is on the disk: a failed
        // create leaves the old library whole.
        plat::AtomicWriter w;
        const bool made = w.begin(name + kExtension) && w.commit();
        file = w.target();
        if (!made) {
            writeStatusLine(ed, "   Unable to create file.  Hit any key");
            waitForKey(ed);
            showCommandPrompt(ed);
            return;
        }
    }

    if (file.empty())
        loadSymbolLibrary(ed, name);
    else
        loadSymbolLibrary(ed, name, file);
    if (ed.escFlag) {
        writeStatusLine(ed, "   Unable to load file.  Hit any key");
        waitForKey(ed);
    }
    showCommandPrompt(ed);
}

}  // namespace zx
