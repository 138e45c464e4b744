/*
 * Recognises a picture format by its leading bytes and passes the whole input to one decoder,
 * whose status goes back to the caller unchanged. BMP is finished here: the decoded DIB becomes a
 * single frame with no delay. The size limit and the surface factory are shared helpers, which the
 * JPEG decoder uses too.
 */
#include "platform/gdi/ImageCodecs.h"

#include <cstring>

#include "platform/gdi/DibDecoder.h"
#include "platform/gdi/GifCodec.h"
#include "platform/gdi/JpegCodec.h"
#include "platform/gdi/PngCodec.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/TiffCodec.h"

namespace platform {

namespace {

// The length test comes first so that memcmp never reads past a short input. The length is passed
// in because the TIFF signatures contain a zero byte, where strlen would stop.
bool StartsWith(const BYTE* data, std::size_t size, const char* magic, std::size_t length) {
  return size >= length && std::memcmp(data, magic, length) == 0;
}

Gdiplus::PixelFormat BmpFormat(const DecodedDib& dib) {
  switch (dib.bitsPerPixel) {
    case 1: return Gdiplus::PixelFormat1bppIndexed;
    case 4: return Gdiplus::PixelFormat4bppIndexed;
    case 8: return Gdiplus::PixelFormat8bppIndexed;
    case 16: return dib.hasAlpha ? Gdiplus::PixelFormat16bppARGB1555 : Gdiplus::PixelFormat16bppRGB555;
    case 24: return Gdiplus::PixelFormat24bppRGB;
    default: return dib.hasAlpha ? Gdiplus::PixelFormat32bppARGB : Gdiplus::PixelFormat32bppRGB;
  }
}

}  // namespace

bool ImageSizeAllowed(long long width, long long height, std::size_t inputSize) {
  // Limiting the sides first keeps the product below at 2^28 or less. An input of 100 bytes has a
  // budget of 1,638,400 pixels: 1280 × 1280 just passes, 1281 × 1280 is refused.
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) return false;
  const long long budget = static_cast<long long>(inputSize) * kMaxPixelsPerInputByte;
  return width * height <= budget;
}

std::shared_ptr<CSurface> CreateImageSurface(int width, int height, bool alpha) {
  return CSurface::Create(width, height, alpha ? AlphaForm::Straight : AlphaForm::Opaque);
}

Gdiplus::Status DecodeBmp(const BYTE* data, std::size_t size, DecodedImage* out) {
  DecodedDib dib;
  if (!data || !DecodeBmpFile(data, size, &dib) || !dib.surface) return Gdiplus::UnknownImageFormat;
  if (!ImageSizeAllowed(dib.surface->Width(), dib.surface->Height(), size)) return Gdiplus::OutOfMemory;
  // The result is written only after both checks; `out` must not be null here, since only
  // DecodeImage tests it.
  out->frames.assign(1, DecodedFrame{dib.surface, 0});
  out->format = BmpFormat(dib);
  out->rawFormat = Gdiplus::ImageFormatBMP;
  return Gdiplus::Ok;
}

Gdiplus::Status DecodeImage(const BYTE* data, std::size_t size, DecodedImage* out) {
  if (!out) return Gdiplus::InvalidParameter;
  *out = DecodedImage{};
  if (!data || size == 0) return Gdiplus::UnknownImageFormat;
  if (StartsWith(data, size, "\x89PNG\r\n\x1a\n", 8)) return DecodePng(data, size, out);
  if (StartsWith(data, size, "\xFF\xD8\xFF", 3)) return DecodeJpeg(data, size, out);
  if (StartsWith(data, size, "GIF87a", 6) || StartsWith(data, size, "GIF89a", 6)) return DecodeGif(data, size, out);
  if (StartsWith(data, size, "BM", 2)) return DecodeBmp(data, size, out);
  if (StartsWith(data, size, "II*\0", 4) || StartsWith(data, size, "MM\0*", 4)) return DecodeTiff(data, size, out);
  return Gdiplus::UnknownImageFormat;
}

}  // namespace platform
