/*
 * Converts rectangles between a surface's 32-bit words and the rows of a locked bitmap format, and
 * reads or stores single pixels as straight colour. ReadLockedRows and WriteLockedRows go row by
 * row: a fast path takes the whole row if it knows the pair of storage form and format, otherwise
 * EncodePixel or DecodePixel handles each pixel. Both routes must give the same result, so a
 * change to one belongs in the other too. Callers pass a rectangle inside the surface and a format
 * LockableFormat accepts, as neither is checked here.
 */
#include "platform/gdi/LockedPixels.h"

#include <cstring>

#include "platform/gdi/Surface.h"

namespace platform {

namespace {

using namespace Gdiplus;

// Repeating the top bits in the low ones stretches the range to a full byte: 31 gives 248 | 7 =
// 255 and 16 gives 128 | 4 = 132. The original bits stay on top, so packing the result again
// returns the same value.
std::uint32_t Expand5(std::uint32_t v) { return (v << 3) | (v >> 2); }
std::uint32_t Expand6(std::uint32_t v) { return (v << 2) | (v >> 4); }

// Keeps the top 5, 6 and 5 bits of red, green and blue without rounding: 0xFF8040C0 has fields 16,
// 16 and 24 and packs to 0x8218.
WORD Pack565(std::uint32_t p) {
  return static_cast<WORD>((((p >> 19) & 0x1F) << 11) | (((p >> 10) & 0x3F) << 5) | ((p >> 3) & 0x1F));
}
WORD Pack555(std::uint32_t p) {
  return static_cast<WORD>((((p >> 19) & 0x1F) << 10) | (((p >> 11) & 0x1F) << 5) | ((p >> 3) & 0x1F));
}
std::uint32_t Unpack565(WORD v) {
  return 0xFF000000u | (Expand5((v >> 11) & 0x1F) << 16) | (Expand6((v >> 5) & 0x3F) << 8) | Expand5(v & 0x1F);
}
std::uint32_t Unpack555(WORD v) {
  return 0xFF000000u | (Expand5((v >> 10) & 0x1F) << 16) | (Expand5((v >> 5) & 0x1F) << 8) | Expand5(v & 0x1F);
}

// Going byte by byte fixes the order as blue, green, red, alpha and needs no alignment of the
// caller's buffer. The cast keeps the top byte from being shifted into an int's sign bit.
std::uint32_t ReadWord(const BYTE* at) { return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<std::uint32_t>(at[3]) << 24); }
void PutWord(BYTE* at, std::uint32_t v) {
  at[0] = static_cast<BYTE>(v);
  at[1] = static_cast<BYTE>(v >> 8);
  at[2] = static_cast<BYTE>(v >> 16);
  at[3] = static_cast<BYTE>(v >> 24);
}

// One pixel in the locked format from the stored word.
void EncodePixel(AlphaForm form, std::uint32_t stored, PixelFormat format, BYTE* at) {
  // Handled before the straight conversion so that premultiplied storage passes through unchanged;
  // dividing by alpha and multiplying again could lose low bits.
  if (format == PixelFormat32bppPARGB) {
    PutWord(at, form == AlphaForm::Premultiplied ? stored : PremultiplyPixel(stored));
    return;
  }
  std::uint32_t straight = form == AlphaForm::Premultiplied ? UnpremultiplyPixel(stored) : stored;
  switch (format) {
    case PixelFormat32bppARGB: PutWord(at, straight); return;
    case PixelFormat32bppRGB: PutWord(at, straight | 0xFF000000u); return;
    case PixelFormat24bppRGB:
      at[0] = static_cast<BYTE>(straight);
      at[1] = static_cast<BYTE>(straight >> 8);
      at[2] = static_cast<BYTE>(straight >> 16);
      return;
    case PixelFormat16bppRGB565: {
      WORD v = Pack565(straight);
      at[0] = static_cast<BYTE>(v);
      at[1] = static_cast<BYTE>(v >> 8);
      return;
    }
    // Serves both 555 formats. Only ARGB1555 carries alpha, as one bit that is set from 0x80
    // upwards: alpha 0x7F is stored as 0 and 0x80 as 1.
    default: {
      WORD v = Pack555(straight);
      if (format == PixelFormat16bppARGB1555 && (straight >> 24) >= 0x80) v |= 0x8000;
      at[0] = static_cast<BYTE>(v);
      at[1] = static_cast<BYTE>(v >> 8);
      return;
    }
  }
}

// The stored word for one pixel of the locked format.
std::uint32_t DecodePixel(AlphaForm form, PixelFormat format, const BYTE* at) {
  if (format == PixelFormat32bppPARGB) {
    std::uint32_t premultiplied = ReadWord(at);
    if (form == AlphaForm::Premultiplied) return premultiplied;
    std::uint32_t straight = UnpremultiplyPixel(premultiplied);
    // An opaque surface keeps 0xFF in each alpha byte, whatever alpha the caller's rows hold.
    return form == AlphaForm::Opaque ? straight | 0xFF000000u : straight;
  }
  std::uint32_t straight = 0;
  switch (format) {
    case PixelFormat32bppARGB: straight = ReadWord(at); break;
    case PixelFormat32bppRGB: straight = ReadWord(at) | 0xFF000000u; break;
    case PixelFormat24bppRGB: straight = 0xFF000000u | (at[2] << 16) | (at[1] << 8) | at[0]; break;
    case PixelFormat16bppRGB565: straight = Unpack565(static_cast<WORD>(at[0] | (at[1] << 8))); break;
    case PixelFormat16bppRGB555: straight = Unpack555(static_cast<WORD>(at[0] | (at[1] << 8))); break;
    default: {
      WORD v = static_cast<WORD>(at[0] | (at[1] << 8));
      // Unpack555 reports full alpha, so that byte is masked off and rebuilt from the top bit as
      // 0xFF or 0.
      straight = (Unpack555(v) & 0xFFFFFFu) | ((v & 0x8000) ? 0xFF000000u : 0);
      break;
    }
  }
  if (form == AlphaForm::Premultiplied) return PremultiplyPixel(straight);
  if (form == AlphaForm::Opaque) return straight | 0xFF000000u;
  return straight;
}

// The pairs of storage and 32-bit format whose rows are the stored words themselves.
bool SameWords(AlphaForm form, PixelFormat format) {
  return (form == AlphaForm::Straight && format == PixelFormat32bppARGB) ||
         (form == AlphaForm::Premultiplied && format == PixelFormat32bppPARGB);
}

// Whole rows of the common cases, each word as EncodePixel and DecodePixel would make it.
bool ReadRowFast(AlphaForm form, const std::uint32_t* row, int width, PixelFormat format, BYTE* out) {
  // An opaque surface can also be copied out as 32bppARGB, since EncodePixel would write its words
  // unchanged. The way back is not a plain copy, as WriteRowFast has to force the alpha.
  if (SameWords(form, format) || (form == AlphaForm::Opaque && format == PixelFormat32bppARGB)) {
    std::memcpy(out, row, static_cast<std::size_t>(width) * 4);
    return true;
  }
  if (form != AlphaForm::Premultiplied && format == PixelFormat32bppRGB) {
    for (int x = 0; x < width; ++x) PutWord(out + 4 * x, row[x] | 0xFF000000u);
    return true;
  }
  return false;
}

bool WriteRowFast(AlphaForm form, const BYTE* in, int width, PixelFormat format, std::uint32_t* row) {
  if (SameWords(form, format)) {
    std::memcpy(row, in, static_cast<std::size_t>(width) * 4);
    return true;
  }
  if (form == AlphaForm::Premultiplied && format == PixelFormat32bppARGB) {
    for (int x = 0; x < width; ++x) row[x] = PremultiplyPixel(ReadWord(in + 4 * x));
    return true;
  }
  // Either the format has no alpha or the surface keeps none, so the fourth byte of the input is
  // ignored and 0xFF stored.
  if (form != AlphaForm::Premultiplied && (format == PixelFormat32bppRGB ||
                                           (form == AlphaForm::Opaque && format == PixelFormat32bppARGB))) {
    for (int x = 0; x < width; ++x) row[x] = ReadWord(in + 4 * x) | 0xFF000000u;
    return true;
  }
  return false;
}

}  // namespace

