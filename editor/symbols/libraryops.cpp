// Loading the symbol library and writing single records back, with the editor's flag and
// StatusLine messages.
#include <algorithm>
#include <array>

#include "editor/core/datapath.h"
#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/status.h"
#include "editor/symbols/symbols.h"
#include "platform/files.h"

namespace zx {

void loadSymbolLibrary(Editor& ed, const std::string& name) {
    ed.escFlag = false;
    const std::string path = findDataFile(name + ".sym", ed.programDataDir);
    if (path.empty() || !readLibraryFile(path, ed.library)) {
        ed.escFlag = true;
        return;
    }
    ed.library.libraryName = name;
    ed.settings.libraryName = name;
    ed.library.filePath = path;
}

namespace {

// Writes the record in place; the number of records in the file afterwards, or -1.
long writeRecordInPlace(const std::string& path, int slot, const SymbolDef& def) {
    plat::File f;
    if (!f.open(path, true)) return -1;
    f.setRecordSize(SymbolLibrary::kRecordSize);
    std::array<uint8_t, SymbolLibrary::kRecordSize> record{};
    encodeSymbolRecord(def, record.data());
    if (!f.seekRecord(slot - 1) || !f.writeRecord(record.data())) return -1;
    const long records = f.recordCount();
    if (!f.close()) return -1;
    return records;
}

}  // namespace

void writeSymbolRecord(Editor& ed, int slot, const SymbolDef& def) {
    ed.escFlag = false;
    ed.gfx.outText("   Wait ...");
    SymbolLibrary& lib = ed.library;
    long records = -1;
    // Only slots the library can hold: 1..count, or count + 1 to append.
    if (slot >= 1 && slot <= std::min<int>(lib.count + 1, SymbolLibrary::kSlots) &&
        !lib.filePath.empty()) {
        lib.filePath = writableCopy(lib.filePath);
        records = writeRecordInPlace(lib.filePath, slot, def);
    }
    if (records < 0) {
        clearStatusFrom(ed, 26);
        writeStatus(ed, "  Unable to save record.  Hit any key");
        waitForKey(ed);
        ed.escFlag = true;
        return;
    }
    lib.count = static_cast<int16_t>(std::min<long>(records, SymbolLibrary::kSlots));
}

}  // namespace zx
