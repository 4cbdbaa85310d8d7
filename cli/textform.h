// The readable text form of the binary files: one record a line, a kind word, the record's
// number, then labelled fields (name=value). Texts are quoted with C-like escapes so that any
// 8-bit character survives; bytes with no field of their own are written as hexadecimal.
// '#' starts a comment (outside quotes); blank lines and leading blanks are ignored.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace cli {

// "text" with \" \\ and \xHH for every byte outside the printable ASCII range.
std::string quoteText(const std::string& s);
std::string toHex(const uint8_t* bytes, size_t n);

struct TextField {
    std::string name;
    std::string value;  // quoted values are stored unquoted
    bool quoted = false;
};

struct TextRecord {
    int lineNo = 0;  // line of the text, from 1
    std::string kind;
    bool hasNumber = false;
    long number = 0;
    std::vector<std::string> words;  // bare words after the kind (the header's form name)
    std::vector<TextField> fields;
};

// The most records, fields in all and fields of one record a text form may have: many times
// what the largest file of these formats takes.
constexpr size_t kMaxRecords = 100000;
constexpr size_t kMaxFields = 400000;
constexpr size_t kMaxFieldsPerRecord = 64;

// Splits the text into records; false with "line N: ..." for a line that cannot be read.
bool parseTextForm(const std::string& text, std::vector<TextRecord>& out, std::string& error);

// Field access for one record; every failure gives "line N: ..." in error.
class FieldReader {
public:
    FieldReader(const TextRecord& record, std::string& error) : record_(record), error_(error) {}
    // A whole number field in [min, max].
    bool number(const char* name, long min, long max, long& out);
    bool int16(const char* name, int16_t& out) { return small(name, -32768, 32767, out); }
    bool byte(const char* name, uint8_t& out);
    bool text(const char* name, std::string& out);
    bool hex(const char* name, std::vector<uint8_t>& out);
    // Every field given was read by one of the calls above.
    bool allUsed();

private:
    bool small(const char* name, long min, long max, int16_t& out);
    const TextField* find(const char* name);
    bool fail(const std::string& message);
    const TextRecord& record_;
    std::string& error_;
    std::vector<std::string> used_;
};

std::string atLine(const TextRecord& r);  // "line N: "

// Appends "kind number name=value ..." with a line end.
class RecordWriter {
public:
    RecordWriter(std::string& out, const std::string& kind, long number = -1, int indent = 0);
    RecordWriter& field(const char* name, long value);
    RecordWriter& text(const char* name, const std::string& value);
    RecordWriter& hex(const char* name, const uint8_t* bytes, size_t n);
    RecordWriter& comment(const std::string& c);
    ~RecordWriter();

private:
    std::string& out_;
    std::string line_;
};

// The header line "zeltorix FORM" that opens every text form.
std::string headerLine(const std::string& form);
// The form a text names in its header, or empty when the first record is no header.
std::string formOf(const std::vector<TextRecord>& records);

// Checks the optional record number: it must be `expected` when given.
bool checkNumber(const TextRecord& r, long expected, std::string& error);

// The bytes of an image that no field holds (unused slots, bytes past a text's length) as
// "stale offset=N hex=..." records of at most 32 bytes each, for the stretches that are not
// all zero. meaningful[k] is true for the bytes the fields hold.
void writeStale(std::string& out, const uint8_t* bytes, size_t size, const std::vector<bool>& meaningful,
                int indent = 0);
// Puts the bytes of one "stale" record back into the image; refuses bytes that a field holds
// or that lie outside the image.
bool applyStale(const TextRecord& r, std::vector<uint8_t>& image, const std::vector<bool>& meaningful,
                std::string& error);

}  // namespace cli