bool LockableFormat(PixelFormat format) {
  switch (format) {
    case PixelFormat16bppRGB555:
    case PixelFormat16bppRGB565:
    case PixelFormat16bppARGB1555:
    case PixelFormat24bppRGB:
    case PixelFormat32bppRGB:
    case PixelFormat32bppARGB:
    case PixelFormat32bppPARGB: return true;
    default: return false;
  }
}

// Rounds the row's bits up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) /
// 32 = 4 units, hence 16 bytes. The 64-bit product keeps a large width from wrapping before the
// division.
INT LockedStride(PixelFormat format, UINT width) {
  return static_cast<INT>(((static_cast<unsigned long long>(width) * GetPixelFormatSize(format) + 31) / 32) * 4);
}

void ReadLockedRows(const CSurface& surface, const Rect& rect, PixelFormat format, BYTE* scan0, INT stride) {
  const int bytes = static_cast<int>(GetPixelFormatSize(format) / 8);
  for (int y = 0; y < rect.Height; ++y) {
    const std::uint32_t* row = surface.Row(rect.Y + y) + rect.X;
    // The offset is worked out in ptrdiff_t, so a tall image does not overflow an int and a
    // negative stride walks upwards from scan0.
    BYTE* out = scan0 + static_cast<std::ptrdiff_t>(y) * stride;
    if (ReadRowFast(surface.Form(), row, rect.Width, format, out)) continue;
    for (int x = 0; x < rect.Width; ++x) EncodePixel(surface.Form(), row[x], format, out + x * bytes);
  }
}

void WriteLockedRows(CSurface& surface, const Rect& rect, PixelFormat format, const BYTE* scan0, INT stride) {
  const int bytes = static_cast<int>(GetPixelFormatSize(format) / 8);
  for (int y = 0; y < rect.Height; ++y) {
    std::uint32_t* row = surface.Row(rect.Y + y) + rect.X;
    const BYTE* in = scan0 + static_cast<std::ptrdiff_t>(y) * stride;
    if (WriteRowFast(surface.Form(), in, rect.Width, format, row)) continue;
    for (int x = 0; x < rect.Width; ++x) row[x] = DecodePixel(surface.Form(), format, in + x * bytes);
  }
}

std::uint32_t StraightPixelAt(const CSurface& surface, int x, int y) {
  std::uint32_t stored = surface.Row(y)[x];
  return surface.Form() == AlphaForm::Premultiplied ? UnpremultiplyPixel(stored) : stored;
}

// The opposite of StraightPixelAt. An opaque surface drops the given alpha and stores 0xFF; a
// premultiplied one may not return exactly the same colour, since low alpha leaves few distinct
// levels.
void StoreStraightPixel(CSurface& surface, int x, int y, std::uint32_t straight) {
  switch (surface.Form()) {
    case AlphaForm::Premultiplied: surface.Row(y)[x] = PremultiplyPixel(straight); break;
    case AlphaForm::Opaque: surface.Row(y)[x] = straight | 0xFF000000u; break;
    case AlphaForm::Straight: surface.Row(y)[x] = straight; break;
  }
}

}  // namespace platform
