// Bitmaps: creation, bits in and out, RT_BITMAP resources (GdiObjects.h).
#include <algorithm>
#include <cstring>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibDecoder.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PixelPainter.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SurfacePng.h"
#include "platform/win/LastError.h"
#include "platform/win/Resources.h"

namespace {

using namespace platform;

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// Every bitmap creation here that goes through this function can pass on a failed surface
// unchecked: null becomes ERROR_NOT_ENOUGH_MEMORY and a null handle.
HBITMAP RegisterBitmap(std::shared_ptr<CSurface> surface, WORD bitsPerPixel) {
  if (!surface) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return static_cast<HBITMAP>(RegisterGdiObject(std::make_shared<CBitmapData>(std::move(surface), bitsPerPixel)));
}

std::shared_ptr<CBitmapData> LookupBitmap(HBITMAP bitmap) {
  auto data = LookupGdiObjectAs<CBitmapData>(bitmap);
  if (!data) SetLastError(ERROR_INVALID_HANDLE);
  return data;
}

// Bytes of one row in the GetBitmapBits and SetBitmapBits layout, where 1-bit rows are padded to
// whole 16-bit words. A width of 17 takes (17 + 15) / 16 * 2 = 4 bytes at 1 bit and 68 bytes at 32
// bits.
LONG WidthBytes(const CBitmapData& bitmap) {
  int width = bitmap.surface->Width();
  return bitmap.bitsPerPixel == 1 ? (width + 15) / 16 * 2 : width * 4;
}

// The surface holds 32-bit pixels even for a 1-bit bitmap, so monochrome rows are packed here. The
// buffer must have room for WidthBytes.
void ReadRow(const CBitmapData& bitmap, int y, BYTE* out) {
  const std::uint32_t* row = bitmap.surface->Row(y);
  int width = bitmap.surface->Width();
  if (bitmap.bitsPerPixel != 1) {
    std::memcpy(out, row, static_cast<std::size_t>(width) * 4);
    return;
  }
  // The loop below only sets bits, so black pixels and the padding depend on this clearing.
  std::memset(out, 0, static_cast<std::size_t>(WidthBytes(bitmap)));
  for (int x = 0; x < width; ++x)
    if (row[x] == kWhite) out[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
}

// The reverse of ReadRow. The leftmost pixel is the highest bit: x = 10 is tested in byte 1 with
// 0x80 >> 2 = 0x20.
void WriteRow(CBitmapData& bitmap, int y, const BYTE* in) {
  std::uint32_t* row = bitmap.surface->Row(y);
  int width = bitmap.surface->Width();
  for (int x = 0; x < width; ++x) {
    if (bitmap.bitsPerPixel == 1) {
      row[x] = (in[x / 8] & (0x80 >> (x % 8))) ? kWhite : kBlack;
    } else {
      std::uint32_t pixel;
      std::memcpy(&pixel, in + static_cast<std::size_t>(x) * 4, 4);
      // The fourth byte of the caller's pixel is overridden, so the stored pixel is opaque
      // whatever it held.
      row[x] = pixel | 0xFF000000u;
    }
  }
}

bool SupportedDibSection(const BITMAPINFOHEADER& header) {
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biBitCount != 32 || header.biPlanes != 1) return false;
  if (header.biCompression == BI_RGB) return true;
  if (header.biCompression != BI_BITFIELDS) return false;
  // The masks are read biSize bytes after the start of the header, so a BI_BITFIELDS caller must
  // supply three DWORDs there. The compression test above keeps other headers from being read past
  // their end.
  auto masks = reinterpret_cast<const DWORD*>(reinterpret_cast<const BYTE*>(&header) + header.biSize);
  // Only the surface's own channel layout is accepted, because the caller gets a pointer straight
  // to the surface's pixels and nothing converts them later.
  return masks[0] == 0x00FF0000 && masks[1] == 0x0000FF00 && masks[2] == 0x000000FF;
}

// In 24 bits the bytes go out blue, green, red: 0xFF102030 becomes 30 20 10. Padding at the end of
// the row is left to the caller.
void WriteDibRow(const std::uint32_t* row, int width, WORD bitCount, BYTE* out) {
  for (int x = 0; x < width; ++x) {
    if (bitCount == 32) {
      std::memcpy(out + static_cast<std::size_t>(x) * 4, &row[x], 4);
    } else {
      out[x * 3] = static_cast<BYTE>(row[x]);
      out[x * 3 + 1] = static_cast<BYTE>(row[x] >> 8);
      out[x * 3 + 2] = static_cast<BYTE>(row[x] >> 16);
    }
  }
}

}  // namespace

