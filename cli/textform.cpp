// Reading and writing the record lines of the text forms.
#include "cli/textform.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace cli {

namespace {

// Turns the text form into records and records back into text, and carries image bytes that no
// field holds as "stale" records. On reading, parseTextForm cuts the text into lines, parseLine
// makes a TextRecord of each, and a FieldReader then converts the fields by name with range
// checks. allUsed comes last, because it compares the record's fields with the names read so far.
// On writing, a RecordWriter collects one line and appends it to the output when it is destroyed.
// Both directions share the quoting and hexadecimal rules, so a quoted text reads back byte for
// byte.
const char* const kHexDigits = "0123456789abcdef";

// Returns 0 to 15, or -1 for a character that is no hexadecimal digit; callers test for the
// negative value before combining two digits.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Counting '\r' as a blank lets lines that end in CR LF parse like those that end in LF alone,
// since lines are split at '\n' only.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Reads a quoted text starting at s[i] == '"'; i ends after the closing quote.
bool readQuoted(const std::string& s, size_t& i, std::string& out, std::string& error) {
    out.clear();
    ++i;
    while (i < s.size()) {
        const char c = s[i++];
        if (c == '"') return true;
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        // A backslash as the last character has nothing to escape and ends up as a missing closing
        // quote.
        if (i >= s.size()) break;
        const char e = s[i++];
        if (e == '"' || e == '\\') {
            out.push_back(e);
        } else if (e == 'x') {
            // Both digits are bounds-checked before use, so a line ending in "\x4" is refused
            // instead of read past its end. For "\x4f" hi is 4 and lo is 15, giving 4 * 16 + 15 =
            // 79.
            const int hi = i < s.size() ? hexValue(s[i]) : -1;
            const int lo = i + 1 < s.size() ? hexValue(s[i + 1]) : -1;
            if (hi < 0 || lo < 0) {
                error = "\\x needs two hexadecimal digits";
                return false;
            }
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            error = std::string("unknown escape \\") + e + " in a text (use \\\" \\\\ or \\xHH)";
            return false;
        }
    }
    error = "text without its closing quote";
    return false;
}

// Accepts an optional sign and decimal digits only, so "+5" and "-12" pass while "", "-", "3.5"
// and "0x10" fail. out is written only on success.
bool parseNumber(const std::string& s, long& out) {
    if (s.empty()) return false;
    size_t i = 0;
    if (s[0] == '-' || s[0] == '+') i = 1;
    if (i == s.size()) return false;
    for (size_t k = i; k < s.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(s[k]))) return false;
    // strtol reports overflow only through errno and never clears it, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const long v = std::strtol(s.c_str(), nullptr, 10);
    if (errno == ERANGE) return false;
    out = v;
    return true;
}

