// What must hold of a Drawing, as a text naming the first fault found (empty when all holds).
// Shared by the monkey test and the fuzz targets.
#pragma once
#include <string>

#include "editor/core/drawing.h"

namespace zxtest {

// The editor's limits: 100 lines, 50 symbols, 50 labels, 300 label characters.
inline std::string limitsFault(const zx::Drawing& d) {
    using zx::Drawing;
    std::string fault = d.problem();  // the image is sound first
    if (!fault.empty()) return fault;
    if (d.lineCount() > Drawing::kMaxLines)
        return "line count " + std::to_string(d.lineCount()) + " over the limit";
    if (d.symbolCount() > Drawing::kMaxSymbols)
        return "symbol count " + std::to_string(d.symbolCount()) + " over the limit";
    if (d.labelCount() > Drawing::kMaxLabels)
        return "label count " + std::to_string(d.labelCount()) + " over the limit";
    if (d.nextFreeIndex() - 1 > Drawing::kMaxChars)
        return std::to_string(d.nextFreeIndex() - 1) + " label characters, over the limit";
    return {};
}

// Every stored value as the commands store it: points on the world (0 to 999), a line's
// orientation code by its end points, symbol slots 1 to 100 with orientation 0 to 3 and a
// scale of 1 to 100 tenths, label scales 1 to 5.
inline std::string valuesFault(const zx::Drawing& d) {
    std::string fault = limitsFault(d);
    if (!fault.empty()) return fault;
    auto onWorld = [](int x, int y) { return x >= 0 && x <= 999 && y >= 0 && y <= 999; };
    for (int i = 1; i <= d.lineCount(); ++i) {
        const zx::DrawingLine l = d.line(i);
        const std::string at = "line " + std::to_string(i) + ": ";
        if (!onWorld(l.x1, l.y1) || !onWorld(l.x2, l.y2)) return at + "a point off the world";
        const int code = l.y1 == l.y2 ? 1 : l.x1 == l.x2 ? 2 : 0;
        if (l.orientation != code) return at + "orientation " + std::to_string(l.orientation);
    }
    for (int i = 1; i <= d.symbolCount(); ++i) {
        const zx::SymbolPlacement s = d.symbol(i);
        const std::string at = "symbol " + std::to_string(i) + ": ";
        if (!onWorld(s.x, s.y)) return at + "off the world";
        if (s.symbol < 1 || s.symbol > 100) return at + "slot " + std::to_string(s.symbol);
        if (s.orientation < 0 || s.orientation > 3) return at + "orientation " + std::to_string(s.orientation);
        if (s.scale < 1 || s.scale > 100) return at + "scale " + std::to_string(s.scale);
    }
    for (int i = 1; i <= d.labelCount(); ++i) {
        const zx::Label l = d.label(i);
        const std::string at = "label " + std::to_string(i) + ": ";
        if (!onWorld(l.x, l.y)) return at + "off the world";
        if (l.scale < 1 || l.scale > 5) return at + "scale " + std::to_string(l.scale);
    }
    return {};
}

}  // namespace zxtest
