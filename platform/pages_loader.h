// The programs' page delivery: the page module (cairo and libcups) loaded on the first print
// to a page destination, from beside the program or from ../lib/zeltorix when installed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/printer.h"

namespace plat {

// A PageDelivery for plat::Printer; false with the reason when the module cannot be loaded.
bool deliverPagesFromModule(const PageJob& job, const std::vector<uint8_t>& bytes, std::string& jobId,
                            std::string& error);

// Where the module is looked for, in order.
std::vector<std::string> pageModulePlaces();

}  // namespace plat
