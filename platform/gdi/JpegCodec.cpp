/*
 * Decodes JPEG data into opaque surfaces and compresses surfaces or packed pixels back to JPEG.
 * Decoding reads the header first, so that the size limit applies before any pixel memory is
 * allocated, and fills in the result only once decompression has succeeded. The encoding functions
 * check their arguments and reduce the input to a row pointer, a pitch and a direction. They all
 * end in CompressRows, which keeps its compressor and output buffer per thread.
 */
#include "platform/gdi/JpegCodec.h"

#include <turbojpeg.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/gdi/Surface.h"

namespace platform {

namespace {

// Owns the handle, so every early return releases it. Copying is deleted because two owners would
// destroy it twice. The handle may be null when creation failed, so callers test Get() first.
class TurboHandle {
 public:
  explicit TurboHandle(tjhandle handle) : m_handle(handle) {}
  ~TurboHandle() {
    if (m_handle) tjDestroy(m_handle);
  }
  TurboHandle(const TurboHandle&) = delete;
  TurboHandle& operator=(const TurboHandle&) = delete;
  tjhandle Get() const { return m_handle; }

 private:
  tjhandle m_handle;
};

struct Density {
  double x = 96;
  double y = 96;
};

// The JFIF APP0 segment right after the start of image: units 1 (per inch) or 2 (per cm).
Density ReadDensity(const BYTE* data, std::size_t size) {
  Density density;
  // The fixed offsets hold only when APP0 directly follows the two-byte start marker. If another
  // segment comes first, the default of 96 stays.
  if (size < 20 || data[2] != 0xFF || data[3] != 0xE0) return density;
  if (data[6] != 'J' || data[7] != 'F' || data[8] != 'I' || data[9] != 'F' || data[10] != 0) return density;
  int units = data[13];
  int x = (data[14] << 8) | data[15];
  int y = (data[16] << 8) | data[17];
  // Units of 0 give only the pixel aspect ratio, not a resolution, so the default stays.
  if (x == 0 || y == 0 || units == 0 || units > 2) return density;
  // Converts per centimetre to per inch: 118 becomes 299.72.
  double scale = units == 2 ? 2.54 : 1.0;
  density.x = x * scale;
  density.y = y * scale;
  return density;
}

// Adobe CMYK is stored inverted: each byte is 255 minus the ink.
void CmykToSurface(const std::vector<BYTE>& cmyk, CSurface& surface) {
  std::size_t at = 0;
  for (int y = 0; y < surface.Height(); ++y) {
    std::uint32_t* row = surface.Row(y);
    for (int x = 0; x < surface.Width(); ++x, at += 4) {
      unsigned c = cmyk[at], m = cmyk[at + 1], yellow = cmyk[at + 2], k = cmyk[at + 3];
      // Inverted ink is already light, so multiplying by inverted black gives the colour directly.
      // Adding 127 rounds to nearest: c = 200 and k = 128 give 25727 / 255 = 100. The largest
      // result is 255, so no channel spills into its neighbour.
      unsigned r = (c * k + 127) / 255, g = (m * k + 127) / 255, b = (yellow * k + 127) / 255;
      row[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
  }
}

bool DecompressInto(tjhandle handle, const BYTE* data, std::size_t size, int colorspace, CSurface& surface) {
  // Stopping on warnings is what makes damaged data fail; otherwise the library would report it
  // only after filling in what it could.
  const int flags = TJFLAG_STOPONWARNING | TJFLAG_NOREALLOC;
  const int width = surface.Width(), height = surface.Height();
  // TurboJPEG does not convert these colour spaces to RGB, so they go through a packed CMYK buffer
  // first.
  if (colorspace == TJCS_CMYK || colorspace == TJCS_YCCK) {
    std::vector<BYTE> cmyk(static_cast<std::size_t>(width) * height * 4);
    if (tjDecompress2(handle, data, static_cast<unsigned long>(size), cmyk.data(), width, width * 4, height, TJPF_CMYK,
                      flags) != 0)
      return false;
    CmykToSurface(cmyk, surface);
    return true;
  }
  // Rows are written from Bits() downwards, which relies on the surface being top-down.
  return tjDecompress2(handle, data, static_cast<unsigned long>(size), surface.Bits(), width, surface.Stride(), height,
                       TJPF_BGRX, flags) == 0;
}

}  // namespace

Gdiplus::Status DecodeJpeg(const BYTE* data, std::size_t size, DecodedImage* out) {
  if (!data || !out || size < 4) return Gdiplus::UnknownImageFormat;
  TurboHandle handle(tjInitDecompress());
  if (!handle.Get()) return Gdiplus::OutOfMemory;
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(handle.Get(), data, static_cast<unsigned long>(size), &width, &height, &subsampling,
                          &colorspace) != 0)
    return Gdiplus::UnknownImageFormat;
  if (width <= 0 || height <= 0) return Gdiplus::UnknownImageFormat;
  if (!ImageSizeAllowed(width, height, size)) return Gdiplus::OutOfMemory;
  auto surface = CreateImageSurface(width, height, false);
  if (!surface) return Gdiplus::OutOfMemory;
  if (!DecompressInto(handle.Get(), data, size, colorspace, *surface)) return Gdiplus::UnknownImageFormat;
  // The decompressor leaves the fourth byte of BGRX pixels undefined, so alpha has to be set
  // afterwards.
  surface->ForceOpaque(RECT{0, 0, width, height});
  out->frames.assign(1, DecodedFrame{surface, 0});
  // This describes the file, not the surface: a grey picture reports 8 bits although its pixels
  // are stored as 32.
  out->format = colorspace == TJCS_GRAY ? Gdiplus::PixelFormat8bppIndexed
                : colorspace == TJCS_CMYK || colorspace == TJCS_YCCK ? Gdiplus::PixelFormat32bppCMYK
                                                                      : Gdiplus::PixelFormat24bppRGB;
  out->rawFormat = Gdiplus::ImageFormatJPEG;
  Density density = ReadDensity(data, size);
  out->dpiX = density.x;
  out->dpiY = density.y;
  return Gdiplus::Ok;
}

Gdiplus::Status EncodeJpeg(const CSurface& surface, int quality, std::vector<BYTE>* out) {
  return EncodeJpegRegion(surface, 0, 0, surface.Width(), surface.Height(), quality, out);
}

namespace {

Gdiplus::Status CompressRows(const BYTE* rows, int width, int pitch, int height, bool bottomUp, int quality,
                             std::vector<BYTE>* out) {
  // One compressor per thread, kept: making one costs more than a small picture's encoding.
  thread_local TurboHandle handle(tjInitCompress());
  if (!handle.Get()) return Gdiplus::OutOfMemory;
  // The compressed bytes go to a kept buffer of the largest size a picture of these
  // dimensions can take: a fresh one per picture costs page faults on every call.
  const unsigned long bound = tjBufSize(width, height, TJSAMP_420);
  if (bound == static_cast<unsigned long>(-1)) return Gdiplus::InvalidParameter;
  thread_local std::vector<unsigned char> room;
  // The buffer only grows, so a thread keeps room for the largest picture it has encoded.
  if (room.size() < bound) room.resize(bound);
  unsigned char* jpeg = room.data();
  // Goes in as the buffer's capacity and comes back as the number of bytes written.
  unsigned long jpegSize = bound;
  const int result = tjCompress2(handle.Get(), rows, width, pitch, height, TJPF_BGRX, &jpeg, &jpegSize, TJSAMP_420,
                                 std::clamp(quality, 1, 100), TJFLAG_NOREALLOC | (bottomUp ? TJFLAG_BOTTOMUP : 0));
  if (result != 0 || jpeg != room.data() || jpegSize > bound) return Gdiplus::GenericError;
  // Copied out because the next call on this thread overwrites the buffer.
  out->assign(jpeg, jpeg + jpegSize);
  return Gdiplus::Ok;
}

}  // namespace

Gdiplus::Status EncodeJpegRegion(const CSurface& surface, int x, int y, int width, int height, int quality,
                                 std::vector<BYTE>* out) {
  // Subtracting instead of adding x and width avoids overflow. On a surface 100 wide, x = 90 with
  // width 20 is refused, since 20 > 10.
  if (!out || width <= 0 || height <= 0 || x < 0 || y < 0 || width > surface.Width() - x ||
      height > surface.Height() - y)
    return Gdiplus::InvalidParameter;
  // TurboJPEG expects the lowest address even for bottom-up rows, and there that is the region's
  // last row: y = 10 with height 5 starts at row 14.
  const BYTE* rows = reinterpret_cast<const BYTE*>(surface.Row(surface.IsBottomUp() ? y + height - 1 : y) + x);
  int pitch = surface.Stride();
  std::vector<std::uint32_t> straight;
  // Dropping alpha from premultiplied pixels would darken them: half-transparent white is stored
  // as mid grey. The straight colours go to a packed copy instead.
  if (surface.Form() == AlphaForm::Premultiplied) {
    straight.resize(static_cast<std::size_t>(width) * height);
    for (int row = 0; row < height; ++row) {
      const std::uint32_t* source = surface.Row(y + row) + x;
      std::uint32_t* target = straight.data() + static_cast<std::size_t>(row) * width;
      for (int column = 0; column < width; ++column) target[column] = UnpremultiplyPixel(source[column]);
    }
    rows = reinterpret_cast<const BYTE*>(straight.data());
    pitch = width * 4;
  }
  // The copy is always top-down, so the surface's own direction counts only when its rows are read
  // in place.
  return CompressRows(rows, width, pitch, height, surface.IsBottomUp() && straight.empty(), quality, out);
}

Gdiplus::Status EncodeJpegPixels(const std::uint32_t* pixels, int width, int height, int quality,
                                 std::vector<BYTE>* out) {
  // The width limit keeps the pitch of width × 4 within an int.
  if (!pixels || !out || width <= 0 || height <= 0 || width > INT_MAX / 4) return Gdiplus::InvalidParameter;
  return CompressRows(reinterpret_cast<const BYTE*>(pixels), width, width * 4, height, false, quality, out);
}

}  // namespace platform
