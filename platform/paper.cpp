#include "platform/paper.h"

#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/ascii.h"
#include "platform/printed_page.h"

namespace plat {
namespace {

constexpr double kPointsPerInch = 72;
constexpr double kMmPerInch = 25.4;

// The first word of /etc/papersize that is not in a comment.
std::string papersizeName(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string word;
        if (words >> word) return asciiLower(word);
    }
    return "";
}

}  // namespace

bool paperNamed(const std::string& name, PaperKind& kind) {
    const std::string n = asciiLower(name);
    if (n == "letter")
        kind = PaperKind::kLetter;
    else if (n == "a4")
        kind = PaperKind::kA4;
    else if (n == "continuous")
        kind = PaperKind::kContinuous;
    else
        return false;
    return true;
}

PaperKind choosePaper(int localeHeightMm, int localeWidthMm, const std::string& papersize) {
    if (localeHeightMm == 297 && localeWidthMm == 210) return PaperKind::kA4;
    if (localeHeightMm == 279 && localeWidthMm == 216) return PaperKind::kLetter;
    PaperKind kind = PaperKind::kLetter;
    if (paperNamed(papersizeName(papersize), kind) && kind != PaperKind::kContinuous) return kind;
    return PaperKind::kLetter;
}

PaperKind defaultPaper() {
    int height = 0, width = 0;
#ifdef LC_PAPER  // the C library's paper of the locale, where it has one (glibc)
    // Only a locale of a place says something: the answer of C, C.UTF-8 and POSIX is a
    // default of the C library, not a choice of the system's.
    const char* was = std::setlocale(LC_PAPER, nullptr);
    const std::string saved = was != nullptr ? was : "C";
    const char* set = std::setlocale(LC_PAPER, "");
    const std::string name = set != nullptr ? set : "C";
    if (name != "C" && name != "POSIX" && name.rfind("C.", 0) != 0) {
        height = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT)));
        width = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo(_NL_PAPER_WIDTH)));
    }
    std::setlocale(LC_PAPER, saved.c_str());
#endif
    // As libpaper: PAPERSIZE names the size, else the file PAPERCONF names or /etc/papersize.
    const char* env = std::getenv("PAPERSIZE");
    std::string papersize = env != nullptr ? env : "";
    const char* conf = std::getenv("PAPERCONF");
    std::ifstream file(conf != nullptr && *conf != '\0' ? conf : "/etc/papersize");
    if (papersize.empty() && file) {
        std::ostringstream text;
        text << file.rdbuf();
        papersize = text.str();
    }
    return choosePaper(height, width, papersize);
}

SheetLayout layOutSheets(PaperKind kind, int64_t paperTicks) {
    SheetLayout out;
    double widthInches = 8.5, heightInches = 11;
    if (kind == PaperKind::kA4) {
        widthInches = 210 / kMmPerInch;
        heightInches = 297 / kMmPerInch;
    }
    out.widthPoints = widthInches * kPointsPerInch;
    if (kind == PaperKind::kContinuous) {
        out.sheetTicks = std::max<int64_t>(paperTicks, kTicksPerInch / 6);
        out.heightPoints = static_cast<double>(out.sheetTicks) * kPointsPerInch / kTicksPerInch;
        out.sheets = 1;
        return out;
    }
    out.heightPoints = heightInches * kPointsPerInch;
    // A sheet holds a whole number of ticks; the A4 sheet's fraction of a tick is not printed.
    out.sheetTicks = static_cast<int64_t>(std::floor(heightInches * kTicksPerInch));
    out.sheets = static_cast<int>(std::max<int64_t>(1, (paperTicks + out.sheetTicks - 1) / out.sheetTicks));
    return out;
}

}  // namespace plat
