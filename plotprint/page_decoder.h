// TAVRIN's page preview: the printer page decoder of the platform layer, whose pages are
// 24-pin pages unless made otherwise.
#pragma once
#include "platform/page_decoder.h"

namespace tav {

using plat::PageDecoder;
using plat::decodeByte;
using plat::decodeBytes;
using plat::pageDot;
using plat::writePagePng;
constexpr int kPageColumns = plat::kPage24PinColumns;

}  // namespace tav
