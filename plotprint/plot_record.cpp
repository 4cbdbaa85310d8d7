#include "plotprint/plot_record.h"

#include "platform/numbers.h"

namespace tav {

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
        rec.second = plat::wordOrZero(rest.substr(0, rest.empty() ? 0 : rest.size() - 1));
        return rec;
    }
    rec.first = plat::wordOrZero(rest.substr(0, comma));
    // The text after the comma, without the line's last character; a comma at the very end
    // leaves nothing.
    std::string_view after = rest.substr(comma + 1);
    rec.second = plat::wordOrZero(after.substr(0, after.empty() ? 0 : after.size() - 1));
    return rec;
}

int16_t dotPosition(int16_t v) {
    // v / 5.56 = 25 v / 139; rounded half away from zero as floor((50 |v| + 139) / 278).
    int32_t magnitude = v < 0 ? -static_cast<int32_t>(v) : v;
    int32_t dots = (50 * magnitude + 139) / 278;
    return static_cast<int16_t>(v < 0 ? -dots : dots);
}

}  // namespace tav
