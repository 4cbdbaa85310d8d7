// The StatusLine and the one-line text fields.
#pragma once
#include <string>

namespace zx {
struct Editor;

int statusY(const Editor& ed);                 // maxY - 7
void clearStatusFrom(Editor& ed, int column);  // at the text position's y; pen to column
void showCommandPrompt(Editor& ed);
void writeStatus(Editor& ed, const std::string& text);                // OutText at the pen
void writeStatusAt(Editor& ed, int column, const std::string& text);  // on the StatusLine
// The whole StatusLine cleared, then text from column 1.
void writeStatusLine(Editor& ed, const std::string& text);
// A command's prompt or message: the StatusLine cleared from column 26 (at the pen's y), the
// text written there.
void writePrompt(Editor& ed, const std::string& text);
std::string formatCoordinates(int x, int y);  // "%3d  %3d"
void writeCoordinates(Editor& ed);            // read-out at (0, maxY - 7)
// Graphics text field at the pen. text: in and out. Sets escFlag on Esc.
void editText(Editor& ed, std::string& text, int maxLen);
// The graphics field for a path: as long as maxLen or the offered path, whichever is longer,
// so that an offered path is never cut (a cut one would name another file). A path longer
// than the rest of the line shows its last characters there. A path too long for the
// system fails where it is used, with that command's failure message.
void editPath(Editor& ed, std::string& path, int maxLen);
// The same on the text screen at the text cursor.
void editTextOnTextScreen(Editor& ed, std::string& text, int maxLen);
// The path field of editPath on the text screen: never shorter than the offered path.
void editPathOnTextScreen(Editor& ed, std::string& path, int maxLen);

}  // namespace zx
