// The paper a print is put on: continuous paper cut into sheets of a size, or left whole.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

enum class PaperKind { kLetter, kA4, kContinuous };

// letter, a4, continuous (any case). False for another name.
bool paperNamed(const std::string& name, PaperKind& kind);

// The paper the system is set for: the locale's LC_PAPER where one of a place is set (not C,
// C.UTF-8 or POSIX), else libpaper's setting (PAPERSIZE, else the file PAPERCONF names or
// /etc/papersize), else Letter.
PaperKind defaultPaper();
// The same choice from given answers, so it can be tried without the system's settings:
// the locale's paper height and width in millimetres (0 when it names none) and libpaper's
// setting, a paper name or a papersize file's text (empty when there is none).
PaperKind choosePaper(int localeHeightMm, int localeWidthMm, const std::string& papersize);

// How the print falls on the sheets. The print's column 0 lies 1/4 inch in from the left
// edge of every sheet, as the 8-inch line of a dot-matrix printer does on 8 1/2-inch paper;
// the paper's top is where the stream began. A sheet shows the stretch of the print from
// its top, sheet k from k * sheetTicks on, so a dot on a cut shows its part on each sheet.
struct SheetLayout {
    double widthPoints = 0;  // 1/72 inch
    double heightPoints = 0;
    double leftPoints = 18;  // where column 0 lies
    int64_t sheetTicks = 0;  // of the print per sheet (1/2160 inch)
    int sheets = 1;
};

// The sheets for a print of paperTicks (continuous: one sheet that long, at least 1/6 inch).
SheetLayout layOutSheets(PaperKind kind, int64_t paperTicks);

}  // namespace plat
