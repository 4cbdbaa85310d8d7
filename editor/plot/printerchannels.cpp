// The printer channels of the dot-matrix output and the page previews of a run.
#include "editor/plot/printerchannels.h"

#include <string>

#include "editor/core/editor.h"
#include "platform/files.h"

namespace zx {

bool PrinterChannels::control(const uint8_t* data, size_t size) {
    if (preview_ != nullptr) preview_->take(data, size);
    console_.present();
    return printer_.write(data, size);
}

uint8_t PrinterChannels::graphics(uint8_t byte) {
    if (preview_ != nullptr) preview_->take(byte);
    return printer_.printByte(byte);
}

bool PrinterChannels::finish() {
    console_.present();
    return printer_.close();
}

plat::PrinterModel printerModel(int plotDevice) {
    switch (plotDevice) {
        case 2: return plat::PrinterModel::kEpson144;
        case 3: return plat::PrinterModel::kIbm;
        default: return plat::PrinterModel::kEpson216;
    }
}

std::string previewFileName(const std::string& preview, int n) {
    if (n <= 0) return preview;
    const size_t slash = preview.rfind('/');
    size_t dot = preview.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
        dot = preview.size();
    return preview.substr(0, dot) + "-" + std::to_string(n) + preview.substr(dot);
}

std::string nextPreviewFile(Editor& ed) {
    const int n = ++ed.previewPages;
    if (n == 2) {
        // The first page gets its number once a second one follows; a failed rename leaves
        // it under the plain name, which is still a good picture.
        plat::renameFile(ed.previewFile, previewFileName(ed.previewFile, 1));
    }
    return previewFileName(ed.previewFile, n == 1 ? 0 : n);
}

}  // namespace zx
