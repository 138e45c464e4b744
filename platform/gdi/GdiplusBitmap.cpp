/*
 * Builds 32-bit pixel surfaces from a size, a file, a stream, a GDI bitmap, a DIB or a resource,
 * and offers pixel access, rectangle copies and conversion back to a GDI bitmap. The size,
 * HBITMAP, DIB and resource constructors end either in AdoptSurface, with a surface and the format
 * to report, or in SetStatus when the input is refused, so callers learn of failure from the
 * status. Pixels pass between alpha forms as straight ARGB. LockBits and UnlockBits are a pair
 * sharing m_lock and m_locked: the first records the area and buffer, the second writes back from
 * that record.
 */
#include "platform/gdi/GdiplusBitmap.h"

#include <cmath>
#include <cstring>

#include "platform/gdi/DibDecoder.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageCodecs.h"
#include "platform/gdi/LockedPixels.h"
#include "platform/gdi/Surface.h"
#include "platform/win/CodePage.h"
#include "platform/win/Resources.h"

namespace Gdiplus {

namespace {

// The premultiplied bit is tested first because PARGB formats carry the plain alpha bit as well;
// in the other order they would be taken as straight.
platform::AlphaForm FormOf(PixelFormat format) {
  if (format & PixelFormatPAlpha) return platform::AlphaForm::Premultiplied;
  if (format & PixelFormatAlpha) return platform::AlphaForm::Straight;
  return platform::AlphaForm::Opaque;
}

// Gate for the size constructor and Clone: a format outside this list ends in InvalidParameter
// before a surface is made.
bool KnownFormat(PixelFormat format) {
  switch (format) {
    case PixelFormat1bppIndexed:
    case PixelFormat4bppIndexed:
    case PixelFormat8bppIndexed:
    case PixelFormat16bppGrayScale:
    case PixelFormat16bppRGB555:
    case PixelFormat16bppRGB565:
    case PixelFormat16bppARGB1555:
    case PixelFormat24bppRGB:
    case PixelFormat32bppRGB:
    case PixelFormat32bppARGB:
    case PixelFormat32bppPARGB:
    case PixelFormat48bppRGB:
    case PixelFormat64bppARGB:
    case PixelFormat64bppPARGB:
    case PixelFormat32bppCMYK: return true;
    default: return false;
  }
}

// Bytes of a BITMAPINFO's header and colour table or masks.
std::size_t InfoBytes(const BITMAPINFOHEADER& header) {
  // Starts from biSize, not the struct's size, so longer headers count in full. Only a plain
  // 40-byte header is followed by three separate DWORD masks, giving 40 + 12 = 52 bytes for a
  // 16-bit BI_BITFIELDS image.
  std::size_t bytes = header.biSize;
  if (header.biCompression == BI_BITFIELDS && header.biSize == sizeof(BITMAPINFOHEADER)) bytes += 12;
  if (header.biBitCount <= 8) {
    // A biClrUsed of 0 means a full table, and larger counts are capped at what the depth can
    // index: 8 bits with 0 gives 256 entries, so 40 + 1024 = 1064 bytes.
    DWORD colours = header.biClrUsed ? header.biClrUsed : (1u << header.biBitCount);
    bytes += 4 * std::min<DWORD>(colours, 1u << header.biBitCount);
  }
  return bytes;
}

// Reports the depth the DIB was stored with, although the decoded surface has 32 bits per pixel.
PixelFormat DibFormat(const platform::DecodedDib& dib) {
  switch (dib.bitsPerPixel) {
    case 1: return PixelFormat1bppIndexed;
    case 4: return PixelFormat4bppIndexed;
    case 8: return PixelFormat8bppIndexed;
    case 16: return dib.hasAlpha ? PixelFormat16bppARGB1555 : PixelFormat16bppRGB555;
    case 24: return PixelFormat24bppRGB;
    default: return PixelFormat32bppRGB;
  }
}

// A DIB as the bitmap takes it: 32-bit BI_RGB pixels have no alpha.
std::shared_ptr<platform::CSurface> OpaqueCopy(const platform::CSurface& source) {
  auto surface = platform::CSurface::Create(source.Width(), source.Height());
  if (!surface) return nullptr;
  // Sets the fourth byte to 255 in a new surface, leaving the source's pixels untouched.
  for (int y = 0; y < source.Height(); ++y)
    for (int x = 0; x < source.Width(); ++x) surface->Row(y)[x] = source.Row(y)[x] | 0xFF000000u;
  return surface;
}

// Blends one straight-alpha pixel over the background, whose own alpha is ignored. Adding 127
// before dividing by 255 rounds to nearest: top 200 over bottom 100 at alpha 128 gives (25600 +
// 12700 + 127) / 255 = 150. Alpha 0 yields the background exactly and alpha 255 the pixel.
std::uint32_t OverBackground(std::uint32_t straight, ARGB background) {
  std::uint32_t alpha = straight >> 24;
  auto mix = [alpha](std::uint32_t top, std::uint32_t bottom) { return (top * alpha + bottom * (255 - alpha) + 127) / 255; };
  std::uint32_t r = mix((straight >> 16) & 0xFF, (background >> 16) & 0xFF);
  std::uint32_t g = mix((straight >> 8) & 0xFF, (background >> 8) & 0xFF);
  std::uint32_t b = mix(straight & 0xFF, background & 0xFF);
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

}  // namespace

// Makes an object without a picture, for Clone to fill or to mark as failed.
Bitmap::Bitmap() = default;

Bitmap::Bitmap(INT width, INT height, PixelFormat format) {
  if (width <= 0 || height <= 0 || !KnownFormat(format)) {
    SetStatus(InvalidParameter);
    return;
  }
  AdoptSurface(platform::CSurface::Create(width, height, FormOf(format)), format);
}

Bitmap::Bitmap(const WCHAR* filename, BOOL) { LoadFile(filename); }

Bitmap::Bitmap(IStream* stream, BOOL) { LoadStream(stream); }

Bitmap::Bitmap(HBITMAP bitmap, HPALETTE) {
  auto source = platform::GetBitmapSurface(bitmap);
  if (!source) {
    SetStatus(InvalidParameter);
    return;
  }
  AdoptSurface(OpaqueCopy(*source), PixelFormat32bppRGB);
}

Bitmap::Bitmap(const BITMAPINFO* info, void* bits) { LoadBitmapInfo(info, bits); }

Bitmap::Bitmap(HINSTANCE module, const WCHAR* bitmapName) {
  // Declared outside the branch because resourceName may point into it until FindResourceA has
  // run.
  std::string name;
  LPCSTR resourceName = nullptr;
  // An integer id travels in the pointer value itself, so it is cast and never read as text.
  if (IS_INTRESOURCE(bitmapName)) {
    resourceName = reinterpret_cast<LPCSTR>(bitmapName);
  } else {
    name = platform::WideToAnsi(bitmapName);
    resourceName = name.c_str();
  }
  HRSRC resource = FindResourceA(module, resourceName, RT_BITMAP);
  const void* bytes = resource ? LockResource(LoadResource(module, resource)) : nullptr;
  platform::DecodedDib dib;
  if (!bytes || !platform::DecodePackedDib(static_cast<const BYTE*>(bytes), SizeofResource(module, resource), &dib)) {
    // Bytes that were found but did not decode give UnknownImageFormat; a resource that could not
    // be found or locked gives Win32Error.
    SetStatus(bytes ? UnknownImageFormat : Win32Error);
    return;
  }
  AdoptSurface(dib.hasAlpha ? dib.surface : OpaqueCopy(*dib.surface), DibFormat(dib));
}

Bitmap::~Bitmap() = default;

void Bitmap::LoadBitmapInfo(const BITMAPINFO* info, const void* bits) {
  // A negative height is accepted, as it marks top-down rows; a width must be positive.
  if (!info || !bits || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || info->bmiHeader.biWidth <= 0 ||
      info->bmiHeader.biHeight == 0) {
    SetStatus(InvalidParameter);
    return;
  }
  const BITMAPINFOHEADER& header = info->bmiHeader;
  // Widened before taking the absolute value, since the lowest LONG has no positive counterpart in
  // 32 bits.
  const long long rows = std::llabs(static_cast<long long>(header.biHeight));
  // Rows are padded to whole DWORDs: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 DWORDs,
  // so 12 bytes. The size check that follows must stay ahead of the allocation.
  const long long stride = ((static_cast<long long>(header.biWidth) * header.biBitCount + 31) / 32) * 4;
  if (!platform::ImageSizeAllowed(header.biWidth, rows, static_cast<std::size_t>(stride * rows + 1))) {
    SetStatus(OutOfMemory);
    return;
  }
  // The decoder reads a packed DIB: header and table, then the bits.
  const std::size_t infoBytes = InfoBytes(header);
  std::vector<BYTE> packed(infoBytes + static_cast<std::size_t>(stride * rows));
  std::memcpy(packed.data(), info, infoBytes);
  std::memcpy(packed.data() + infoBytes, bits, static_cast<std::size_t>(stride * rows));
  platform::DecodedDib dib;
  if (!platform::DecodePackedDib(packed.data(), packed.size(), &dib, infoBytes)) {
    SetStatus(InvalidParameter);
    return;
  }
  // Alpha is kept for 16-bit pixels alone; a 32-bit DIB goes through OpaqueCopy even if the
  // decoder reports alpha.
  bool alpha = dib.hasAlpha && header.biBitCount == 16;
  AdoptSurface(alpha ? dib.surface : OpaqueCopy(*dib.surface), DibFormat(dib));
}

// Like the other From functions, returns a new object even when loading fails; the caller checks
// its status and deletes it.
Bitmap* Bitmap::FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement) {
  return new Bitmap(filename, useEmbeddedColorManagement);
}

Bitmap* Bitmap::FromStream(IStream* stream, BOOL useEmbeddedColorManagement) {
  return new Bitmap(stream, useEmbeddedColorManagement);
}

Bitmap* Bitmap::FromHBITMAP(HBITMAP bitmap, HPALETTE palette) { return new Bitmap(bitmap, palette); }

Bitmap* Bitmap::FromBITMAPINFO(const BITMAPINFO* info, void* bits) { return new Bitmap(info, bits); }

Bitmap* Bitmap::FromResource(HINSTANCE module, const WCHAR* bitmapName) { return new Bitmap(module, bitmapName); }

Bitmap* Bitmap::Clone(const Rect& rect, PixelFormat format) const {
  auto* copy = new Bitmap();
  // The rectangle must lie wholly inside the picture; it is refused, not clipped. The caller still
  // receives an object to delete, carrying InvalidParameter.
  if (!m_surface || rect.X < 0 || rect.Y < 0 || rect.Width <= 0 || rect.Height <= 0 ||
      rect.GetRight() > m_surface->Width() || rect.GetBottom() > m_surface->Height() || !KnownFormat(format)) {
    copy->SetStatus(InvalidParameter);
    return copy;
  }
  auto surface = platform::CSurface::Create(rect.Width, rect.Height, FormOf(format));
  if (surface) {
    // Going through straight colour lets source and copy have different alpha forms.
    for (int y = 0; y < rect.Height; ++y)
      for (int x = 0; x < rect.Width; ++x)
        platform::StoreStraightPixel(*surface, x, y, platform::StraightPixelAt(*m_surface, rect.X + x, rect.Y + y));
  }
  copy->AdoptSurface(surface, format);
  copy->m_dpiX = m_dpiX;
  copy->m_dpiY = m_dpiY;
  return copy;
}

Bitmap* Bitmap::Clone(INT x, INT y, INT width, INT height, PixelFormat format) const {
  return Clone(Rect(x, y, width, height), format);
}

Bitmap* Bitmap::Clone(const RectF& rect, PixelFormat format) const {
  // Position and size are rounded separately, halves away from zero: X 1.5 with width 2.4 becomes
  // X 2 with width 2, columns 2 and 3.
  return Clone(Rect(static_cast<INT>(std::lround(rect.X)), static_cast<INT>(std::lround(rect.Y)),
                    static_cast<INT>(std::lround(rect.Width)), static_cast<INT>(std::lround(rect.Height))),
               format);
}

Bitmap* Bitmap::Clone(REAL x, REAL y, REAL width, REAL height, PixelFormat format) const {
  return Clone(RectF(x, y, width, height), format);
}

Status Bitmap::GetPixel(INT x, INT y, Color* color) const {
  if (!color || !m_surface || !m_surface->Contains(x, y)) return SetStatus(InvalidParameter);
  if (Locked()) return SetStatus(WrongState);
  color->SetValue(platform::StraightPixelAt(*m_surface, x, y));
  return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color) {
  // Called wherever this class changes its pixels in place: here and after the write-back in
  // UnlockBits.
  DropDrawingCopy();
  if (!m_surface || !m_surface->Contains(x, y)) return SetStatus(InvalidParameter);
  if (Locked()) return SetStatus(WrongState);
  platform::StoreStraightPixel(*m_surface, x, y, color.GetValue());
  return Ok;
}

// Changes the recorded resolution without resampling pixels; Clone passes it on to the copy.
Status Bitmap::SetResolution(REAL dpiX, REAL dpiY) {
  if (dpiX <= 0 || dpiY <= 0) return SetStatus(InvalidParameter);
  m_dpiX = dpiX;
  m_dpiY = dpiY;
  return Ok;
}

Status Bitmap::LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data) {
  if (!data || !m_surface || !platform::LockableFormat(format)) return SetStatus(InvalidParameter);
  if (!(flags & (ImageLockModeRead | ImageLockModeWrite))) return SetStatus(InvalidParameter);
  if (m_locked) return SetStatus(WrongState);
  Rect area = rect ? *rect : Rect(0, 0, m_surface->Width(), m_surface->Height());
  if (area.X < 0 || area.Y < 0 || area.Width <= 0 || area.Height <= 0 || area.GetRight() > m_surface->Width() ||
      area.GetBottom() > m_surface->Height())
    return SetStatus(InvalidParameter);
  // Filled in before the last check, but m_locked is set only at the end, so a refused call leaves
  // the bitmap unlocked.
  m_lock = Lock{area, flags, format, nullptr, 0, {}};
  if (flags & ImageLockModeUserInputBuf) {
    if (!data->Scan0) return SetStatus(InvalidParameter);
    // The caller's memory is used directly and must stay valid until UnlockBits, which reads it
    // again for a write lock.
    m_lock.scan0 = static_cast<BYTE*>(data->Scan0);
    m_lock.stride = data->Stride;
  } else {
    m_lock.stride = platform::LockedStride(format, static_cast<UINT>(area.Width));
    // Zero-filled, so with a write-only lock the bytes the caller leaves alone are written back as
    // zeros.
    m_lock.buffer.assign(static_cast<std::size_t>(m_lock.stride) * area.Height, 0);
    m_lock.scan0 = m_lock.buffer.data();
  }
  if (flags & ImageLockModeRead) platform::ReadLockedRows(*m_surface, area, format, m_lock.scan0, m_lock.stride);
  data->Width = static_cast<UINT>(area.Width);
  data->Height = static_cast<UINT>(area.Height);
  data->Stride = m_lock.stride;
  data->PixelFormat = format;
  data->Scan0 = m_lock.scan0;
  data->Reserved = 0;
  m_locked = true;
  return Ok;
}