namespace {

HBITMAP MakeCompatibleBitmap(HDC dc, int width, int height, bool cleared) {
  std::shared_ptr<CDeviceContext> context = LookupDeviceContext(dc);
  if (!context) return nullptr;
  // A zero size gives a 1 by 1 monochrome bitmap instead of an error. This test comes before the
  // one for negative sizes, so a zero in either direction wins.
  if (width == 0 || height == 0) return RegisterBitmap(CSurface::Create(1, 1), 1);
  if (width < 0 || height < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The depth follows the device context: a monochrome one yields a 1-bit bitmap, any other a
  // 32-bit one.
  return RegisterBitmap(CSurface::Create(width, height, AlphaForm::Opaque, false, cleared),
                        context->Monochrome() ? 1 : 32);
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) { return MakeCompatibleBitmap(dc, width, height, true); }

HBITMAP CreateUnclearedBitmap(HDC dc, int width, int height) { return MakeCompatibleBitmap(dc, width, height, false); }

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width < 1 || height < 1 || planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HBITMAP bitmap = RegisterBitmap(CSurface::Create(width, height), static_cast<WORD>(bitsPerPixel));
  if (bitmap && bits) {
    auto data = LookupBitmap(bitmap);
    // No size is passed in, so the caller's buffer must hold every row in the WidthBytes layout: a
    // 10 by 4 monochrome bitmap reads 2 * 4 = 8 bytes.
    SetBitmapBits(bitmap, static_cast<DWORD>(WidthBytes(*data) * height), bits);
  }
  return bitmap;
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD /*offset*/) {
  // Cleared first, so that each failure below leaves the caller with a null pointer. A null dc is
  // accepted, but one that cannot be looked up fails the call.
  if (bits) *bits = nullptr;
  if (dc && !LookupDeviceContext(dc)) return nullptr;
  if (!info || usage != DIB_RGB_COLORS || section || !SupportedDibSection(info->bmiHeader)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const BITMAPINFOHEADER& header = info->bmiHeader;
  LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  // A positive biHeight means a bottom-up DIB. The surface is told so, since the caller will
  // address the memory in that order.
  auto surface = CSurface::Create(header.biWidth, height, AlphaForm::Opaque, header.biHeight > 0);
  if (!surface) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto data = std::make_shared<CBitmapData>(surface, WORD{32});
  data->dibSection = true;
  data->dibHeader = header;
  // Only the basic header is kept, so its size field must not claim the longer header the caller
  // may have passed.
  data->dibHeader.biSize = sizeof(BITMAPINFOHEADER);
  data->dibHeader.biSizeImage = static_cast<DWORD>(surface->ByteSize());
  // The pointer leads into the surface's own memory: what the caller writes there is the bitmap,
  // and the caller must not free it.
  if (bits) *bits = surface->Bits();
  return static_cast<HBITMAP>(RegisterGdiObject(std::move(data)));
}

// With null bits it returns the size needed. Otherwise it copies up to size bytes and may stop
// within a row: with 4-byte rows and a size of 10 it copies 4, 4 and 2.
LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits) {
  auto data = LookupBitmap(bitmap);
  if (!data || size < 0) return 0;
  LONG rowBytes = WidthBytes(*data);
  LONG total = rowBytes * data->surface->Height();
  if (!bits) return total;
  std::vector<BYTE> row(static_cast<std::size_t>(rowBytes));
  LONG copied = 0;
  for (int y = 0; y < data->surface->Height() && copied < size; ++y) {
    ReadRow(*data, y, row.data());
    LONG count = std::min(rowBytes, size - copied);
    std::memcpy(static_cast<BYTE*>(bits) + copied, row.data(), static_cast<std::size_t>(count));
    copied += count;
  }
  return copied;
}

// Unlike GetBitmapBits it takes whole rows only: with 4-byte rows and a size of 10 it writes two
// rows and returns 8. Sizes above the LONG range are capped before the division.
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits) {
  auto data = LookupBitmap(bitmap);
  if (!data || !bits) return 0;
  LONG rowBytes = WidthBytes(*data);
  LONG rows = std::min<LONG>(data->surface->Height(), static_cast<LONG>(std::min<DWORD>(size, 0x7FFFFFFF) / rowBytes));
  for (LONG y = 0; y < rows; ++y) WriteRow(*data, y, static_cast<const BYTE*>(bits) + static_cast<std::size_t>(y) * rowBytes);
  return rows * rowBytes;
}

