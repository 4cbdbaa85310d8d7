// The PLOT screen: orientation, width, length and device in text mode, then the output.
#include "editor/plot/plotscreen.h"

#include <cstdio>
#include <string>

#include "editor/core/editor.h"
#include "editor/core/graphicsmode.h"
#include "editor/core/input.h"
#include "editor/core/status.h"
#include "editor/plot/plot.h"
#include "editor/plot/plotsetup.h"
#include "platform/ascii.h"
#include "platform/numbers.h"

namespace zx {

namespace {

constexpr int kSettleMs = 500;
constexpr int kNumberField = 6;
const char* const kMenuLine = "<V> Vertical  <H> Horizontal  <P> Printer  <ESC> Exit  ";

void showPlotScreen(Editor& ed) {
    ed.text.clear();
    writeAt(ed, 38, 1, "PLOT");
    writeAt(ed, 13, 3, kMenuLine);
}

// V or H, or Esc; P opens the device menu and shows the PLOT screen again.
uint8_t chooseOrientation(Editor& ed) {
    for (;;) {
        const uint8_t k = plotScreenKey(ed);
        if (k == kEsc || k == 'V' || k == 'H') return k;
        if (k == 'P') {
            choosePlotDevice(ed);
            showPlotScreen(ed);
        }
    }
}

// A size in inches from 1 to most, asked on `row` until one comes: the number and nothing
// else in the text. False for an empty answer.
bool askInches(Editor& ed, int row, const char* prompt, double most, double& inches) {
    for (;;) {
        clearRowFrom(ed, 1, row);
        ed.text.write(prompt);
        std::string answer;
        editTextOnTextScreen(ed, answer, kNumberField);
        if (answer.empty()) return false;
        double v = 0;
        if (plat::readDecimal(answer, v) && v >= 1 && v <= most) {
            inches = v;
            return true;
        }
    }
}

enum class Answer { kOutput, kPlotScreen, kLeave };

// Orientation, width and length for one output: kOutput when they are all given, kPlotScreen
// to show the PLOT screen again, kLeave for Esc there.
Answer askOutput(Editor& ed, PlotSetup& s) {
    const uint8_t k = chooseOrientation(ed);
    if (k == kEsc) return Answer::kLeave;
    ed.text.write(std::string(1, static_cast<char>(k)));
    s.horizontal = k == 'H';
    setDeviceSequences(s, ed.settings.plotDevice);

    double width = 0;
    if (!askInches(ed, 5, "Enter drawing width (1..8 in.):  ", 8, width)) return Answer::kPlotScreen;
    // A length beyond what the plot coordinates reach is said as the length that prints.
    const double length = printedLength(s, scaleForWidth(s, width), ed.settings.plotDevice);
    char figure[32];
    std::snprintf(figure, sizeof figure, "%5.2f", length);
    const std::string shown = std::string("Length = ") + figure + " in.";
    clearRowFrom(ed, 1, 7);
    ed.text.write(shown + "    " + "<RET> if OK  <L> set length  <ESC> to re-scale");

    const uint8_t answer = plotScreenKey(ed);
    if (answer == kEsc) return Answer::kPlotScreen;
    clearRowFrom(ed, static_cast<int>(shown.size()) + 1, 7);
    if (answer == 'L') {
        double typed = 0;
        if (!askInches(ed, 7, "Enter drawing length (1..20 in.):  ", 20, typed)) return Answer::kPlotScreen;
        applyLength(s, typed);
    }
    return Answer::kOutput;
}

}  // namespace

void writeAt(Editor& ed, int column, int row, const std::string& text) {
    ed.text.gotoXY(column, row);
    ed.text.write(text);
}

void clearRowFrom(Editor& ed, int column, int row) {
    ed.text.gotoXY(column, row);
    ed.text.clearToEol();
}

uint8_t plotScreenKey(Editor& ed) {
    // An arrow key (or a mouse movement) is no letter: its scan code must not read as H or P.
    return plat::asciiUpper(readWholeKey(ed));
}

void ScreenMonitor::walkStarting() {
    clearRowFrom(ed_, 1, kProgressRow);
    ed_.text.write(label_);
}

void ScreenMonitor::segmentsCounted(int32_t count) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%5d", static_cast<int>(count));
    writeAt(ed_, 7, kProgressRow, buf);
}

void ScreenMonitor::walkEnded() {
    if (!stopByEsc_) return;
    clearRowFrom(ed_, 1, kProgressRow);
    ed_.text.write("<ESC> to stop printer");
}

bool ScreenMonitor::stopRequested() {
    if (!stopByEsc_ || !keyWaiting(ed_)) return false;
    return plotScreenKey(ed_) == kEsc;
}

void choosePlotDevice(Editor& ed) {
    for (int d = 1; d <= kPlotDevices; ++d) writeAt(ed, 3, d + 4, kPlotDeviceTable[d - 1].menuText);
    writeAt(ed, 1, ed.settings.plotDevice + 4, "*");
    writeAt(ed, 3, 10, "Select: ");
    for (;;) {
        const uint8_t k = plotScreenKey(ed);
        if (k == kEnter || k == kEsc) return;
        if (k >= '1' && k <= '0' + kPlotDevices) {
            ed.settings.plotDevice = k - '0';
            return;
        }
    }
}

void plotDialog(Editor& ed, PlotSetup& s) {
    const std::array<uint32_t, 16> shown = shownColours(ed);
    ed.gfx.restoreCrtMode();
    ed.console.delay(kSettleMs);
    for (;;) {
        showPlotScreen(ed);
        const Answer answer = askOutput(ed, s);
        if (answer == Answer::kLeave) break;
        if (answer == Answer::kPlotScreen) continue;
        const int device = ed.settings.plotDevice;
        finishScales(s, device);
        s.writeFailed = false;
        if (device == kHpglDevice)
            writePlotFile(ed, s);
        else
            printDotMatrix(ed, s);
    }
    reenterGraphics(ed, shown);
    ed.console.delay(kSettleMs);
}

}  // namespace zx
