// The symbol list's picture of the highlighted symbol: drawn large in the right half of the
// screen, with its name and description under it.
#pragma once

namespace zx {
struct Editor;
struct Geometry;
struct SymbolDef;

// Where the picture goes. All positions are screen pixels.
struct SymbolPreview {
    int halfLeft = 0;                              // first column of the right half
    int left = 0, top = 0, right = 0, bottom = 0;  // the box the symbol is fitted in
    int scale = 10;                                // in tenths, as a placement's scale
    int x = 0, y = 0;                              // the reference point at that scale
    int nameX = 0, nameY = 0;                      // the name, centred under the box
    int descriptionX = 0, descriptionY = 0;        // the description, under the name
};

// The largest scale at which the definition's lines, as drawSymbol draws them at orientation
// 0, fit the box (at most kMaxPreviewScale; at least 1, cut at the box when even that is too
// large), and the reference point that centres them there. A definition without lines, or
// with all its points in one spot, is shown at scale 10.
constexpr int kMaxPreviewScale = 1000;
SymbolPreview previewLayout(const Geometry& geo, const SymbolDef& def);

// Clears the right half of the screen and draws the definition there in drawColour by
// previewLayout, in copy mode (the list's own mode); with def nullptr the half is only cleared.
// The viewport, the pen and the colour are left as they were.
void drawSymbolPreview(Editor& ed, const SymbolDef* def);

}  // namespace zx