// One line into a record; false with a message (without the line number).
bool parseLine(const std::string& line, TextRecord& r, bool& empty, std::string& error) {
    size_t i = 0;
    std::vector<std::string> tokens;
    empty = true;
    for (;;) {
        while (i < line.size() && isBlank(line[i])) ++i;
        if (i >= line.size() || line[i] == '#') break;
        empty = false;
        // The word ends at a blank, '=', '"' or '#'. What stopped it decides what it is: '=' makes
        // it a field name, anything else a bare word.
        size_t start = i;
        while (i < line.size() && !isBlank(line[i]) && line[i] != '=' && line[i] != '"' && line[i] != '#') ++i;
        const std::string word = line.substr(start, i - start);
        if (i < line.size() && line[i] == '=') {
            if (word.empty()) {
                error = "a value without a field name";
                return false;
            }
            ++i;
            TextField f;
            f.name = word;
            if (i < line.size() && line[i] == '"') {
                if (!readQuoted(line, i, f.value, error)) return false;
                f.quoted = true;
            } else {
                // An unquoted value runs to the next blank or '#'. It may be empty, as in "x=",
                // which is left to the FieldReader call that reads it.
                start = i;
                while (i < line.size() && !isBlank(line[i]) && line[i] != '#') ++i;
                f.value = line.substr(start, i - start);
                // Refuses values such as 3=4 or ab"c, where two fields were probably run together
                // or a quote is misplaced.
                if (f.value.find('"') != std::string::npos || f.value.find('=') != std::string::npos) {
                    error = "field " + word + " has a value that cannot be read";
                    return false;
                }
            }
            // Only a quoted value can trip this, as in a="x"b=1, because an unquoted one already
            // ends at a blank, a '#' or the end of the line.
            if (i < line.size() && !isBlank(line[i]) && line[i] != '#') {
                error = "field " + word + " runs into the next one (separate fields with a blank)";
                return false;
            }
            // Bounded, so that the check for a field given twice stays short.
            if (r.fields.size() >= kMaxFieldsPerRecord) {
                error = "more than " + std::to_string(kMaxFieldsPerRecord) + " fields";
                return false;
            }
            for (const TextField& g : r.fields)
                if (g.name == f.name) {
                    error = "field " + f.name + " given twice";
                    return false;
                }
            r.fields.push_back(std::move(f));
            continue;
        }
        // An empty word here means the scan stopped on a '"' at once; since i has not moved, going
        // on would loop forever.
        if (word.empty()) {
            error = "a text outside a field (write name=\"...\")";
            return false;
        }
        // Bare words must come before the fields, so that kind, number and words can be taken from
        // the front of tokens.
        if (!r.fields.empty()) {
            error = "'" + word + "' after the fields";
            return false;
        }
        if (tokens.size() >= kMaxFieldsPerRecord) {
            error = "more than " + std::to_string(kMaxFieldsPerRecord) + " words";
            return false;
        }
        tokens.push_back(word);
    }
    if (empty) return true;
    // Reached by a line such as "x=1", which has fields but no bare word.
    if (tokens.empty()) {
        error = "a record needs its kind first";
        return false;
    }
    r.kind = tokens[0];
    size_t next = 1;
    long n = 0;
    if (tokens.size() > 1 && parseNumber(tokens[1], n)) {
        r.hasNumber = true;
        r.number = n;
        next = 2;
    }
    r.words.assign(tokens.begin() + static_cast<long>(next), tokens.end());
    return true;
}

}  // namespace

// The inverse of readQuoted. Quotes and backslashes get a backslash, printable ASCII stays, and
// each other byte, line ends included, becomes \xHH, so a text can't break the one-record-a-line
// rule.
std::string quoteText(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        // char may be signed; without the cast a byte such as 0xe9 could be negative and index
        // outside kHexDigits.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(ch);
        } else if (c >= 32 && c <= 126) {
            out.push_back(ch);
        } else {
            out += "\\x";
            out.push_back(kHexDigits[c >> 4]);
            out.push_back(kHexDigits[c & 15]);
        }
    }
    out.push_back('"');
    return out;
}

std::string toHex(const uint8_t* bytes, size_t n) {
    std::string out;
    out.reserve(2 * n);
    for (size_t k = 0; k < n; ++k) {
        out.push_back(kHexDigits[bytes[k] >> 4]);
        out.push_back(kHexDigits[bytes[k] & 15]);
    }
    return out;
}

// Lines are counted even when blank or only a comment, so the numbers in messages match the text
// as an editor shows it. out is replaced only when the whole text has been read; on failure it
// keeps its old content.
bool parseTextForm(const std::string& text, std::vector<TextRecord>& out, std::string& error) {
    std::vector<TextRecord> records;
    size_t pos = 0;
    int lineNo = 0;
    size_t fields = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        // Stepping past the '\n' may put pos one beyond the size, which ends the loop; a final
        // line end therefore adds no empty line.
        pos = end + 1;
        ++lineNo;
        TextRecord r;
        r.lineNo = lineNo;
        bool empty = true;
        std::string message;
        if (!parseLine(line, r, empty, message)) {
            error = "line " + std::to_string(lineNo) + ": " + message;
            return false;
        }
        if (empty) continue;
        // No file of these formats has so many records or fields; a text past them is
        // refused where it passes them, before it takes memory many times its size.
        fields += r.fields.size();
        // The record count is tested before the push, so exactly kMaxRecords records pass and the
        // next one fails. fields already includes the current record.
        if (records.size() >= kMaxRecords || fields > kMaxFields) {
            error = "line " + std::to_string(lineNo) + ": more than " +
                    (records.size() >= kMaxRecords ? std::to_string(kMaxRecords) + " records"
                                                   : std::to_string(kMaxFields) + " fields") +
                    ", more than any file of these formats holds";
            return false;
        }
        records.push_back(std::move(r));
    }
    out = std::move(records);
    return true;
}

