#include "plotprint/plot_record.h"

namespace tav {

int16_t readNumberField(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) return 0;
    int32_t value = 0;
    for (; i < text.size(); ++i) {
        char ch = text[i];
        if (ch < '0' || ch > '9') return 0;
        value = value * 10 + (ch - '0');
        if (value > 32768) return 0;  // past the range whatever the sign
    }
    if (negative) value = -value;
    if (value > 32767) return 0;
    return static_cast<int16_t>(value);
}

PlotRecord parsePlotRecord(std::string_view line) {
    PlotRecord rec;
    if (line.size() < 2 || line[0] != 'P') return rec;
    if (line[1] == 'U') {
        rec.kind = RecordKind::kPenUp;
    } else if (line[1] == 'D') {
        rec.kind = RecordKind::kPenDown;
    } else {
        return rec;
    }
    std::string_view rest = line.substr(2);
    size_t comma = rest.find(',');
    if (comma == std::string_view::npos) {
        rec.first = 0;
        rec.second = readNumberField(rest.substr(0, rest.empty() ? 0 : rest.size() - 1));
        return rec;
    }
    rec.first = readNumberField(rest.substr(0, comma));
    // The text after the comma, without the line's last character; a comma at the very end
    // leaves nothing.
    std::string_view after = rest.substr(comma + 1);
    rec.second = readNumberField(after.substr(0, after.empty() ? 0 : after.size() - 1));
    return rec;
}

int16_t dotPosition(int16_t v) {
    // v / 5.56 = 25 v / 139; rounded half away from zero as floor((50 |v| + 139) / 278).
    int32_t magnitude = v < 0 ? -static_cast<int32_t>(v) : v;
    int32_t dots = (50 * magnitude + 139) / 278;
    return static_cast<int16_t>(v < 0 ? -dots : dots);
}

}  // namespace tav
