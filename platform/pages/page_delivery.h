// The page destinations of the printer: the bytes made into sheets, written as a PDF or
// sent as one to a CUPS queue.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/printer.h"

namespace plat {

// A PageDelivery for plat::Printer: "pdf:FILE" is written beside FILE and renamed over it;
// "cups:QUEUE" and "cups:" go to the print server.
bool deliverPrintedPages(const PageJob& job, const std::vector<uint8_t>& bytes, std::string& jobId,
                         std::string& error);

}  // namespace plat
