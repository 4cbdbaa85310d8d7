// The FilePicker: the files that match a mask, listed page by page over the top half of the
// screen, a highlight moved with the arrow keys, and the free space on request. The screen
// under it is saved when it opens and put back when it closes.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/picker.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "platform/directory.h"
#include "platform/graphics.h"

namespace zx {

namespace {

constexpr int kPathField = 60;
constexpr size_t kMaxNames = 500;
constexpr int kPageNames = 40;
constexpr int kColumns = 5;
constexpr int kColumnPitch = 128;  // pixels from one column of names to the next
constexpr int kLastColumnX = 512;
constexpr int kCellWidth = 96;  // 12 characters
constexpr size_t kCellChars = 12;

struct Picker {
    explicit Picker(Editor& e) : ed(e), g(e.gfx) {}
    Editor& ed;
    plat::Graphics& g;
    plat::Image saved;               // the screen under the picker
    plat::Image cell;                // one highlight cell
    std::vector<std::string> names;  // in the order the search delivered them
    std::string directory;           // of the expanded mask, with its closing '/'
    int page = 1;
    int onPage = 0;  // names on this page
    int pos = 1;     // highlighted position on the page, 1..40
};

int bottom(const Editor& ed) { return ed.geo.maxY / 2 + ed.geo.rowHeight; }
int messageY(const Editor& ed) { return ed.geo.maxY / 2 - 7; }

void pickerViewport(Picker& p) { p.g.setViewPort(0, 0, p.ed.geo.maxX, bottom(p.ed), true); }

void openPicker(Picker& p) {
    const Geometry& geo = p.ed.geo;
    setScreenViewport(p.ed);
    p.g.getImage(0, 0, geo.maxX, bottom(p.ed), p.saved);
    pickerViewport(p);
    p.g.clearViewPort();
    const int y = geo.rowHeight / 2 + geo.maxY / 2;
    p.g.line(0, y, geo.maxX, y);
}

void closePicker(Picker& p) {
    p.cell = plat::Image{};
    setScreenViewport(p.ed);
    p.g.putImage(0, 0, p.saved, plat::kCopyPut);
    p.saved = plat::Image{};
    p.g.moveTo(0, p.ed.geo.maxY - 7);
}

// Inverts the cell of a position: the highlight, and its removal.
void toggleCell(Picker& p, int pos) {
    const int rowHeight = p.ed.geo.rowHeight;
    const int x = kColumnPitch * ((pos - 1) % kColumns);
    const int y = rowHeight * ((pos - 1) / kColumns + 2);
    p.g.getImage(x, y, x + kCellWidth - 1, y + rowHeight - 1, p.cell);
    p.g.putImage(x, y, p.cell, plat::kNotPut);
}

void moveHighlight(Picker& p, int pos) {
    toggleCell(p, p.pos);
    p.pos = pos;
    toggleCell(p, p.pos);
}

int nameCount(const Picker& p) { return static_cast<int>(p.names.size()); }

// Shows a page; forwards puts the highlight on its first name, backwards on its last.
void showPage(Picker& p, int page, bool forwards) {
    const Geometry& geo = p.ed.geo;
    p.g.setViewPort(0, geo.rowHeight, geo.maxX, geo.maxY / 2 - geo.rowHeight, true);
    p.g.clearViewPort();
    pickerViewport(p);

    p.page = page;
    const int first = (page - 1) * kPageNames;
    const int last = std::min(first + kPageNames, nameCount(p));
    p.g.moveTo(0, 2 * geo.rowHeight + geo.menuTextTop);
    for (int i = first; i < last; ++i) {
        // A longer name is shown shortened; it is still chosen whole.
        p.g.outText(cellText(p.names[i]));
        if (p.g.getX() > kLastColumnX) p.g.moveTo(0, p.g.getY() + geo.rowHeight);
        while (p.g.getX() % kColumnPitch != 0) p.g.outText(" ");
    }

    p.onPage = last - first;
    p.pos = forwards ? 1 : p.onPage;
    toggleCell(p, p.pos);
    discardKeys(p.ed);
}

bool hasNextPage(const Picker& p) { return p.page * kPageNames < nameCount(p); }

void directoryError(Picker& p) {
    p.g.moveTo(0, messageY(p.ed));
    clearStatusFrom(p.ed, 1);
    p.g.outText("Unable to read directory.  Hit any key ");
    waitForKey(p.ed);
}

// F: the free space of the listed directory's file system, right-aligned in 9 characters
// at maxX - 176 over whatever is there; a wider figure runs on to the right and is clipped at
// the screen's edge. False when it cannot be asked.
bool showFreeSpace(Picker& p) {
    const int64_t bytes = plat::diskFree(p.directory);
    if (bytes < 0) return false;
    p.g.outTextXY(p.ed.geo.maxX - 176, messageY(p.ed), freeSpaceText(bytes));
    return true;
}

// Keys while the list is shown. Returns true when the picker is to close; result is set
// when a name was chosen.
bool listKey(Picker& p, std::string& result) {
    const uint8_t key = readKey(p.ed);
    if (key == kEnter) {
        result = p.directory + p.names[(p.page - 1) * kPageNames + p.pos - 1];
        return true;
    }
    if (key == kEsc) return true;
    if (key == 'F' || key == 'f') {
        if (showFreeSpace(p)) return false;
        directoryError(p);
        return true;
    }
    if (key != 0) return false;

    switch (readKey(p.ed)) {
        case kUp:
            if (p.pos > kColumns)
                moveHighlight(p, p.pos - kColumns);
            else if (p.pos == 1 && p.page != 1)
                showPage(p, p.page - 1, false);
            break;
        case kPgUp:
            if (p.page != 1) showPage(p, p.page - 1, false);
            break;
        case kDown:
            if (p.pos + kColumns <= p.onPage)
                moveHighlight(p, p.pos + kColumns);
            else if (p.pos == p.onPage && hasNextPage(p))
                showPage(p, p.page + 1, true);
            break;
        case kPgDn:
            if (hasNextPage(p)) showPage(p, p.page + 1, true);
            break;
        case kLeft:
            if (p.pos % kColumns != 1) moveHighlight(p, p.pos - 1);
            break;
        case kRight:
            if (p.pos % kColumns != 0 && p.pos != p.onPage) moveHighlight(p, p.pos + 1);
            break;
        default: break;
    }
    return false;
}

// Everything between opening and closing; returns the chosen path or empty.
std::string runPicker(Picker& p) {
    Editor& ed = p.ed;
    plat::Graphics& g = p.g;

    g.moveTo(0, ed.geo.menuTextTop);
    g.outText("Path: ");
    std::string answer = plat::expandPath(ed.settings.fileMask);
    // The whole offered path: a cut one would list another directory.
    editPath(ed, answer, kPathField);
    if (ed.escFlag) return {};
    if (answer.size() == 2 && answer[1] == ':') answer += "\\*.*";  // the drive's root

    clearStatusFrom(ed, 7);
    ed.settings.fileMask = plat::expandPath(answer);
    std::string name, ext;
    plat::splitPath(ed.settings.fileMask, p.directory, name, ext);
    pickerViewport(p);
    g.moveTo(6 * 8, ed.geo.menuTextTop);
    g.outText(ed.settings.fileMask);

    plat::DirSearch search;
    std::string found;
    const int error = search.findFirst(ed.settings.fileMask, found);
    if (error == plat::kDosNoMoreFiles) {
        g.outTextXY(0, messageY(ed), "** No filenames found **    Hit any key ");
        waitForKey(ed);
        return {};
    }
    if (error != plat::kDosOk) {
        directoryError(p);
        return {};
    }
    do p.names.push_back(found);
    while (p.names.size() < kMaxNames && search.findNext(found) == plat::kDosOk);

    showPage(p, 1, true);
    g.outTextXY(0, messageY(ed), "PgUp   PgDn   <RET> select   <ESC> exit   <F> disk space");
    std::string result;
    while (!listKey(p, result)) {
    }
    return result;
}

}  // namespace

std::string cellText(const std::string& name) {
    if (name.size() <= kCellChars) return name;
    // An extension of up to four characters after the dot is kept; the name before it
    // then still shows at least six.
    constexpr size_t kLongestKeptExtension = 5;  // with its dot
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0 && name.size() - dot <= kLongestKeptExtension) {
        const std::string ext = name.substr(dot);
        return name.substr(0, kCellChars - 1 - ext.size()) + "~" + ext;
    }
    return name.substr(0, kCellChars - 1) + "~";
}

std::string freeSpaceText(int64_t bytes) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%9" PRId64 "  bytes free", bytes);
    return buf;
}

std::string pickFile(Editor& ed) {
    Picker p(ed);
    openPicker(p);
    std::string result = runPicker(p);
    closePicker(p);
    return result;
}

}  // namespace zx
