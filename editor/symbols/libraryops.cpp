// Loading the symbol library and writing single records back, with the editor's flag and
// StatusLine messages.
#include <algorithm>
#include <array>

#include "editor/core/datapath.h"
#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/status.h"
#include "editor/symbols/symbols.h"
#include "platform/inplacewrite.h"

namespace zx {

void loadSymbolLibrary(Editor& ed, const std::string& name) {
    loadSymbolLibrary(ed, name, findDataFile(name + ".sym", ed.programDataDir));
}

void loadSymbolLibrary(Editor& ed, const std::string& name, const std::string& file) {
    ed.escFlag = false;
    if (file.empty() || !readLibraryFile(file, ed.library)) {
        ed.escFlag = true;
        return;
    }
    ed.library.libraryName = name;
    ed.settings.libraryName = name;
    ed.library.filePath = file;
}

void storeSymbolRecord(Editor& ed, int slot, const SymbolDef& def) {
    ed.escFlag = false;
    SymbolLibrary& lib = ed.library;
    long long length = -1;
    std::string target;
    // Only slots the library can hold: 1..count, or count + 1 to append.
    if (slot >= 1 && slot <= std::min<int>(lib.count + 1, SymbolLibrary::kSlots) && !lib.filePath.empty()) {
        target = libraryWriteTarget(lib.filePath, ed.programDataDir);
        if (!target.empty()) {
            std::array<uint8_t, SymbolLibrary::kRecordSize> record{};
            encodeSymbolRecord(def, record.data());
            // A failed write leaves the file exactly as it was.
            length = plat::writeInPlace(target, static_cast<long long>(slot - 1) * SymbolLibrary::kRecordSize,
                                        record.data(), record.size());
        }
    }
    if (length < 0) {
        writePrompt(ed, "  Unable to save record.  Hit any key");
        waitForKey(ed);
        ed.escFlag = true;
        return;
    }
    // The file written is the library's file from now on (its copy, when one was made).
    lib.filePath = target;
    lib.count = static_cast<int16_t>(
        std::min<long long>(length / SymbolLibrary::kRecordSize, SymbolLibrary::kSlots));
}

void writeSymbolRecord(Editor& ed, int slot, const SymbolDef& def) {
    ed.escFlag = false;
    ed.gfx.outText("   Wait ...");
    storeSymbolRecord(ed, slot, def);
}

}  // namespace zx
