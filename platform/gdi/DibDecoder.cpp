/*
 * Turns untrusted DIB bytes into a top-down surface of 32-bit pixels. ReadHeader, ReadColours and
 * CheckLayout fill one DibLayout in that order, each relying on the checks before it;
 * DecodePackedDib then proves that all rows fit in the data, and DecodeRow converts them one by
 * one without further checks. DecodeBmpFile only strips the file header and passes the rest on.
 * The caller's result is written only after everything has succeeded.
 */
#include "platform/gdi/DibDecoder.h"

#include <bit>
#include <cstdint>
#include <vector>

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Surface.h"
#include "platform/win/LastError.h"

namespace platform {

namespace {

constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kFileHeaderSize = 14;
// Core headers store unsigned 16-bit sides, so up to 65535 can be read; CheckLayout refuses what
// lies above this.
constexpr LONG kLargestSide = 32767;

// Assembles a little-endian value of up to 4 bytes: 34 12 gives 0x1234. It does no bounds check,
// so the caller must have proved that offset + bytes lies within the data.
std::uint32_t Read(const BYTE* data, std::size_t offset, int bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint32_t>(data[offset + i]) << (8 * i);
  return value;
}

struct DibLayout {
  LONG width = 0;
  LONG height = 0;  // always positive here
  bool topDown = false;
  WORD bitCount = 0;
  DWORD compression = BI_RGB;
  std::uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  std::vector<std::uint32_t> palette;     // opaque pixels
  std::size_t bitsOffset = 0;
};

// Scales one masked colour field to 0..255 with rounding. Mask 0x03E0 gives shift 5 and largest
// 31, so a field value of 16 becomes (16 * 255 + 15) / 31 = 132, and 31 becomes 255. A zero mask
// expands to 0, which also avoids dividing by zero.
struct Channel {
  std::uint32_t mask;
  int shift;
  std::uint32_t largest;
  explicit Channel(std::uint32_t m) : mask(m), shift(m ? std::countr_zero(m) : 0), largest(m ? (m >> (m ? std::countr_zero(m) : 0)) : 0) {}
  std::uint32_t Expand(std::uint32_t pixel) const {
    if (!mask) return 0;
    return (((pixel & mask) >> shift) * 255 + largest / 2) / largest;
  }
};

// Adding 1 to a single run of ones clears all of them: 0x7C00 shifts to 0x1F, and 0x1F & 0x20 is
// 0. 0x5000 shifts to 5, and 5 & 6 is 4, so it is refused.
bool ValidMask(std::uint32_t mask) {
  if (!mask) return true;
  std::uint32_t shifted = mask >> std::countr_zero(mask);
  return (shifted & (shifted + 1)) == 0;  // one run of set bits
}

bool ReadHeader(const BYTE* data, std::size_t size, DibLayout& layout) {
  if (size < 4) return false;
  std::uint32_t headerSize = Read(data, 0, 4);
  if (headerSize == kCoreHeaderSize) {
    if (size < kCoreHeaderSize) return false;
    layout.width = static_cast<LONG>(Read(data, 4, 2));
    layout.height = static_cast<LONG>(Read(data, 6, 2));
    layout.bitCount = static_cast<WORD>(Read(data, 10, 2));
    return true;
  }
  // From here on the header is known to fit, so the fixed fields below, and the subtraction of its
  // size in ReadColours, stay within the data.
  if (headerSize < kInfoHeaderSize || headerSize > size) return false;
  layout.width = static_cast<LONG>(Read(data, 4, 4));
  auto height = static_cast<LONG>(Read(data, 8, 4));
  layout.topDown = height < 0;
  // INT32_MIN has no positive counterpart; it becomes 0, which CheckLayout refuses.
  layout.height = height < 0 ? (height == INT32_MIN ? 0 : -height) : height;
  layout.bitCount = static_cast<WORD>(Read(data, 14, 2));
  layout.compression = Read(data, 16, 4);
  // Longer headers carry the masks inside themselves. With a 40-byte header they follow it, and
  // ReadColours picks them up there.
  if (headerSize >= 52)
    for (int i = 0; i < 3; ++i) layout.masks[i] = Read(data, 40 + 4 * i, 4);
  if (headerSize >= 56) layout.masks[3] = Read(data, 52, 4);
  return true;
}

bool ReadColours(const BYTE* data, std::size_t size, DibLayout& layout) {
  std::uint32_t headerSize = Read(data, 0, 4);
  bool core = headerSize == kCoreHeaderSize;
  std::size_t position = headerSize;
  if (!core && headerSize == kInfoHeaderSize && layout.compression == BI_BITFIELDS) {
    if (size - position < 12) return false;
    for (int i = 0; i < 3; ++i) layout.masks[i] = Read(data, position + 4 * i, 4);
    position += 12;
  }
  std::uint64_t used = core ? 0 : Read(data, 32, 4);
  if (layout.bitCount <= 8) {
    // A count of 0 means a full table, 256 entries at 8 bits; a larger count than the pixels can
    // index is cut to that size.
    std::uint64_t most = 1u << layout.bitCount;
    if (used == 0 || used > most) used = most;
  }
  std::size_t entrySize = core ? 3 : 4;
  // Dividing the space that is left, rather than multiplying the count, cannot overflow however
  // large the count is.
  if (used > (size - position) / entrySize) return false;
  // Above 8 bits the entries are not kept, but they are still stepped over so that bitsOffset
  // lands after them.
  for (std::uint64_t i = 0; i < used; ++i, position += entrySize) {
    // The stored order is blue, green, red, so the little-endian read already gives 0xRRGGBB; the
    // fourth byte of a 4-byte entry is ignored.
    std::uint32_t bgr = Read(data, position, 3);
    if (layout.bitCount <= 8) layout.palette.push_back(0xFF000000u | bgr);
  }
  layout.bitsOffset = position;
  return true;
}

bool CheckLayout(DibLayout& layout) {
  if (layout.width < 1 || layout.height < 1 || layout.width > kLargestSide || layout.height > kLargestSide)
    return false;
  switch (layout.bitCount) {
    case 1: case 4: case 8: case 24:
      return layout.compression == BI_RGB;
    case 16: case 32:
      // Uncompressed pixels use fixed masks, 5 bits a channel at 16 bits. These replace masks read
      // from a longer header, and the alpha mask is cleared, so such pixels decode as opaque.
      if (layout.compression == BI_RGB) {
        bool sixteen = layout.bitCount == 16;
        layout.masks[0] = sixteen ? 0x7C00 : 0x00FF0000;
        layout.masks[1] = sixteen ? 0x03E0 : 0x0000FF00;
        layout.masks[2] = sixteen ? 0x001F : 0x000000FF;
        layout.masks[3] = 0;
        return true;
      }
      if (layout.compression != BI_BITFIELDS) return false;
      for (std::uint32_t mask : layout.masks)
        if (!ValidMask(mask) || (layout.bitCount == 16 && mask > 0xFFFF)) return false;
      return true;
    default:
      return false;
  }
}

// A table may be shorter than the pixel values allow; an index past its end draws opaque black
// instead of reading outside it.
std::uint32_t PaletteEntry(const DibLayout& layout, std::uint32_t index) {
  return index < layout.palette.size() ? layout.palette[index] : 0xFF000000u;
}

void DecodeRow(const BYTE* row, const DibLayout& layout, std::uint32_t* out) {
  Channel red(layout.masks[0]), green(layout.masks[1]), blue(layout.masks[2]), alpha(layout.masks[3]);
  for (LONG x = 0; x < layout.width; ++x) {
    switch (layout.bitCount) {
      // The leftmost pixel is in the highest bit: x = 10 reads byte 1, shifted right by 5. At 4
      // bits, even x takes the high half of the byte.
      case 1: out[x] = PaletteEntry(layout, (row[x / 8] >> (7 - x % 8)) & 1); break;
      case 4: out[x] = PaletteEntry(layout, (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF); break;
      case 8: out[x] = PaletteEntry(layout, row[x]); break;
      case 24: out[x] = 0xFF000000u | Read(row, static_cast<std::size_t>(x) * 3, 3); break;
      default: {
        std::uint32_t pixel = Read(row, static_cast<std::size_t>(x) * (layout.bitCount / 8), layout.bitCount / 8);
        std::uint32_t a = layout.masks[3] ? alpha.Expand(pixel) : 0xFF;
        out[x] = (a << 24) | (red.Expand(pixel) << 16) | (green.Expand(pixel) << 8) | blue.Expand(pixel);
      }
    }
  }
}

bool Fail() {
  SetLastError(ERROR_INVALID_DATA);
  return false;
}

}  // namespace

bool DecodePackedDib(const BYTE* data, std::size_t size, DecodedDib* out, std::size_t bitsOffset) {
  DibLayout layout;
  // The order matters: ReadColours trusts the header size that ReadHeader checked, and CheckLayout
  // settles the masks that DecodeRow uses.
  if (!data || !out || !ReadHeader(data, size, layout) || !ReadColours(data, size, layout) || !CheckLayout(layout))
    return Fail();
  if (bitsOffset != 0) layout.bitsOffset = bitsOffset;
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, giving (120 + 31) / 32 * 4 = 16
  // bytes.
  std::size_t stride = (static_cast<std::size_t>(layout.width) * layout.bitCount + 31) / 32 * 4;
  // The offset is tested first, since the subtraction would wrap around if it were beyond size.
  // The stride is at least 4 because CheckLayout refused widths below 1.
  if (layout.bitsOffset > size || (size - layout.bitsOffset) / stride < static_cast<std::size_t>(layout.height))
    return Fail();
  bool hasAlpha = layout.masks[3] != 0;
  auto surface = CSurface::Create(layout.width, layout.height, hasAlpha ? AlphaForm::Straight : AlphaForm::Opaque);
  if (!surface) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  for (LONG y = 0; y < layout.height; ++y) {
    // Bottom-up data holds the last row first: with height 3, output row 0 comes from stored row
    // 2.
    LONG stored = layout.topDown ? y : layout.height - 1 - y;
    DecodeRow(data + layout.bitsOffset + static_cast<std::size_t>(stored) * stride, layout, surface->Row(y));
  }
  out->surface = std::move(surface);
  out->bitsPerPixel = layout.bitCount;
  out->hasAlpha = hasAlpha;
  return true;
}

bool DecodeBmpFile(const BYTE* data, std::size_t size, DecodedDib* out) {
  if (!data || size < kFileHeaderSize || data[0] != 'B' || data[1] != 'M') return Fail();
  std::uint32_t bitsOffset = Read(data, 10, 4);
  // The file counts this offset from its own start, so 14 is taken off below. An offset of exactly
  // 14 turns into 0, which DecodePackedDib reads as "right after the colour table".
  if (bitsOffset < kFileHeaderSize || bitsOffset > size) return Fail();
  return DecodePackedDib(data + kFileHeaderSize, size - kFileHeaderSize, out, bitsOffset - kFileHeaderSize);
}

}  // namespace platform
