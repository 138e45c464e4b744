// Saving and restoring the raw bits of a surface's bitmap, for cached control pictures.
//
// A block is the bitmap's 24-byte descriptor (type, width, height and bytes per row as 32-bit
// values, planes and bits per pixel as 16-bit values, the low 32 bits of the bits pointer;
// little-endian) followed by bytes per row × height bytes of its bits as GetBitmapBits gives
// them. A block is written back only into a bitmap with the same descriptor.
#pragma once

#include "platform/gdi/GdiTypes.h"

namespace COM_GUI_EX {

constexpr int kSurfaceBitsDescriptorBytes = 24;

// Frees the block *block already holds (delete[]), then returns a new[] block of the bitmap;
// *size is the bytes of bits (the descriptor not counted). Without a bitmap: no block, size 0.
void GetBits(HBITMAP bitmap, BYTE** block, int* size);

// Writes the block's bits into the bitmap when its descriptor equals the bitmap's and `size`
// (bytes of bits, as GetBits gave it) covers them; 1 when written, 0 otherwise.
int SetBits(HBITMAP bitmap, const BYTE* block, int size);

}  // namespace COM_GUI_EX
