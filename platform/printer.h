// The printer: the device channel (escape sequences and line ends) and the byte-wise channel
// with its status, both going to one destination: a file (appended to), a device,
// "|COMMAND" piped into a command, or the printed pages (pdf:, cups:, below). Nothing here
// hangs or raises SIGPIPE.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/paper.h"
#include "platform/printed_page.h"

namespace plat {

constexpr uint8_t kPrinterIoError = 0x08;  // status bit 3
constexpr uint8_t kPrinterReady = 0x90;    // not busy, selected: the status of a good byte

// Bytes from printByte are collected and sent when this many are waiting; every write() on
// the device channel first sends what was collected, and close() sends the rest. A failed
// send is reported by the call that made it and by every later write and printByte (the
// printer stays failed) until close(), which reports it too.
constexpr size_t kPrinterBufferSize = 4096;

// A destination that takes no byte at all for this long has failed (a printer switched off
// or out of paper, a command that stopped reading), as a printer port times out.
constexpr int kPrinterStallMs = 30000;

// Destinations that take the printed pages rather than the bytes: "pdf:FILE.pdf" writes them
// as a PDF, "cups:QUEUE" sends that PDF to a print server's queue ("cups:" to the default
// one). The bytes are kept until close(), which hands them to the page delivery with the
// printer they were made for and the paper.
struct PageJob {
    std::string destination;
    PrinterModel model;
    PaperKind paper;
    int stallMs;
    std::string title;  // of a print server's job
};
// Makes the pages of the bytes and delivers them: true when done, with the print server's
// job id where there is one; false with the reason.
using PageDelivery = bool (*)(const PageJob& job, const std::vector<uint8_t>& bytes, std::string& jobId,
                              std::string& error);

bool isPageDestination(const std::string& destination);

class Printer {
public:
    // Without a page delivery, a page destination fails at close().
    explicit Printer(std::string destination = "printer.prn", int stallMs = kPrinterStallMs,
                     PageDelivery delivery = nullptr);
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    const std::string& destination() const { return destination_; }
    // The printer the bytes are for and the paper, for a page destination.
    void setModel(PrinterModel model) { model_ = model; }
    void setPaper(PaperKind paper) { paper_ = paper; }
    void setJobTitle(std::string title) { title_ = std::move(title); }
    // After the close() that delivered pages: the job id a print server gave them (empty for
    // other destinations), and why a page destination failed.
    const std::string& jobId() const { return jobId_; }
    const std::string& pageFailure() const { return pageFailure_; }

    // Device channel: false when the destination cannot be opened or written.
    bool write(const void* data, size_t size);
    bool write(const std::string& text) { return write(text.data(), text.size()); }
    // Byte-wise channel: returns the status byte; kPrinterIoError set on failure.
    uint8_t printByte(uint8_t byte);
    // The byte-wise channel for a run of bytes at once, as printByte for each of them: they
    // are collected and sent a buffer's worth at a time. The status is the last byte's.
    uint8_t printBytes(const void* data, size_t size);
    // Sends the rest and closes the destination (it is opened again on the next write). False
    // when anything since the last close failed, or when a "|COMMAND" ended with a non-zero
    // status. A command that had stopped taking bytes is ended rather than waited for.
    bool close();

private:
    bool ensureOpen();
    bool send(const uint8_t* data, size_t size);  // all of it, or false with failed_ set
    bool sendPending();

    std::string destination_;
    int stallMs_;
    int fd_ = -1;
    std::vector<uint8_t> pending_;  // bytes of printByte not sent yet
    bool failed_ = false;
    bool stalled_ = false;
    int child_ = -1;  // the command behind a "|COMMAND" destination
    PageDelivery delivery_;
    bool pages_;  // a page destination: the bytes are kept in pending_
    PrinterModel model_ = PrinterModel::kEpson216;
    PaperKind paper_ = PaperKind::kLetter;
    std::string title_ = "dot-matrix print";
    std::string jobId_, pageFailure_;
};

}  // namespace plat
