// The object file as DROBJ inserts it: at two positions in one command into an empty drawing,
// and once into a drawing near its limits. Each result is checked against what the file's
// words make of the drawing before, then on the screen, and through a SAVE loaded back.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/core/input.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "editor/drawing_invariants.h"
#include "editor/files/files.h"
#include "editor/files/objectfile.h"
#include "fuzz/fuzz_editor.h"
#include "platform/snapshot.h"

namespace {

using zx::Drawing;
using zxfuzz::expect;
using zxfuzz::Keys;

zxfuzz::FuzzEditor fe;

constexpr const char* kReadFailure = "  Unable to read file.  Hit any key";
constexpr const char* kTooManyLines = "  Too many lines.  Hit any key ";
constexpr const char* kTooManySymbols = "  Too many symbols.  Hit any key ";
constexpr const char* kTooManyLabels = "  Too many labels.  Hit any key ";
constexpr const char* kTooManyChars = "  Too many characters.  Hit any key ";

// How one insertion ends: with no message (the next position is asked for) or with the
// message given.
struct Outcome {
    const char* message = nullptr;
    bool stopped() const { return message != nullptr; }
};

bool inWorld(int v) { return v >= 0 && v <= 999; }

// One insertion of the object at (px, py), worked out on the image's words as the format's
// decoder reads them: the counts tested against the room left before any element of their
// kind is inserted (a count is too many only when all its elements are in the file, else
// the file is damaged), elements landing off the world skipped, a label's characters put
// into the pool from the next free index whether or not the label is then kept. Where the
// editor chooses, this follows it: a placement of a slot outside 1 to 100 or a turn outside
// 0 to 3 is skipped, and so is a label without characters.
Outcome insertObject(Drawing& d, const zx::DecodedObject& obj, int px, int py) {
    using zx::ObjectPart;
    auto check = [&](ObjectPart part, int inUse, int most, const char* tooMany) -> const char* {
        if (!obj.counted(part)) return kReadFailure;
        if (inUse + obj.count(part) > most) return obj.whole(part) ? tooMany : kReadFailure;
        return nullptr;
    };
    auto end = [&](ObjectPart part) { return Outcome{obj.whole(part) ? nullptr : kReadFailure}; };

    if (const char* m = check(ObjectPart::kLines, d.lineCount(), Drawing::kMaxLines, kTooManyLines)) return {m};
    for (const zx::ObjectLine& l : obj.object.lines) {
        const int x1 = l.x1 + px, y1 = l.y1 + py, x2 = l.x2 + px, y2 = l.y2 + py;
        if (!inWorld(x1) || !inWorld(y1) || !inWorld(x2) || !inWorld(y2)) continue;
        const int at = Drawing::kLineTable + 10 * d.lineCount();
        const int values[5] = {x1, y1, x2, y2, l.orientation};
        for (int k = 0; k < 5; ++k) d.setWord(at + 2 * k, static_cast<int16_t>(values[k]));
        d.setLineCount(static_cast<int16_t>(d.lineCount() + 1));
    }
    if (end(ObjectPart::kLines).stopped()) return end(ObjectPart::kLines);

    if (const char* m = check(ObjectPart::kPlacements, d.symbolCount(), Drawing::kMaxSymbols, kTooManySymbols))
        return {m};
    for (const zx::ObjectPlacement& p : obj.object.placements) {
        const int x = p.x + px, y = p.y + py;
        if (!inWorld(x) || !inWorld(y) || p.symbol < 1 || p.symbol > 100 || p.orientation < 0 ||
            p.orientation > 3)
            continue;
        const int at = Drawing::kSymbolTable + 10 * d.symbolCount();
        const int values[5] = {x, y, p.symbol, p.orientation, p.scale};
        for (int k = 0; k < 5; ++k) d.setWord(at + 2 * k, static_cast<int16_t>(values[k]));
        d.setSymbolCount(static_cast<int16_t>(d.symbolCount() + 1));
    }
    if (end(ObjectPart::kPlacements).stopped()) return end(ObjectPart::kPlacements);

    if (const char* m = check(ObjectPart::kLabels, d.labelCount(), Drawing::kMaxLabels, kTooManyLabels))
        return {m};
    for (const zx::ObjectLabel& l : obj.object.labels) {
        const int len = static_cast<int>(l.text.size());
        const int slot = Drawing::kLabelTable + 8 * d.labelCount();  // the sentinel
        const int start = d.word(slot + 6);
        if (start + len >= Drawing::kMaxChars) return {kTooManyChars};
        for (int k = 0; k < len; ++k)
            d.image[static_cast<size_t>(Drawing::kPool + start - 1 + k)] = static_cast<uint8_t>(
                l.text[static_cast<size_t>(k)]);
        const int x = l.x + px, y = l.y + py;
        if (!inWorld(x) || !inWorld(y) || len == 0) continue;
        d.setWord(slot, static_cast<int16_t>(x));
        d.setWord(slot + 2, static_cast<int16_t>(y));
        d.setWord(slot + 4, l.scale);
        d.setWord(slot + 8 + 6, static_cast<int16_t>(start + len));
        d.setLabelCount(static_cast<int16_t>(d.labelCount() + 1));
    }
    return end(ObjectPart::kLabels);
}

// The Drawing after DROBJ is the one worked out, byte for byte: the old items, every slot
// beyond the counts and the pool beyond the characters put in as they were.
void checkDrawing(const Drawing& want, const Drawing& got, const std::string& when) {
    const std::string fault = zxtest::limitsFault(got);
    expect(fault.empty(), when + ": " + fault);
    auto same = [&](int from, int to) {
        return std::equal(want.image.begin() + from, want.image.begin() + to, got.image.begin() + from);
    };
    expect(same(Drawing::kLineTable, Drawing::kSymbolTable), when + ": the line table");
    expect(same(Drawing::kSymbolTable, Drawing::kLabelTable), when + ": the symbol table");
    expect(same(Drawing::kLabelTable, Drawing::kPool), when + ": the label table");
    expect(same(Drawing::kPool, Drawing::kLineCountAt), when + ": the pool");
    expect(same(Drawing::kLineCountAt, Drawing::kImageSize), when + ": the counts");
}

std::string rtrim(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The StatusLine after the command: the last message, or the question for the next position.
void checkStatus(const std::string& line, const Outcome& o, const std::string& when) {
    auto endsWith = [&](const std::string& tail) {
        return line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (!o.stopped()) {
        expect(endsWith("DROBJ  Position object"), when + ": the StatusLine shows \"" + line + "\"");
        return;
    }
    const bool shown = endsWith(rtrim(std::string("DROBJ") + o.message));
    expect(shown, when + ": the StatusLine shows \"" + line + "\", not " + o.message);
}

// The screen's pixels in two parts: within the DrawingArea, and outside it above the
// StatusLine (the menu and the rows between), where DROBJ never draws.
std::vector<uint8_t> pixels(const zx::Editor& ed, bool area) {
    std::vector<uint8_t> out;
    const plat::Framebuffer& fb = fe.screen.fb;
    const int status = std::clamp(zx::statusY(ed), 0, fb.height);
    const int right = std::clamp(ed.geo.areaRight + 1, 0, fb.width);
    for (int y = 0; y < status; ++y) {
        const auto row = fb.pixels.begin() + static_cast<std::ptrdiff_t>(y) * fb.width;
        const bool inArea = y <= ed.geo.areaBottom;
        if (area && inArea) out.insert(out.end(), row, row + right);
        if (!area) out.insert(out.end(), row + (inArea ? right : 0), row + fb.width);
    }
    return out;
}

// The editor with the Drawing given, the window at (ox, oy), the cursor at (cx, cy) and the
// screen drawn as the main loop leaves it before a command.
zx::Editor& prepare(const Drawing& d, int ox, int oy, int cx, int cy) {
    zx::Editor& ed = fe.start();
    ed.drawing = d;
    ed.win.originX = static_cast<int16_t>(ox);
    ed.win.originY = static_cast<int16_t>(oy);
    ed.cursorX = static_cast<int16_t>(cx);
    ed.cursorY = static_cast<int16_t>(cy);
    zx::rdraw(ed);
    ed.gfx.moveTo(0, zx::statusY(ed));
    zx::clearStatusFrom(ed, 21);
    return ed;
}

// DROBJ as typed; then the screen: nothing drawn outside the DrawingArea but the StatusLine,
// and within it what a redraw of the result shows, since everything inserted is drawn at
// once. The redraw leaves out a label of a negative scale (which only a damaged file gives):
// its test of where a label reaches takes the scale to be positive. Gives the StatusLine
// that DROBJ left.
std::string runDrobj(zx::Editor& ed, const Keys& keys, const std::string& when) {
    const std::vector<uint8_t> outside = pixels(ed, false);
    fe.run(zx::drobj, keys);
    const std::string status = plat::readStatusLine(fe.screen);
    expect(pixels(ed, false) == outside, when + ": DROBJ drew outside the DrawingArea");
    const std::vector<uint8_t> area = pixels(ed, true);
    const Drawing kept = ed.drawing;
    zx::rdraw(ed);
    expect(ed.drawing.image == kept.image, when + ": the redraw changed the Drawing");
    bool allShown = true;
    for (int i = 1; i <= kept.labelCount(); ++i) allShown = allShown && kept.label(i).scale >= 0;
    if (allShown) expect(pixels(ed, true) == area, when + ": what DROBJ drew is not what the redraw shows");
    return status;
}

// The redraw and the full view within their bounds, then a SAVE that is the image byte for
// byte and that LOAD, in a fresh editor, takes back as the same Drawing.
void saveAndLoadBack(zx::Editor& ed, const std::string& when) {
    const Drawing kept = ed.drawing;
    zxfuzz::checkRedraw(ed, fe.screen, when);
    zxfuzz::checkFullView(ed, fe.screen, when);
    std::remove((zxfuzz::workDir() + "/OUT.PIC").c_str());
    fe.run(zx::save, Keys().text("DOUT").key(13));
    expect(ed.drawing.image == kept.image, "SAVE changed the Drawing " + when);
    const std::vector<uint8_t> saved = zxfuzz::readFile("OUT.PIC");
    expect(saved.size() == Drawing::kImageSize && std::equal(saved.begin(), saved.end(), kept.image.begin()),
           "the saved file is not the image " + when);

    zx::Editor& back = fe.start();
    fe.run(zx::load, Keys().text("OUT").key(13));
    expect(back.drawing.image == kept.image, "LOAD did not take back the Drawing saved " + when);
}

// Near the limits, with 270 characters in the pool.
Drawing nearlyFull() {
    return zxfuzz::nearlyFullDrawing([](int i) { return i < 44 ? 6 : 3; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A file beyond the largest read is refused before its first word.
    if (size > zx::kMaxObjectFileBytes) return 0;
    zxfuzz::writeFile("IN.OBJ", data, size);
    // The decoder gives back what it read: a sound object encodes to the bytes it took, and
    // those are all of the file but what follows the last element.
    const zx::DecodedObject obj = zx::decodeObject(data, size);
    expect(obj.used <= size, "the decoder went past the file");
    if (obj.sound()) {
        const std::vector<uint8_t> again = zx::encodeObject(obj.object);
        expect(again.size() == obj.used && std::equal(again.begin(), again.end(), data),
               "a sound object does not encode to its own bytes");
    }
    const Keys insert = Keys().key(13).text("IN").key(13);

    // An empty drawing: at (500, 500), then, unless that ended the command, at (463, 512),
    // reached with a step of 37 to the left and one of 12 up.
    {
        const Drawing before;
        zx::Editor& ed = prepare(before, 350, 350, 500, 500);
        Keys keys = insert;
        keys.text("37").ext(zx::kLeft).text("12").ext(zx::kUp);
        keys.list.insert(keys.list.end(), insert.list.begin(), insert.list.end());

        Drawing want = before;
        Outcome o = insertObject(want, obj, 500, 500);
        const bool twice = !o.stopped();
        if (twice) o = insertObject(want, obj, 463, 512);
        const std::string status = runDrobj(ed, keys, "two insertions");
        checkDrawing(want, ed.drawing, "two insertions");
        checkStatus(status, o, "two insertions");
        expect(ed.cursorX == (twice ? 463 : 500) && ed.cursorY == (twice ? 512 : 500), "the cursor after DROBJ");
        saveAndLoadBack(ed, "after two insertions");
    }

    // A drawing near its limits, the object at the world's right edge.
    {
        const Drawing before = nearlyFull();
        zx::Editor& ed = prepare(before, 700, 300, 999, 450);
        Drawing want = before;
        const Outcome o = insertObject(want, obj, 999, 450);
        const std::string status = runDrobj(ed, insert, "near the limits");
        checkDrawing(want, ed.drawing, "near the limits");
        checkStatus(status, o, "near the limits");
        saveAndLoadBack(ed, "after an insertion near the limits");
    }
    return 0;
}
