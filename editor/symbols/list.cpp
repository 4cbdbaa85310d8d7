// The symbol list: the library's named symbols in name order, 20 to a page, in the left half
// of the screen, with a highlight moved by the arrow keys; the right half shows the highlighted
// symbol. The screen is put back on close.
#include <algorithm>
#include <cstdio>
#include <string>

#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "editor/symbols/preview.h"
#include "editor/symbols/symbols.h"

namespace zx {

namespace {

constexpr int kRowsPerPage = 20;

// The slot at a position of the sorted index; nullptr for a position or slot out of range.
const SymbolDef* entryAt(const SymbolLibrary& lib, int position) {
    if (position < 1 || position > std::min<int>(lib.count, SymbolLibrary::kSlots)) return nullptr;
    const int slot = lib.sortedIndex[static_cast<size_t>(position)];
    if (slot < 1 || slot > SymbolLibrary::kSlots) return nullptr;
    return &lib.slots[static_cast<size_t>(slot)];
}

struct ListState {
    int first = 0;  // lowest position holding a named symbol
    int count = 0;  // last position
    int page = 1;
    int rows = 0;
    int top = 0;     // position shown in row 1
    int cursor = 1;  // row
    plat::Image highlight;
};

void invertRow(Editor& ed, ListState& st, int row) {
    const int rh = ed.geo.rowHeight;
    const int y1 = (row + 1) * rh, y2 = (row + 2) * rh - 1;
    ed.gfx.getImage(31, y1, 48, y2, st.highlight);
    ed.gfx.putImage(31, y1, st.highlight, plat::kNotPut);
}

// The symbol of the cursor row, in the right half.
void showHighlighted(Editor& ed, const ListState& st) {
    drawSymbolPreview(ed, entryAt(ed.library, st.top + st.cursor - 1));
}

// Within the page: the old row's highlight inverted back, the new row's inverted.
void moveCursor(Editor& ed, ListState& st, int row) {
    invertRow(ed, st, st.cursor);
    st.cursor = row;
    invertRow(ed, st, st.cursor);
    showHighlighted(ed, st);
}

// Draws page st.page with the cursor on its first row, or on its last with onLastRow.
void drawPage(Editor& ed, ListState& st, bool onLastRow) {
    plat::Graphics& g = ed.gfx;
    const Geometry& geo = ed.geo;
    g.clearViewPort();
    g.setColor(ed.settings.drawColour);
    g.line(geo.maxX / 2 - 4, 0, geo.maxX / 2 - 4, geo.maxY);
    g.outTextXY(0, geo.menuTextTop, "           Symbols");
    g.outTextXY(0, geo.maxY - 7, "PgUp   PgDn   <RET> select   <ESC> exit");

    st.rows = listPageRows(st.count - st.first + 1, st.page);
    st.top = (st.page - 1) * kRowsPerPage + st.first;
    for (int r = 1; r <= st.rows; ++r) {
        const int position = st.top + r - 1;
        const SymbolDef* def = entryAt(ed.library, position);
        if (def == nullptr) continue;
        char number[16];
        std::snprintf(number, sizeof number, "%3d", position - st.first + 1);
        g.outTextXY(0, (r + 1) * geo.rowHeight + geo.menuTextTop,
                    std::string(number) + " " + def->name + "   " + def->description);
    }
    st.cursor = onLastRow ? st.rows : 1;
    invertRow(ed, st, st.cursor);
    showHighlighted(ed, st);
    discardKeys(ed);
}

}  // namespace

int listPageRows(int listed, int page) {
    if (listed <= 0 || page < 1) return 0;
    if (page * kRowsPerPage <= listed) return kRowsPerPage;
    return listed % kRowsPerPage;
}

std::string chooseSymbol(Editor& ed) {
    const SymbolLibrary& lib = ed.library;
    ListState st;
    st.count = std::min<int>(lib.count, SymbolLibrary::kSlots);
    for (int p = 1; p <= st.count && st.first == 0; ++p) {
        const SymbolDef* def = entryAt(lib, p);
        if (def != nullptr && !def->name.empty()) st.first = p;
    }
    if (st.first == 0) return {};

    plat::Graphics& g = ed.gfx;
    const Geometry& geo = ed.geo;
    std::string result;
    setScreenViewport(ed);
    plat::Image saved, savedRight;
    g.getImage(0, 0, geo.maxX / 2, geo.maxY, saved);
    g.getImage(geo.maxX / 2 + 1, 0, geo.maxX, geo.maxY, savedRight);
    g.setViewPort(0, 0, geo.maxX / 2, geo.maxY, true);

    drawPage(ed, st, false);
    for (bool open = true; open;) {
        const uint8_t key = readKey(ed);
        const bool more = st.top + st.rows - 1 < st.count;
        if (key == kEnter) {
            const SymbolDef* def = entryAt(lib, st.top + st.cursor - 1);
            if (def != nullptr) result = def->name;
            open = false;
        } else if (key == kEsc) {
            open = false;
        } else if (key == 0) {
            switch (readKey(ed)) {
                case kUp:
                    if (st.cursor > 1) {
                        moveCursor(ed, st, st.cursor - 1);
                    } else if (st.page > 1) {
                        --st.page;
                        drawPage(ed, st, true);
                    }
                    break;
                case kPgUp:
                    if (st.page > 1) {
                        --st.page;
                        drawPage(ed, st, true);
                    }
                    break;
                case kDown:
                    if (st.cursor < st.rows) {
                        moveCursor(ed, st, st.cursor + 1);
                    } else if (more) {
                        ++st.page;
                        drawPage(ed, st, false);
                    }
                    break;
                case kPgDn:
                    if (more) {
                        ++st.page;
                        drawPage(ed, st, false);
                    }
                    break;
                default: break;
            }
        }
    }

    setScreenViewport(ed);
    g.putImage(0, 0, saved, plat::kCopyPut);
    g.putImage(geo.maxX / 2 + 1, 0, savedRight, plat::kCopyPut);
    g.moveTo(0, statusY(ed));
    return result;
}

void lisym(Editor& ed) { chooseSymbol(ed); }

}  // namespace zx
