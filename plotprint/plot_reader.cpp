#include "plotprint/plot_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tav {

namespace {

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t kPrime3 = 0x165667B19E3779F9ull;

inline uint64_t rotl(uint64_t v, int n) { return (v << n) | (v >> (64 - n)); }

inline uint64_t laneRound(uint64_t lane, uint64_t word) { return rotl(lane + word * kPrime2, 31) * kPrime1; }

inline uint64_t mix(uint64_t h) {
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    return h ^ (h >> 32);
}

inline uint64_t word(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Four lanes of 8-byte words, each multiplied and rotated in turn, then the tail and the
// length: several bytes a clock, so that reading a file again costs little more than the read.
uint64_t blockDigest(const char* p, size_t n) {
    uint64_t a = kPrime1 + kPrime2, b = kPrime2, c = 0, d = 0 - kPrime1;
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        a = laneRound(a, word(p + i));
        b = laneRound(b, word(p + i + 8));
        c = laneRound(c, word(p + i + 16));
        d = laneRound(d, word(p + i + 24));
    }
    uint64_t h = rotl(a, 1) + rotl(b, 7) + rotl(c, 12) + rotl(d, 18) + n;
    for (; i + 8 <= n; i += 8) h = rotl(h ^ laneRound(0, word(p + i)), 27) * kPrime1 + kPrime3;
    for (; i < n; ++i) h = rotl(h ^ (static_cast<uint8_t>(p[i]) * kPrime3), 11) * kPrime1;
    return mix(h);
}

}  // namespace

bool PlotReader::open(const std::string& path) {
    pos_ = end_ = 0;
    block_[0] = 0;
    atEnd_ = failed_ = inLine_ = false;
    carried_ = carryLength_ = 0;
    digest_ = bytesRead_ = 0;
    return file_.open(path);
}

long long PlotReader::size() {
    file_.setRecordSize(1);
    return file_.recordCount();
}

bool PlotReader::readToEnd() {
    if (!file_.isOpen() || failed_) return false;
    pos_ = end_;
    inLine_ = false;
    carried_ = carryLength_ = 0;
    while (!atEnd_)
        if (!refill()) return false;
    return true;
}

void PlotReader::close() {
    if (file_.isOpen()) file_.close();
}

bool PlotReader::refill() {
    size_t got = 0;
    if (!file_.readBlock(block_.data(), kPlotBlockSize, got)) {
        failed_ = true;
        return false;
    }
    atEnd_ = got < kPlotBlockSize;
    pos_ = 0;
    end_ = got;
    block_[end_] = 0;
    digest_ = mix(digest_ ^ blockDigest(block_.data(), got));
    bytesRead_ += got;
    return true;
}

void PlotReader::keep(const char* data, size_t size) {
    const size_t take = std::min(size, sizeof carry_ - carried_);
    std::memcpy(carry_ + carried_, data, take);
    carried_ += take;
    carryLength_ += size;
    inLine_ = true;
}

// data holds the line's first characters, all of them when it is no longer than one more
// than a line keeps: a CR right before the LF is dropped only then, as a text line reads.
std::string_view PlotReader::cut(const char* data, size_t rawLength, bool lineEnd) const {
    if (lineEnd && rawLength > 0 && rawLength - 1 <= kPlotLineMax && data[rawLength - 1] == '\r')
        return {data, rawLength - 1};
    return {data, std::min(rawLength, kPlotLineMax)};
}

bool PlotReader::nextLine(std::string_view& line) {
    if (!file_.isOpen() || failed_) return false;
    for (;;) {
        if (pos_ < end_) {
            const char* at = block_.data() + pos_;
            const size_t left = end_ - pos_;
            const auto* lf = static_cast<const char*>(std::memchr(at, '\n', left));
            if (lf != nullptr) {
                const size_t n = static_cast<size_t>(lf - at);
                pos_ += n + 1;
                if (!inLine_) {
                    line = cut(at, n, true);
                    return true;
                }
                keep(at, n);
                inLine_ = false;
                line = cut(carry_, carryLength_, true);
                carried_ = carryLength_ = 0;
                return true;
            }
            keep(at, left);
            pos_ = end_;
        }
        if (atEnd_) {
            if (!inLine_) return false;
            inLine_ = false;
            line = cut(carry_, carryLength_, false);
            carried_ = carryLength_ = 0;
            return true;
        }
        if (!refill()) return false;
    }
}

namespace {

// Blanks, an optional sign and one to five digits within -32768 to 32767, as plat::wordOrZero
// takes them; false for anything it would need a closer look at.
inline bool plainNumber(const char*& s, int16_t& value) {
    while (*s == ' ') ++s;
    bool negative = false;
    if (*s == '-' || *s == '+') {
        negative = *s == '-';
        ++s;
    }
    int32_t v = 0;
    int digits = 0;
    while (static_cast<unsigned>(*s - '0') < 10u) {
        if (++digits > 5) return false;
        v = v * 10 + (*s - '0');
        ++s;
    }
    if (digits == 0 || v > (negative ? 32768 : 32767)) return false;
    value = static_cast<int16_t>(negative ? -v : v);
    return true;
}

}  // namespace

// "PU" or "PD", a number, a comma, a number, ";" and the line end (LF or CR LF): every field
// reads here just as parsePlotRecord reads it from the whole line. The 0 after the block
// stops every scan, so a line that may run on into the next block is left to nextLine.
bool PlotReader::plainRecord(PlotRecord& record) {
    const char* const start = block_.data() + pos_;
    const char* s = start;
    if (s[0] != 'P' || (s[1] != 'U' && s[1] != 'D')) return false;
    const RecordKind kind = s[1] == 'U' ? RecordKind::kPenUp : RecordKind::kPenDown;
    s += 2;
    int16_t first = 0, second = 0;
    if (!plainNumber(s, first) || *s != ',') return false;
    ++s;
    if (!plainNumber(s, second) || *s != ';') return false;
    ++s;
    if (static_cast<size_t>(s - start) > kPlotLineMax) return false;  // a line to be cut
    if (*s == '\r') ++s;
    if (*s != '\n') return false;
    pos_ = static_cast<size_t>(s + 1 - block_.data());
    record.kind = kind;
    record.first = first;
    record.second = second;
    return true;
}

bool PlotReader::nextRecord(PlotRecord& record) {
    for (;;) {
        if (!inLine_ && pos_ < end_ && plainRecord(record)) return true;
        std::string_view line;
        if (!nextLine(line)) return false;
        record = parsePlotRecord(line);
        if (record.kind != RecordKind::kSkip) return true;
    }
}

}  // namespace tav