// Works from the values saved in m_lock; `data` is checked for null but its fields are not read,
// so changing them after LockBits has no effect. Changes made under a read-only lock are not
// stored.
Status Bitmap::UnlockBits(BitmapData* data) {
  if (!data) return SetStatus(InvalidParameter);
  if (!m_locked) return SetStatus(WrongState);
  if (m_lock.flags & ImageLockModeWrite) {
    platform::WriteLockedRows(*m_surface, m_lock.rect, m_lock.format, m_lock.scan0, m_lock.stride);
    DropDrawingCopy();
  }
  m_locked = false;
  // Frees the lent buffer, so a Scan0 obtained from it must not be used afterwards.
  m_lock = Lock{};
  return Ok;
}

Status Bitmap::GetHBITMAP(const Color& background, HBITMAP* bitmap) {
  if (!bitmap || !m_surface) return SetStatus(InvalidParameter);
  *bitmap = nullptr;
  // Composites into a separate surface, so the bitmap keeps its own alpha; the output handle is
  // already null should creation fail.
  auto surface = platform::CSurface::Create(m_surface->Width(), m_surface->Height());
  if (!surface) return SetStatus(OutOfMemory);
  for (int y = 0; y < surface->Height(); ++y)
    for (int x = 0; x < surface->Width(); ++x)
      surface->Row(y)[x] = OverBackground(platform::StraightPixelAt(*m_surface, x, y), background.GetValue());
  *bitmap = platform::CreateBitmapOnSurface(surface);
  return *bitmap ? Ok : SetStatus(OutOfMemory);
}

}  // namespace Gdiplus
