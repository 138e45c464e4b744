// The pixel conversions behind Bitmap::LockBits/UnlockBits: from a surface's storage to the
// rows of a requested format and back.
//
// Formats: 16bppRGB555, 16bppRGB565, 16bppARGB1555, 24bppRGB, 32bppRGB, 32bppARGB (straight
// alpha) and 32bppPARGB (premultiplied). Each pair of storage and format that holds the same
// information converts both ways exactly: a Straight surface through 32bppARGB, a
// Premultiplied one through 32bppPARGB, an Opaque one through 24bppRGB and 32bppRGB, and
// 16-bit values written and read back. Rows of a format are padded to 4 bytes.
#pragma once

#include "platform/gdi/GdiplusTypes.h"

namespace platform {

class CSurface;

bool LockableFormat(Gdiplus::PixelFormat format);
INT LockedStride(Gdiplus::PixelFormat format, UINT width);

// Copies the rectangle of the surface into rows of `format` at `scan0`, `stride` apart.
void ReadLockedRows(const CSurface& surface, const Gdiplus::Rect& rect, Gdiplus::PixelFormat format, BYTE* scan0,
                    INT stride);
// Copies rows of `format` back into the rectangle of the surface.
void WriteLockedRows(CSurface& surface, const Gdiplus::Rect& rect, Gdiplus::PixelFormat format, const BYTE* scan0,
                     INT stride);

// A surface's pixel as straight 0xAARRGGBB, and a straight colour stored into it.
std::uint32_t StraightPixelAt(const CSurface& surface, int x, int y);
void StoreStraightPixel(CSurface& surface, int x, int y, std::uint32_t straight);

}  // namespace platform
