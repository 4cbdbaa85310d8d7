// SPACE: the room left in the Drawing.
#include <string>

#include "editor/commands/commands.h"
#include "editor/core/drawing.h"
#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/status.h"

namespace zx {

void space(Editor& ed) {
    const Drawing& d = ed.drawing;
    clearStatusFrom(ed, 1);
    // The character pool is indexed from 1, so the free count needs the extra 1: with
    // nextFreeIndex at 1 the whole of kMaxChars is reported.
    writeStatus(ed, "Space left:  " + std::to_string(Drawing::kMaxLines - d.lineCount()) + " Lines   " +
                        std::to_string(Drawing::kMaxSymbols - d.symbolCount()) + " Symbols   " +
                        std::to_string(Drawing::kMaxLabels - d.labelCount()) + " Labels   " +
                        std::to_string(Drawing::kMaxChars + 1 - d.nextFreeIndex()) + " Char." +
                        "   Hit any key");
    // Waiting here keeps the figures readable, since the command prompt is shown again right
    // after.
    waitForKey(ed);
    showCommandPrompt(ed);
}

}  // namespace zx
