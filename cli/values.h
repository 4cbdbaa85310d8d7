// The values that export and plot take on the command line.
#pragma once
#include <string>

namespace cli {

// A world area "X1,Y1,X2,Y2": two opposite corners in any order, as 16-bit numbers, or
// "world" for 0,0,999,999; the result has x1 < x2 and y1 < y2.
struct WorldArea {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
bool parseArea(const std::string& text, WorldArea& out, std::string& error);

// The longest length taken: far beyond any picture, short of sizes that overflow.
constexpr double kMaxLengthInches = 10000;

// A length with its unit: "10in", "250mm", "25cm", "720pt"; the result in inches, at most
// kMaxLengthInches.
bool parseLength(const std::string& text, double& inches, std::string& error);

}  // namespace cli
