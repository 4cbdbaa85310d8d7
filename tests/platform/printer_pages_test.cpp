// The printer's page destinations: the bytes of both channels kept in their order until
// close(), then handed over once, whole, with the printer, paper and title they are for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/printer.h"

namespace {

struct Delivered {
    int calls = 0;
    plat::PageJob job{};
    std::vector<uint8_t> bytes;
    bool succeed = true;
};
Delivered delivered;

bool deliver(const plat::PageJob& job, const std::vector<uint8_t>& bytes, std::string& jobId,
             std::string& error) {
    ++delivered.calls;
    delivered.job = job;
    delivered.bytes = bytes;
    if (!delivered.succeed) {
        error = "no such queue";
        return false;
    }
    if (job.destination.rfind("cups:", 0) == 0) jobId = "q-" + std::to_string(delivered.calls);
    return true;
}

TEST(PrinterPages, TheBytesGoWholeAtCloseWithTheirPrinter) {
    delivered = Delivered{};
    plat::Printer printer("cups:q", 1234, deliver);
    printer.setModel(plat::PrinterModel::kIbm);
    printer.setPaper(plat::PaperKind::kA4);
    printer.setJobTitle("T");
    EXPECT_TRUE(printer.write("\x1b@", 2));
    EXPECT_EQ(printer.printByte(0x80), plat::kPrinterReady);
    const uint8_t more[] = {1, 2, 3};
    EXPECT_EQ(printer.printBytes(more, 3), plat::kPrinterReady);
    EXPECT_TRUE(printer.write("\r", 1));
    EXPECT_EQ(delivered.calls, 0) << "nothing goes before close";
    ASSERT_TRUE(printer.close());
    EXPECT_EQ(delivered.calls, 1);
    EXPECT_EQ(delivered.bytes, (std::vector<uint8_t>{0x1B, '@', 0x80, 1, 2, 3, 0x0D}));
    EXPECT_EQ(delivered.job.destination, "cups:q");
    EXPECT_EQ(delivered.job.model, plat::PrinterModel::kIbm);
    EXPECT_EQ(delivered.job.paper, plat::PaperKind::kA4);
    EXPECT_EQ(delivered.job.stallMs, 1234);
    EXPECT_EQ(delivered.job.title, "T");
    EXPECT_EQ(printer.jobId(), "q-1");
    // A close with nothing printed since delivers nothing and keeps the last job's id.
    EXPECT_TRUE(printer.close());
    EXPECT_EQ(delivered.calls, 1);
    EXPECT_EQ(printer.jobId(), "q-1");
    // The next print is a job of its own.
    printer.write("\x1b@", 2);
    EXPECT_TRUE(printer.close());
    EXPECT_EQ(delivered.bytes.size(), 2u);
    EXPECT_EQ(printer.jobId(), "q-2");
}

TEST(PrinterPages, AFailedDeliveryIsAFailedClose) {
    delivered = Delivered{};
    delivered.succeed = false;
    plat::Printer printer("pdf:x.pdf", plat::kPrinterStallMs, deliver);
    printer.write("\x1b@", 2);
    EXPECT_FALSE(printer.close());
    EXPECT_EQ(printer.pageFailure(), "no such queue");
    EXPECT_EQ(printer.jobId(), "");

    plat::Printer without("pdf:x.pdf");  // a program that makes no pages
    without.write("\x1b@", 2);
    EXPECT_FALSE(without.close());
    EXPECT_EQ(without.pageFailure(), "this program cannot make pages");
    // Other destinations are no page destinations.
    for (const char* d : {"pdf:a.pdf", "cups:", "cups:q"}) EXPECT_TRUE(plat::isPageDestination(d)) << d;
    for (const char* d : {"printer.prn", "|lp", "/dev/usb/lp0", "pdf", "./pdf:a"})
        EXPECT_FALSE(plat::isPageDestination(d)) << d;
}

}  // namespace
