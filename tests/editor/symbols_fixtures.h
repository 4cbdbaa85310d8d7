// Fixtures of the symbol-editing tests: library records built byte by byte (independent of
// the editor's encoder), a library file in a directory of the test's own, and the menu keys.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "harness.h"
#include "menu.h"
#include "testutil.h"

namespace zxtest {

using SymRecord = std::array<uint8_t, 271>;
using SymLine = std::array<int16_t, 4>;

// The main loop's keys for the commands, from the highlight's start on Drlin.
inline const std::string kChlbrKeys = menuKeys("Chlbr");
inline const std::string kEdsymKeys = menuKeys("Edsym");
inline const std::string kDfsymKeys = menuKeys("Dfsym");

inline void putWord(SymRecord& r, size_t at, int16_t v) {
    const uint16_t u = static_cast<uint16_t>(v);
    r[at] = static_cast<uint8_t>(u & 0xff);
    r[at + 1] = static_cast<uint8_t>(u >> 8);
}

// A record with the given fields; entries[k] fills line entry k + 1, whatever lineCount says.
inline SymRecord symRecord(const std::string& name, const std::string& desc, int16_t lineCount,
                           const std::vector<SymLine>& entries) {
    SymRecord r{};
    r[0] = static_cast<uint8_t>(name.size());
    for (size_t k = 0; k < name.size() && k < 2; ++k) r[1 + k] = static_cast<uint8_t>(name[k]);
    r[3] = static_cast<uint8_t>(desc.size());
    for (size_t k = 0; k < desc.size() && k < 25; ++k) r[4 + k] = static_cast<uint8_t>(desc[k]);
    putWord(r, 29, lineCount);
    for (size_t e = 0; e < entries.size() && e < 30; ++e)
        for (size_t v = 0; v < 4; ++v) putWord(r, 31 + 8 * e + 2 * v, entries[e][v]);
    return r;
}

// A record whose lineCount is the number of entries.
inline SymRecord symRecord(const std::string& name, const std::string& desc, const std::vector<SymLine>& lines) {
    return symRecord(name, desc, static_cast<int16_t>(lines.size()), lines);
}

inline std::vector<uint8_t> symFile(const std::vector<SymRecord>& records) {
    std::vector<uint8_t> bytes;
    for (const SymRecord& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
    return bytes;
}

// Record slot (from 1) of a library file's bytes; zeros past the end.
inline SymRecord recordOf(const std::vector<uint8_t>& file, int slot) {
    SymRecord r{};
    const size_t at = 271 * static_cast<size_t>(slot - 1);
    for (size_t k = 0; k < 271 && at + k < file.size(); ++k) r[k] = file[at + k];
    return r;
}

// The StatusLine from column 21 on (the command's part), as a status read-back shows it.
inline std::string fromColumn21(const std::string& status) {
    return status.size() > 20 ? status.substr(20) : std::string();
}

// A directory of the test's own as the current directory, a fresh user data directory, the
// default font copied in (so that a child process of another user finds it too), and a
// library file "test.sym" there. run() starts the editor on that library.
class LibraryWorkspace {
public:
    explicit LibraryWorkspace(const std::vector<SymRecord>& records) {
        std::filesystem::copy_file(TEST_BUILD_DIR "/data/linechar.fon", cwd / "linechar.fon");
        writeLibrary(records);
    }

    void writeLibrary(const std::vector<SymRecord>& records) const {
        writeBytes(libraryPath(), symFile(records));
    }
    std::string libraryPath() const { return cwd / "test.sym"; }
    std::vector<uint8_t> libraryBytes() const { return readBytes(libraryPath()); }

    // The editor on the library "test", with the key script (and a mouse for its tokens).
    HeadlessRun editor(const std::string& keys, bool mouse = false) const {
        return HeadlessRun(keys, {"linechar", "test"}, mouse);
    }

    TempCwd cwd{"zxsym"};
    TempDir userData{"zxsymdata"};
    EnvVar xdg{"XDG_DATA_HOME", userData.path().c_str()};
};

}  // namespace zxtest
