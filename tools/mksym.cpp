// mksym SOURCE.txt OUT.sym: builds a symbol library file of 271-byte records from its text
// source.
//
// Source: '#' starts a comment line; blank lines are ignored. A symbol is
//     symbol NAME Description text     (NAME: two characters, each 0-9 or A-Z; the
//                                        description is the rest of the line, at most 25)
//     line x1 y1 x2 y2                  (up to 30; world units around the reference point,
//                                        y up, each -32768..32767)
//     end
// and a line "free" stands for an empty slot. Records are written in the order given, the
// k-th being slot k, at most 100. Any fault is reported with its line number and the
// program ends with exit code 1, writing nothing.
#include <array>
#include <cstdint>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "editor/core/library.h"
#include "sourcetext.h"

namespace {

using sourcetext::parseInt;
using sourcetext::trim;
using sourcetext::words;

constexpr int kRecordSize = zx::SymbolLibrary::kRecordSize;
constexpr int kMaxRecords = 100;
constexpr int kMaxLines = 30;
constexpr size_t kMaxDescription = 25;

struct Record {
    std::string name, description;  // empty name: a free slot
    std::vector<std::array<int, 4>> lines;
};

bool goodName(const std::string& n) {
    if (n.size() != 2) return false;
    for (char c : n)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: mksym SOURCE.txt OUT.sym\n";
        return 1;
    }
    sourcetext::SourceLines source;
    if (!source.open(argv[1])) return 1;
    sourcetext::Reporter rep{argv[1]};
    std::vector<Record> records;
    std::map<std::string, int> seen;  // name -> line of its definition
    bool open = false;                // inside a symbol block
    bool skipping = false;            // inside a block whose symbol line was refused
    int openedAt = 0;
    int lineNo = 0;
    std::string line;

    auto addRecord = [&](Record r) {
        if (static_cast<int>(records.size()) == kMaxRecords) {
            rep.error(lineNo, "more than 100 records");
            return false;
        }
        records.push_back(std::move(r));
        return true;
    };

    while (source.next(line, lineNo)) {
        const std::vector<std::string> w = words(line);
        const std::string& key = w[0];

        if (key == "symbol" || key == "free") {
            if (open) {
                rep.error(lineNo, "missing \"end\" of the symbol on line " + std::to_string(openedAt));
                open = false;
            }
            skipping = false;
            if (key == "free") {
                if (w.size() != 1)
                    rep.error(lineNo, "malformed line: " + line);
                else
                    addRecord(Record{});
                continue;
            }
            skipping = true;
            if (w.size() < 2) {
                rep.error(lineNo, "symbol without a name");
                continue;
            }
            const std::string& name = w[1];
            if (!goodName(name)) {
                rep.error(lineNo, "bad name \"" + name + "\": two characters 0-9 or A-Z");
                continue;
            }
            if (auto it = seen.find(name); it != seen.end()) {
                rep.error(lineNo, "name " + name + " already used on line " + std::to_string(it->second));
                continue;
            }
            // The description: the rest of the line after the name, trimmed.
            const size_t at = line.find(name, std::string("symbol").size());
            const std::string description = trim(line.substr(at + name.size()));
            if (description.size() > kMaxDescription) {
                rep.error(lineNo, "description longer than 25 characters: " + description);
                continue;
            }
            Record r;
            r.name = name;
            r.description = description;
            seen[name] = lineNo;
            if (!addRecord(std::move(r))) continue;
            open = true;
            skipping = false;
            openedAt = lineNo;
            continue;
        }
        if (key == "end") {
            if (w.size() != 1)
                rep.error(lineNo, "malformed line: " + line);
            else if (!open && !skipping)
                rep.error(lineNo, "\"end\" outside a symbol");
            open = false;
            skipping = false;
            continue;
        }
        if (skipping) continue;  // the refused symbol's lines were reported with it
        if (key == "line") {
            std::array<long, 4> v{};
            bool ok = w.size() == 5;
            for (size_t k = 0; ok && k < 4; ++k) ok = parseInt(w[k + 1], v[k]);
            if (!ok) {
                rep.error(lineNo, "malformed line: " + line);
                continue;
            }
            bool inRange = true;
            for (long c : v) inRange = inRange && c >= -32768 && c <= 32767;
            if (!inRange) {
                rep.error(lineNo, "coordinates outside -32768..32767: " + line);
                continue;
            }
            if (!open) {
                rep.error(lineNo, "line outside a symbol");
                continue;
            }
            Record& r = records.back();
            if (static_cast<int>(r.lines.size()) == kMaxLines) {
                rep.error(lineNo, "symbol " + r.name + " has more than 30 lines");
                continue;
            }
            r.lines.push_back({static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                               static_cast<int>(v[3])});
            continue;
        }
        rep.error(lineNo, "malformed line: " + line);
    }
    if (open) rep.error(lineNo, "missing \"end\" of the symbol on line " + std::to_string(openedAt));
    if (rep.failed) return 1;

    // Each record through the editor's own encoder, so the format lives in one place.
    std::vector<uint8_t> image(records.size() * kRecordSize, 0);
    for (size_t k = 0; k < records.size(); ++k) {
        zx::SymbolDef def;
        def.name = records[k].name;
        def.description = records[k].description;
        def.lineCount = static_cast<int16_t>(records[k].lines.size());
        for (size_t e = 0; e < records[k].lines.size(); ++e) {
            const std::array<int, 4>& l = records[k].lines[e];
            def.lines[e] = zx::SymbolLine{static_cast<int16_t>(l[0]), static_cast<int16_t>(l[1]),
                                          static_cast<int16_t>(l[2]), static_cast<int16_t>(l[3])};
        }
        zx::encodeSymbolRecord(def, image.data() + k * kRecordSize);
    }
    if (!sourcetext::writeOutput(argv[2], image)) return 1;
    return 0;
}
