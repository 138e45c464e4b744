/*
 * Decodes a TIFF held in memory: libtiff pulls the bytes through callbacks over a MemoryFile
 * cursor, and DecodeTiff converts the resulting raster into a surface. The size check comes before
 * any pixel memory is allocated. The output is filled in only after the whole raster has been
 * read, so a failed call leaves it untouched.
 */
#include "platform/gdi/TiffCodec.h"

#include <tiffio.h>

#include <cstring>
#include <mutex>

#include "platform/gdi/Surface.h"

namespace platform {

namespace {

// A cursor over the bytes given to DecodeTiff; nothing is copied, so they must stay alive while
// the TIFF is open.
struct MemoryFile {
  const BYTE* data;
  std::size_t size;
  toff_t position = 0;
};

tsize_t ReadProc(thandle_t handle, tdata_t buffer, tsize_t length) {
  auto* file = static_cast<MemoryFile*>(handle);
  if (length <= 0 || file->position >= file->size) return 0;
  // A read across the end is cut short: with size 100 and position 96, a request for 8 bytes
  // yields 4 and the next one 0.
  std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(length), file->size - file->position);
  std::memcpy(buffer, file->data + file->position, count);
  file->position += count;
  return static_cast<tsize_t>(count);
}

tsize_t WriteProc(thandle_t, tdata_t, tsize_t) { return 0; }

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(handle);
  long long base = whence == SEEK_CUR ? static_cast<long long>(file->position)
                   : whence == SEEK_END ? static_cast<long long>(file->size)
                                        : 0;
  // A negative offset arrives wrapped in the unsigned toff_t and regains its sign in the cast:
  // SEEK_END with -8 on 100 bytes gives 92. A target past the end is accepted, and ReadProc then
  // returns 0.
  long long target = base + static_cast<long long>(offset);
  if (target < 0) return static_cast<toff_t>(-1);
  file->position = static_cast<toff_t>(target);
  return file->position;
}

int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t handle) { return static_cast<MemoryFile*>(handle)->size; }
// Returning 0 tells libtiff that the file cannot be mapped, so it reads through ReadProc instead.
int MapProc(thandle_t, tdata_t*, toff_t*) { return 0; }
void UnmapProc(thandle_t, tdata_t, toff_t) {}

// libtiff reports to stderr unless told otherwise; damaged files are expected input here.
void SilenceLibtiff() {
  static std::once_flag once;
  std::call_once(once, [] {
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
  });
}

class TiffFile {
 public:
  explicit TiffFile(MemoryFile* file)
      : m_tiff(TIFFClientOpen("memory", "rm", file, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc, UnmapProc)) {}
  ~TiffFile() {
    if (m_tiff) TIFFClose(m_tiff);
  }
  TiffFile(const TiffFile&) = delete;
  TiffFile& operator=(const TiffFile&) = delete;
  TIFF* Get() const { return m_tiff; }

 private:
  TIFF* m_tiff;
};

double Resolution(TIFF* tiff, ttag_t tag, uint16_t unit) {
  float value = 0;
  if (!TIFFGetField(tiff, tag, &value) || value <= 0) return 96;
  // For example, 118.11 dots per centimetre become 118.11 × 2.54 = 300 per inch.
  return unit == RESUNIT_CENTIMETER ? value * 2.54 : value;
}

}  // namespace

Gdiplus::Status DecodeTiff(const BYTE* data, std::size_t size, DecodedImage* out) {
  if (!data || !out) return Gdiplus::InvalidParameter;
  SilenceLibtiff();
  // Declared before tiff and so destroyed after it: libtiff holds this pointer until TIFFClose.
  MemoryFile file{data, size};
  TiffFile tiff(&file);
  if (!tiff.Get()) return Gdiplus::UnknownImageFormat;
  uint32_t width = 0, height = 0;
  uint16_t extra = 0;
  uint16_t* extraTypes = nullptr;
  if (!TIFFGetField(tiff.Get(), TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tiff.Get(), TIFFTAG_IMAGELENGTH, &height))
    return Gdiplus::UnknownImageFormat;
  if (!ImageSizeAllowed(width, height, size)) return Gdiplus::OutOfMemory;
  TIFFGetFieldDefaulted(tiff.Get(), TIFFTAG_EXTRASAMPLES, &extra, &extraTypes);
  bool alpha = extra > 0;
  auto surface = CreateImageSurface(static_cast<int>(width), static_cast<int>(height), alpha);
  if (!surface) return Gdiplus::OutOfMemory;
  std::vector<uint32_t> raster(static_cast<std::size_t>(width) * height);
  // The final 1 makes libtiff stop at the first decoding error, so a partly damaged image is
  // refused and not returned with gaps.
  if (!TIFFReadRGBAImageOriented(tiff.Get(), width, height, raster.data(), ORIENTATION_TOPLEFT, 1))
    return Gdiplus::UnknownImageFormat;
  // libtiff packs A, B, G, R from the high byte down and associates alpha with colour.
  for (uint32_t y = 0; y < height; ++y) {
    std::uint32_t* row = surface->Row(static_cast<int>(y));
    for (uint32_t x = 0; x < width; ++x) {
      uint32_t abgr = raster[static_cast<std::size_t>(y) * width + x];
      // Red and blue trade places: 0xFF0000C8 from libtiff, an opaque red, becomes 0xFFC80000.
      std::uint32_t premultiplied = (TIFFGetA(abgr) << 24) | (TIFFGetR(abgr) << 16) | (TIFFGetG(abgr) << 8) | TIFFGetB(abgr);
      row[x] = alpha ? UnpremultiplyPixel(premultiplied) : (premultiplied | 0xFF000000u);
    }
  }
  uint16_t unit = RESUNIT_INCH;
  TIFFGetFieldDefaulted(tiff.Get(), TIFFTAG_RESOLUTIONUNIT, &unit);
  out->frames.assign(1, DecodedFrame{surface, 0});
  out->format = alpha ? Gdiplus::PixelFormat32bppARGB : Gdiplus::PixelFormat24bppRGB;
  out->rawFormat = Gdiplus::ImageFormatTIFF;
  out->dpiX = Resolution(tiff.Get(), TIFFTAG_XRESOLUTION, unit);
  out->dpiY = Resolution(tiff.Get(), TIFFTAG_YRESOLUTION, unit);
  return Gdiplus::Ok;
}

}  // namespace platform
