// JPEG through libjpeg-turbo's TurboJPEG interface: baseline and progressive, grey, YCbCr
// and (Adobe-inverted) CMYK pictures; the JFIF density gives the resolution.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/ImageCodecs.h"

namespace platform {

// A damaged or truncated stream is refused rather than shown half grey.
Gdiplus::Status DecodeJpeg(const BYTE* data, std::size_t size, DecodedImage* out);
// `quality` 1…100 with 4:2:0 chroma; alpha is dropped (the straight colour is kept).
Gdiplus::Status EncodeJpeg(const CSurface& surface, int quality, std::vector<BYTE>* out);
// The same for the rectangle at (x, y) of `width` x `height` pixels, read in place; refused
// (InvalidParameter) unless the rectangle lies inside the surface.
Gdiplus::Status EncodeJpegRegion(const CSurface& surface, int x, int y, int width, int height, int quality,
                                 std::vector<BYTE>* out);
// The same for `width` x `height` opaque pixels in the surface's word layout, rows top-down
// and packed one after the other.
Gdiplus::Status EncodeJpegPixels(const std::uint32_t* pixels, int width, int height, int quality,
                                 std::vector<BYTE>* out);

}  // namespace platform