std::string atLine(const TextRecord& r) { return "line " + std::to_string(r.lineNo) + ": "; }

// Marks the name as used as soon as it is found, which is what allUsed relies on. The pointer
// leads into the record, so that must outlive its use.
const TextField* FieldReader::find(const char* name) {
    for (const TextField& f : record_.fields)
        if (f.name == name) {
            used_.push_back(name);
            return &f;
        }
    return nullptr;
}

// Always returns false, so that a caller can set the message and leave with a single return
// statement.
bool FieldReader::fail(const std::string& message) {
    error_ = atLine(record_) + record_.kind + ": " + message;
    return false;
}

// A quoted number such as x="5" is refused, as is an empty value. out changes only when the value
// is in range, both bounds included.
bool FieldReader::number(const char* name, long min, long max, long& out) {
    const TextField* f = find(name);
    if (f == nullptr) return fail(std::string("missing field ") + name + "=");
    long v = 0;
    if (f->quoted || !parseNumber(f->value, v))
        return fail(std::string(name) + "=" + f->value + " is not a whole number");
    if (v < min || v > max)
        return fail(std::string(name) + "=" + f->value + " lies outside " + std::to_string(min) + " to " +
                    std::to_string(max));
    out = v;
    return true;
}

// The cast keeps the value only if min and max lie within the 16-bit range, as the bounds passed
// by int16 do.
bool FieldReader::small(const char* name, long min, long max, int16_t& out) {
    long v = 0;
    if (!number(name, min, max, v)) return false;
    out = static_cast<int16_t>(v);
    return true;
}

bool FieldReader::byte(const char* name, uint8_t& out) {
    long v = 0;
    if (!number(name, 0, 255, v)) return false;
    out = static_cast<uint8_t>(v);
    return true;
}

bool FieldReader::text(const char* name, std::string& out) {
    const TextField* f = find(name);
    if (f == nullptr) return fail(std::string("missing field ") + name + "=\"...\"");
    if (!f->quoted) return fail(std::string(name) + "= needs a quoted text");
    out = f->value;
    return true;
}

