// TIFF through libtiff: the first page (directory), in any layout libtiff's RGBA reader
// understands, with its resolution.
#pragma once

#include "platform/gdi/ImageCodecs.h"

namespace platform {

Gdiplus::Status DecodeTiff(const BYTE* data, std::size_t size, DecodedImage* out);

}  // namespace platform
