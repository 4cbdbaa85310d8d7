// What export and plot draw: a drawing with the symbol library and the stroke font it is
// drawn with, found by the editor's data-path rules or given by the user.
#pragma once
#include <string>

#include "editor/core/drawing.h"
#include "editor/core/library.h"
#include "editor/core/strokefont.h"

namespace cli {

struct Scene {
    zx::Drawing drawing;
    zx::SymbolLibrary library;
    zx::StrokeFont font;
};

// The library and font: a name without extension is looked for as the editor looks for it
// (the current directory, the user's data directory, the program's own); a name with a
// directory or with its extension is that file. Empty names give the defaults "electron" and
// "linechar". False with a message naming the file and the trouble.
bool loadLibraryAndFont(const std::string& libraryName, const std::string& fontName, Scene& scene,
                        std::string& error);

// Reads a drawing file; false with what is wrong with it.
bool loadDrawingFile(const std::string& path, zx::Drawing& out, std::string& error);

}  // namespace cli
