// The page delivery as a module of its own, which the programs load only when a print goes
// to pdf: or cups:: a print to a file or a device, and every start, then go without cairo,
// libcups and the fifty libraries behind them.
#include "platform/pages/page_delivery.h"

extern "C" __attribute__((visibility("default"))) bool zeltorixDeliverPrintedPages(
    const plat::PageJob& job, const std::vector<uint8_t>& bytes, std::string& jobId, std::string& error) {
    return plat::deliverPrintedPages(job, bytes, jobId, error);
}