// Decodes pairs of digits in order, high digit first: "0aff" gives 10 and 255. An empty value is
// accepted and gives no bytes. The result is gathered apart, so out stays untouched on failure.
bool FieldReader::hex(const char* name, std::vector<uint8_t>& out) {
    const TextField* f = find(name);
    if (f == nullptr) return fail(std::string("missing field ") + name + "=");
    const std::string& h = f->value;
    if (f->quoted || h.size() % 2 != 0) return fail(std::string(name) + "= needs pairs of hexadecimal digits");
    std::vector<uint8_t> bytes;
    for (size_t k = 0; k < h.size(); k += 2) {
        const int hi = hexValue(h[k]), lo = hexValue(h[k + 1]);
        if (hi < 0 || lo < 0) return fail(std::string(name) + "= needs pairs of hexadecimal digits");
        bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    out = std::move(bytes);
    return true;
}

// Call this after the last read of a record; any field not asked for by then counts as unknown.
// Leftover bare words are refused too, but the record number is not looked at here.
bool FieldReader::allUsed() {
    for (const TextField& f : record_.fields)
        if (std::find(used_.begin(), used_.end(), f.name) == used_.end())
            return fail("unknown field " + f.name + "=");
    if (!record_.words.empty()) return fail("unexpected '" + record_.words.front() + "'");
    return true;
}

// A negative number means the record is written without one. The writer keeps a reference to out,
// which must outlive it.
RecordWriter::RecordWriter(std::string& out, const std::string& kind, long number, int indent)
    : out_(out), line_(static_cast<size_t>(indent), ' ') {
    line_ += kind;
    if (number >= 0) line_ += " " + std::to_string(number);
}

RecordWriter& RecordWriter::field(const char* name, long value) {
    line_ += std::string(" ") + name + "=" + std::to_string(value);
    return *this;
}

RecordWriter& RecordWriter::text(const char* name, const std::string& value) {
    line_ += std::string(" ") + name + "=" + quoteText(value);
    return *this;
}

RecordWriter& RecordWriter::hex(const char* name, const uint8_t* bytes, size_t n) {
    line_ += std::string(" ") + name + "=" + toHex(bytes, n);
    return *this;
}

// Add this last: the parser skips all that follows '#', so a field written after it would be lost
// on reading.
RecordWriter& RecordWriter::comment(const std::string& c) {
    line_ += "  # " + c;
    return *this;
}

// The line reaches the output only here. A writer used as a temporary ends with its statement, so
// records come out in statement order; a named one would hold its line back until its scope ends.
RecordWriter::~RecordWriter() { out_ += line_ + "\n"; }

std::string headerLine(const std::string& form) { return "zeltorix " + form + "\n"; }

// A header is exactly the kind word plus one bare word, with no number and no fields, as
// headerLine writes it.
std::string formOf(const std::vector<TextRecord>& records) {
    if (records.empty()) return {};
    const TextRecord& r = records.front();
    if (r.kind != "zeltorix" || r.hasNumber || r.words.size() != 1 || !r.fields.empty()) return {};
    return r.words.front();
}

// A record without a number passes, so hand-written texts can leave numbers out.
bool checkNumber(const TextRecord& r, long expected, std::string& error) {
    if (!r.hasNumber || r.number == expected) return true;
    error = atLine(r) + r.kind + " " + std::to_string(r.number) + " where " + r.kind + " " +
            std::to_string(expected) + " comes next (records are numbered from 1 in order)";
    return false;
}

// meaningful needs an entry for each of the size bytes. Zeros outside the written stretches are
// dropped, so the image the records are applied to must start out zeroed for a faithful round
// trip.
void writeStale(std::string& out, const uint8_t* bytes, size_t size, const std::vector<bool>& meaningful,
                int indent) {
    constexpr size_t kRun = 32;
    size_t k = 0;
    while (k < size) {
        if (meaningful[k] || bytes[k] == 0) {
            ++k;
            continue;
        }
        // A stretch starts at a nonzero byte and stops at a field's byte, after 32 bytes or at the
        // end of the image.
        size_t end = k;
        while (end < size && end - k < kRun && !meaningful[end]) ++end;
        // Trims zeros at the end but keeps those inside: 07 00 03 00 is written as 070003. Since
        // bytes[k] is not zero, at least one byte remains.
        size_t last = end;
        while (last > k && bytes[last - 1] == 0) --last;
        RecordWriter(out, "stale", -1, indent)
            .field("offset", static_cast<long>(k))
            .hex("hex", bytes + k, last - k);
        k = end;
    }
}

bool applyStale(const TextRecord& r, std::vector<uint8_t>& image, const std::vector<bool>& meaningful,
                std::string& error) {
    FieldReader f(r, error);
    long offset = 0;
    std::vector<uint8_t> bytes;
    // An offset equal to the image size passes this range; the check on the sum below then lets it
    // through only with empty hex.
    if (!f.number("offset", 0, static_cast<long>(image.size()), offset) || !f.hex("hex", bytes) || !f.allUsed())
        return false;
    if (static_cast<size_t>(offset) + bytes.size() > image.size()) {
        error = atLine(r) + "stale bytes run past the end (" + std::to_string(image.size()) + " bytes)";
        return false;
    }
    // Bytes are stored one by one, so a refusal halfway leaves the earlier ones in the image; the
    // caller has to discard it on false.
    for (size_t k = 0; k < bytes.size(); ++k) {
        if (meaningful[static_cast<size_t>(offset) + k]) {
            error = atLine(r) + "stale byte at offset " + std::to_string(offset + static_cast<long>(k)) +
                    " lies in a record's field";
            return false;
        }
        image[static_cast<size_t>(offset) + k] = bytes[k];
    }
    return true;
}

}  // namespace cli
