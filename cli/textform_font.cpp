// The text form of a .fon stroke font: the 95 glyphs in code order with their strokes.
#include "cli/textforms.h"
#include "editor/core/strokefont.h"

namespace cli {

namespace {

// Converts a stroke font between its bytes and text records, in both directions. Dumping walks the
// glyph slots by character code, checks and decodes each one, and writes a glyph record, its
// strokes and its stale bytes. Loading goes through the records in order and gathers strokes and
// stale records into one pending glyph, which is encoded when the next glyph or the end of the
// text arrives. Both directions hand their result over only on success.
constexpr size_t kGlyph = zx::StrokeFont::kGlyphSize;
constexpr size_t kFile = zx::StrokeFont::kFileSize;
constexpr int kStrokes = 11, kFirst = 32, kLast = 126;

std::string charComment(int code) {
    if (code == ' ') return "space";
    return std::string(1, static_cast<char>(code));
}

// The glyph being gathered; a null head means none has started. The pointers refer into the
// caller's records, which must stay in place until finishGlyph has run.
struct PendingGlyph {
    const TextRecord* head = nullptr;
    zx::Glyph glyph;
    std::vector<const TextRecord*> stale;
};

// Encodes the pending glyph into a zeroed slot, so a byte that neither the encoder nor a stale
// record sets is zero. The stale records wait until here because the field mask is computed from
// the finished glyph, with the same glyphFields that the dump uses. Out grows only after all of
// them apply.
bool finishGlyph(const PendingGlyph& p, std::vector<uint8_t>& out, std::string& error) {
    std::vector<uint8_t> g(kGlyph, 0);
    zx::encodeGlyph(p.glyph, g.data());
    const std::vector<bool> m = zx::glyphFields(p.glyph);
    for (const TextRecord* s : p.stale)
        if (!applyStale(*s, g, m, error)) return false;
    out.insert(out.end(), g.begin(), g.end());
    return true;
}

}  // namespace

bool dumpFont(const std::vector<uint8_t>& bytes, std::string& text, std::string& error) {
    if (bytes.size() < kFile) {
        error = "is " + std::to_string(bytes.size()) + " bytes long; a font holds 4560";
        return false;
    }
    std::string out = headerLine("font");
    for (int code = kFirst; code <= kLast; ++code) {
        // Slots are counted from code 32, so 'A' (65) lies at 33 * kGlyph.
        const uint8_t* g = bytes.data() + (code - kFirst) * kGlyph;
        const std::string problem = zx::glyphProblem(g);
        if (!problem.empty()) {
            error = "damaged font: glyph " + std::to_string(code) + " (" + charComment(code) + ") " + problem;
            return false;
        }
        zx::Glyph glyph;
        zx::decodeGlyph(g, glyph);
        RecordWriter(out, "glyph", code).comment(charComment(code));
        for (int e = 0; e < glyph.strokeCount; ++e) {
            const uint8_t* s = glyph.strokes[e];
            RecordWriter(out, "stroke", e + 1, 2)
                .field("x1", s[0])
                .field("y1", s[1])
                .field("x2", s[2])
                .field("y2", s[3]);
        }
        writeStale(out, g, kGlyph, zx::glyphFields(glyph), 2);
    }
    writeTrailing(out, bytes, kFile);
    text = std::move(out);
    return true;
}

bool loadFont(const std::vector<TextRecord>& records, std::vector<uint8_t>& bytes, std::string& error) {
    std::vector<uint8_t> out, tail;
    PendingGlyph pending;
    // The last code accepted. It starts one below the first, so code + 1 is 32 for the first
    // glyph.
    int code = kFirst - 1;
    for (size_t k = 1; k < records.size(); ++k) {
        const TextRecord& r = records[k];
        FieldReader f(r, error);
        if (r.kind == "glyph") {
            if (pending.head != nullptr && !finishGlyph(pending, out, error)) return false;
            if (code == kLast) {
                error = atLine(r) + "more than the 95 glyphs of codes 32 to 126";
                return false;
            }
            if (!r.hasNumber || r.number != code + 1) {
                error = atLine(r) + "glyph " + std::to_string(code + 1) +
                        " comes next (glyphs in code order "
                        "from 32 to 126, each with its code)";
                return false;
            }
            ++code;
            pending = PendingGlyph{};
            pending.head = &r;
            if (!f.allUsed()) return false;
            continue;
        }
        if (r.kind == "trailing") {
            if (!readTrailing(r, tail, error)) return false;
            continue;
        }
        if (r.kind != "stroke" && r.kind != "stale") {
            error = atLine(r) + "unknown record '" + r.kind + "' (glyph, stroke, stale, trailing)";
            return false;
        }
        if (pending.head == nullptr) {
            error = atLine(r) + r.kind + " before the first glyph";
            return false;
        }
        if (r.kind == "stale") {
            pending.stale.push_back(&r);
            continue;
        }
        const int have = pending.glyph.strokeCount;
        if (!checkNumber(r, have + 1, error)) return false;
        // This limit keeps the index below at 10 or less, so it must stay ahead of the
        // strokes[have] access.
        if (have == kStrokes) {
            error = atLine(r) + "a glyph has at most 11 strokes";
            return false;
        }
        uint8_t* s = pending.glyph.strokes[have];
        if (!f.byte("x1", s[0]) || !f.byte("y1", s[1]) || !f.byte("x2", s[2]) || !f.byte("y2", s[3]) ||
            !f.allUsed())
            return false;
        pending.glyph.strokeCount = static_cast<uint8_t>(have + 1);
    }
    if (pending.head != nullptr && !finishGlyph(pending, out, error)) return false;
    // A gap was refused above, so only a text that stops early fails here, such as one ending at
    // code 90.
    if (code != kLast) {
        error = "the font has glyphs for codes 32 to " + std::to_string(code) + "; it needs all of 32 to 126";
        return false;
    }
    // Trailing bytes were kept apart, so their records may stand anywhere after the header and
    // still land after glyph 126.
    out.insert(out.end(), tail.begin(), tail.end());
    bytes = std::move(out);
    return true;
}

}  // namespace cli
