// The least a plot printer can do, as the yardstick for TAVRIN's speed: one read of the whole
// file, one parse of its pen records, every pen-down line stepped dot by dot onto one page
// held whole in memory, and the page sent as the same 24-pin printer bytes TAVRIN sends
// (reset, bands of 24 rows, paper feeds, reset), so that the two outputs can be compared
// byte for byte. No screen, no keys, no checks beyond what the generated files need.
//
//   tavrin_onepass FILE.PLT OUT.prn
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kColumns = 1440;
constexpr int kRows = 5904;  // past the row of the largest file coordinate, 32767 / 5.56
constexpr int kPlane = kColumns;

std::vector<uint8_t> page(static_cast<size_t>(kRows / 8) * kPlane);

inline void dot(int r, int c) {
    if (r < 0 || r >= kRows || c < 0 || c >= kColumns) return;
    page[static_cast<size_t>(r >> 3) * kPlane + static_cast<size_t>(c)] |= static_cast<uint8_t>(0x80u >>
                                                                                                (r & 7));
}

void line(int r, int c, int r2, int c2) {
    int dr = r2 - r, dc = c2 - c;
    const int sr = dr < 0 ? -1 : 1, sc = dc < 0 ? -1 : 1;
    dr = std::abs(dr);
    dc = std::abs(dc);
    dot(r, c);
    if (dc > dr) {
        int e = dc / 2;
        for (int i = 0; i < dc; ++i) {
            c += sc;
            e += dr;
            if (e >= dc) r += sr, e -= dc;
            dot(r, c);
        }
    } else {
        int e = dr / 2;
        for (int i = 0; i < dr; ++i) {
            r += sr;
            e += dc;
            if (e >= dr) c += sc, e -= dr;
            dot(r, c);
        }
    }
}

int number(const char*& s) {
    while (*s == ' ') ++s;
    const bool negative = *s == '-';
    if (*s == '-' || *s == '+') ++s;
    int v = 0;
    while (*s >= '0' && *s <= '9') v = v * 10 + (*s++ - '0');
    return negative ? -v : v;
}

int dots(int v) {
    const int m = v < 0 ? -v : v;
    const int d = (50 * m + 139) / 278;
    return v < 0 ? -d : d;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tavrin_onepass FILE.PLT OUT.prn\n");
        return 2;
    }
    const int in = open(argv[1], O_RDONLY);
    if (in < 0) return 1;
    std::vector<char> text;
    char block[1 << 16];
    for (ssize_t got; (got = read(in, block, sizeof block)) > 0;) text.insert(text.end(), block, block + got);
    close(in);
    text.push_back('\0');

    int penRow = 0, penColumn = 0, maxRow = 0, maxColumn = 0;
    for (const char* s = text.data(); *s != '\0';) {
        if (s[0] == 'P' && (s[1] == 'U' || s[1] == 'D')) {
            const bool down = s[1] == 'D';
            s += 2;
            const int first = number(s);
            if (*s == ',') ++s;
            const int second = number(s);
            const int row = dots(first), column = dots(second);
            if (row > maxRow) maxRow = row;
            if (column > maxColumn) maxColumn = column;
            if (down) line(penRow, penColumn, row, column);
            penRow = row;
            penColumn = column;
        }
        while (*s != '\0' && *s != '\n') ++s;
        if (*s == '\n') ++s;
    }
    if (maxColumn > kColumns - 1) maxColumn = kColumns - 1;

    const int columns = maxColumn + 1;
    std::vector<uint8_t> out = {0x1B, 0x40};
    for (int band = 0; band <= maxRow / 24; ++band) {
        out.insert(out.end(),
                   {0x1B, 0x2A, 39, static_cast<uint8_t>(columns % 256), static_cast<uint8_t>(columns / 256)});
        const uint8_t* top = &page[static_cast<size_t>(band) * 3 * kPlane];
        for (int c = 0; c < columns; ++c) out.insert(out.end(), {top[c], top[kPlane + c], top[2 * kPlane + c]});
        out.insert(out.end(), {0x1B, 0x4A, 0x18, 0x0D});
    }
    out.insert(out.end(), {0x1B, 0x40});
    const int fd = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || write(fd, out.data(), out.size()) != static_cast<ssize_t>(out.size()) || close(fd) != 0)
        return 1;
    return 0;
}