int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage) {
  if (!LookupDeviceContext(dc)) return 0;
  auto data = LookupBitmap(bitmap);
  if (!data) return 0;
  if (!info || usage != DIB_RGB_COLORS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  BITMAPINFOHEADER& header = info->bmiHeader;
  const CSurface& surface = *data->surface;
  // A zero bit count without a buffer asks for the bitmap's own format. The header is filled in
  // and no pixels are copied.
  if (!bits && header.biBitCount == 0) {
    header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), surface.Width(), surface.Height(), 1, data->bitsPerPixel,
                              BI_RGB, static_cast<DWORD>(WidthBytes(*data) * surface.Height()), 0, 0, 0, 0};
    return 1;
  }
  if ((header.biBitCount != 24 && header.biBitCount != 32) || header.biCompression != BI_RGB) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // DIB rows are padded to 32 bits: 5 pixels at 24 bits are 120 bits, which gives 16 bytes.
  std::size_t stride = (static_cast<std::size_t>(surface.Width()) * header.biBitCount + 31) / 32 * 4;
  // The sign of the caller's biHeight chooses the row order, so it is read before the field is
  // overwritten with the real height.
  bool topDown = header.biHeight < 0;
  header.biWidth = surface.Width();
  header.biHeight = topDown ? -surface.Height() : surface.Height();
  header.biPlanes = 1;
  header.biSizeImage = static_cast<DWORD>(stride * surface.Height());
  if (!bits) return surface.Height();
  UINT height = static_cast<UINT>(surface.Height());
  if (start >= height) return 0;
  // The test above guarantees start < height, so the unsigned difference cannot wrap.
  UINT count = std::min(lines, height - start);
  for (UINT scan = 0; scan < count; ++scan) {
    UINT line = start + scan;  // scan lines count from the bottom of a bottom-up DIB
    int y = topDown ? static_cast<int>(line) : static_cast<int>(height - 1 - line);
    // Starting from zeros gives the padding bytes a fixed value.
    std::vector<BYTE> row(stride, 0);
    WriteDibRow(surface.Row(y), surface.Width(), header.biBitCount, row.data());
    // The first line copied lands at the start of the buffer, whatever start is.
    std::memcpy(static_cast<BYTE*>(bits) + scan * stride, row.data(), stride);
  }
  return static_cast<int>(count);
}

HBITMAP LoadBitmapA(HINSTANCE module, LPCSTR name) {
  HRSRC resource = FindResourceA(module, name, RT_BITMAP);
  if (!resource) return nullptr;
  HGLOBAL loaded = LoadResource(module, resource);
  const void* bytes = LockResource(loaded);
  DecodedDib dib;
  if (!bytes || !DecodePackedDib(static_cast<const BYTE*>(bytes), SizeofResource(module, resource), &dib)) return nullptr;
  bool monochrome = dib.bitsPerPixel == 1;
  // The decoded pixels are copied into a new surface and made opaque on the way, so the bitmap
  // does not depend on the alpha or layout of the decoded one.
  auto surface = CSurface::Create(dib.surface->Width(), dib.surface->Height());
  if (!surface) return RegisterBitmap(nullptr, 32);
  for (int y = 0; y < surface->Height(); ++y) {
    for (int x = 0; x < surface->Width(); ++x) {
      std::uint32_t pixel = dib.surface->Row(y)[x] | 0xFF000000u;
      // ReadRow takes only exact white as a set bit, so the pixels of a 1-bit bitmap are reduced
      // before they are stored.
      surface->Row(y)[x] = monochrome ? MonochromePixel(pixel) : pixel;
    }
  }
  return RegisterBitmap(std::move(surface), monochrome ? 1 : 32);
}

namespace platform {

// The surface is shared, so it stays valid for the holder even after the bitmap is deleted.
std::shared_ptr<CSurface> GetBitmapSurface(HBITMAP bitmap) {
  auto data = LookupBitmap(bitmap);
  return data ? data->surface : nullptr;
}

HBITMAP CreateBitmapOnSurface(std::shared_ptr<CSurface> surface) { return RegisterBitmap(std::move(surface), 32); }

bool WriteBitmapPng(HBITMAP bitmap, const std::string& path) {
  auto data = LookupBitmap(bitmap);
  return data && WriteSurfacePng(*data->surface, path);
}

}  // namespace platform
