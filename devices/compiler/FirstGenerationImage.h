// The frame of the first-generation panel's image (model 100), which the project lays out
// itself: its size at the start, the addresses of the screen table and the port record,
// the screens part from the end of the header, and a CRC-32 over the whole image (the CRC
// field counted as zero) in its last four bytes. The package reader knows it too, to name
// an image it does not unpack.
#pragma once

#include "platform/win/WinTypes.h"

namespace first_generation {

constexpr UINT kHeaderSize = 48;
constexpr UINT kScreenTableAddressOffset = 4;
constexpr UINT kPortRecordAddressOffset = 8;
constexpr UINT kPortRecordOffset = 36;
constexpr UINT kCrcSize = 4;
constexpr int kDeviceType = 100;

}  // namespace first_generation
