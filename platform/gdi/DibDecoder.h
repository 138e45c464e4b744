// Reading device-independent bitmaps: RT_BITMAP resources and pasted CF_DIB data (a packed DIB:
// header, colour table or masks, then the bits) and *.BMP files (the same behind a 14-byte file
// header). Headers of 12 (core), 40, 52, 56, 108 and 124 bytes; 1, 4, 8, 16, 24 and 32 bits per
// pixel; BI_RGB, and BI_BITFIELDS for 16 and 32 bits; rows bottom-up or top-down. Everything
// is bounds-checked: a count or size the bytes cannot hold fails the whole decode
// (ERROR_INVALID_DATA), whatever the header says.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/win/WinTypes.h"

namespace platform {

class CSurface;

struct DecodedDib {
  std::shared_ptr<CSurface> surface;  // top-down; Opaque, or Straight when the DIB has alpha
  WORD bitsPerPixel = 0;              // as stored
  bool hasAlpha = false;              // a 32- or 16-bit DIB with an alpha mask
};

// `bitsOffset` is where the pixel rows start, counted from `data`; 0 means right after the
// colour table.
bool DecodePackedDib(const BYTE* data, std::size_t size, DecodedDib* out, std::size_t bitsOffset = 0);
bool DecodeBmpFile(const BYTE* data, std::size_t size, DecodedDib* out);

}  // namespace platform
