// PNG through libpng: every colour type and depth (palette, grey, grey with alpha, RGB,
// RGBA; 1 to 16 bits; tRNS transparency; interlacing) decodes to 8-bit straight BGRA.
#pragma once

#include <vector>

#include "platform/gdi/ImageCodecs.h"

namespace platform {

Gdiplus::Status DecodePng(const BYTE* data, std::size_t size, DecodedImage* out);
// RGBA when `alpha`, else RGB; 8 bits per channel; `dpi` goes into pHYs.
Gdiplus::Status EncodePng(const CSurface& surface, bool alpha, double dpi, std::vector<BYTE>* out);

}  // namespace platform
