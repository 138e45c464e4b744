/*
 * Decodes PNG data into a 32-bit surface and encodes a surface as an 8-bit RGB or RGBA PNG, both
 * through libpng. DecodePng checks the signature and the size in the header, then ReadPng sets
 * limits, reads the header, chooses transformations and lets libpng write straight into the
 * surface's rows. EncodePng has WritePng pack and write one row at a time. libpng reports errors
 * by jumping back to the setjmp in ReadPng or WritePng, so what must be freed is held by a
 * PngReader or PngWriter in the calling function, whose destructor runs on each return.
 */
#include "platform/gdi/PngCodec.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstring>

#include "platform/gdi/Surface.h"

namespace platform {

namespace {

// Everything a decode owns lives here, outside the frame that libpng may long-jump out of.
struct PngReader {
  const BYTE* data = nullptr;
  std::size_t size = 0;
  // Starts past the signature, which DecodePng has already compared; png_set_sig_bytes tells
  // libpng the same, and the two must agree.
  std::size_t position = 8;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::shared_ptr<CSurface> surface;
  std::vector<png_bytep> rows;
  int colorType = 0;
  int bitDepth = 0;
  bool hasTransparency = false;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  png_uint_32 xPerMeter = 0;
  png_uint_32 yPerMeter = 0;
  bool tooLarge = false;

  ~PngReader() {
    // info is still null if creating it failed, and then only the read struct is released.
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
};

void ReadBytes(png_structp png, png_bytep buffer, png_size_t length) {
  auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
  // position never passes size, so the subtraction cannot wrap. png_error does not return, so the
  // copy below runs only when all the bytes are there.
  if (length > reader->size - reader->position) png_error(png, "truncated");
  std::memcpy(buffer, reader->data + reader->position, length);
  reader->position += length;
}

// Used for errors and warnings alike. When it returns from an error, libpng itself makes the jump
// back to setjmp.
void Quiet(png_structp, png_const_charp) {}

// The size in the header, checked before libpng reads on (and perhaps fails for another
// reason further in).
bool HeaderSizeAllowed(const BYTE* data, std::size_t size) {
  // Data too short, or with another chunk first, is let through here and left for libpng to judge.
  if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return true;
  auto word = [data](std::size_t at) {
    return (static_cast<long long>(data[at]) << 24) | (data[at + 1] << 16) | (data[at + 2] << 8) | data[at + 3];
  };
  return ImageSizeAllowed(word(16), word(20), size);
}

// Brings each colour type to four bytes a pixel in the order blue, green, red, alpha, which is how
// the surface's words lie in memory. The filler adds 0xFF only where no alpha exists by then, so
// alpha from the file or from tRNS is kept. All requests must come before png_read_update_info,
// which settles the row layout.
void SetTransformations(PngReader* r) {
  png_structp png = r->png;
  if (r->colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (r->colorType == PNG_COLOR_TYPE_GRAY && r->bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (r->hasTransparency) png_set_tRNS_to_alpha(png);
  if (r->bitDepth == 16) png_set_scale_16(png);
  if (r->colorType == PNG_COLOR_TYPE_GRAY || r->colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, r->info);
}

// The only frame libpng jumps back to; it holds no object with a destructor.
bool ReadPng(PngReader* r) {
  if (setjmp(png_jmpbuf(r->png))) return false;
  png_set_read_fn(r->png, r, ReadBytes);
  png_set_sig_bytes(r->png, 8);
  png_set_user_limits(r->png, kMaxImageSide, kMaxImageSide);
  png_set_chunk_malloc_max(r->png, 8u << 20);
  // An ancillary chunk over that limit is only a warning to libpng, which still allocates its
  // declared length: the chunks that would be kept in memory and that no picture here uses
  // are dropped unread, so a short file that declares gigabytes fails at its end instead.
  static constexpr png_byte kUnusedChunks[] = "sPLT\0iCCP\0tEXt\0zTXt\0iTXt\0eXIf\0pCAL\0sCAL\0hIST\0";
  // Nine names of four letters, each with its NUL; the count must follow the list. The second
  // call, with a count of 0, sets the same rule for chunks libpng does not know.
  png_set_keep_unknown_chunks(r->png, PNG_HANDLE_CHUNK_NEVER, kUnusedChunks, 9);
  png_set_keep_unknown_chunks(r->png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  png_read_info(r->png, r->info);
  int interlace = 0;
  png_get_IHDR(r->png, r->info, &r->width, &r->height, &r->bitDepth, &r->colorType, &interlace, nullptr, nullptr);
  if (!ImageSizeAllowed(r->width, r->height, r->size)) {
    r->tooLarge = true;
    return false;
  }
  r->hasTransparency = png_get_valid(r->png, r->info, PNG_INFO_tRNS) != 0;
  int unit = 0;
  png_get_pHYs(r->png, r->info, &r->xPerMeter, &r->yPerMeter, &unit);
  // Without a pHYs chunk the unit stays 0, and with an unknown unit the numbers give only a
  // pixel's proportions. Zero makes DecodePng leave the resolution in out alone.
  if (unit != PNG_RESOLUTION_METER) r->xPerMeter = r->yPerMeter = 0;
  SetTransformations(r);
  bool alpha = (r->colorType & PNG_COLOR_MASK_ALPHA) || r->hasTransparency;
  r->surface = CreateImageSurface(static_cast<int>(r->width), static_cast<int>(r->height), alpha);
  if (!r->surface) {
    r->tooLarge = true;
    return false;
  }
  r->rows.resize(r->height);
  // libpng writes directly into the surface, with no second copy of the picture. This relies on
  // SetTransformations giving exactly four bytes a pixel.
  for (png_uint_32 y = 0; y < r->height; ++y) r->rows[y] = reinterpret_cast<png_bytep>(r->surface->Row(static_cast<int>(y)));
  png_read_image(r->png, r->rows.data());
  // Reads on to the end chunk, so a file cut off after its pixels still fails.
  png_read_end(r->png, nullptr);
  return true;
}

// Describes the file, not the surface, which holds 32-bit words in every case. A 2-bit palette is
// reported as 4bpp indexed, and a palette stays indexed even with tRNS, while grey or RGB with
// tRNS becomes 32bppARGB.
Gdiplus::PixelFormat ReportedFormat(const PngReader& r) {
  bool alpha = (r.colorType & PNG_COLOR_MASK_ALPHA) || r.hasTransparency;
  switch (r.colorType) {
    case PNG_COLOR_TYPE_PALETTE:
      if (r.bitDepth == 1) return Gdiplus::PixelFormat1bppIndexed;
      if (r.bitDepth <= 4) return Gdiplus::PixelFormat4bppIndexed;
      return Gdiplus::PixelFormat8bppIndexed;
    case PNG_COLOR_TYPE_GRAY:
      if (alpha) return Gdiplus::PixelFormat32bppARGB;
      return r.bitDepth == 16 ? Gdiplus::PixelFormat48bppRGB : Gdiplus::PixelFormat8bppIndexed;
    case PNG_COLOR_TYPE_RGB:
      if (alpha) return Gdiplus::PixelFormat32bppARGB;
      return r.bitDepth == 16 ? Gdiplus::PixelFormat48bppRGB : Gdiplus::PixelFormat24bppRGB;
    default:
      return r.bitDepth == 16 ? Gdiplus::PixelFormat64bppARGB : Gdiplus::PixelFormat32bppARGB;
  }
}

// The PNG writer's output buffer, outside the frame that libpng may long-jump out of.
struct PngWriter {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<BYTE>* out = nullptr;
  std::vector<BYTE> row;

  ~PngWriter() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  }
};

void WriteBytes(png_structp png, png_bytep buffer, png_size_t length) {
  auto* writer = static_cast<PngWriter*>(png_get_io_ptr(png));
  // Appends, so bytes already in the vector stay in front of the PNG.
  writer->out->insert(writer->out->end(), buffer, buffer + length);
}

// Given a null flush function, libpng would fall back on its own, which treats the io pointer as a
// FILE.
void FlushNothing(png_structp) {}

// Writes red first, as PNG stores it, into a row WritePng has sized at 3 or 4 bytes a pixel.
// Without alpha the colour is written as it is, not blended with a background.
void PackRow(const CSurface& surface, int y, bool alpha, std::vector<BYTE>& row) {
  const std::uint32_t* pixels = surface.Row(y);
  std::size_t at = 0;
  for (int x = 0; x < surface.Width(); ++x) {
    std::uint32_t pixel = surface.Form() == AlphaForm::Premultiplied ? UnpremultiplyPixel(pixels[x]) : pixels[x];
    row[at++] = static_cast<BYTE>(pixel >> 16);
    row[at++] = static_cast<BYTE>(pixel >> 8);
    row[at++] = static_cast<BYTE>(pixel);
    if (alpha) row[at++] = static_cast<BYTE>(pixel >> 24);
  }
}

bool WritePng(PngWriter* w, const CSurface& surface, bool alpha, double dpi) {
  if (setjmp(png_jmpbuf(w->png))) return false;
  png_set_write_fn(w->png, w, WriteBytes, FlushNothing);
  png_set_IHDR(w->png, w->info, static_cast<png_uint_32>(surface.Width()), static_cast<png_uint_32>(surface.Height()), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Dots per inch become whole dots per metre: 96 / 0.0254 = 3779.5 is stored as 3780, which
  // DecodePng reads back as 96.012.
  auto perMeter = static_cast<png_uint_32>(std::lround(dpi / 0.0254));
  png_set_pHYs(w->png, w->info, perMeter, perMeter, PNG_RESOLUTION_METER);
  png_write_info(w->png, w->info);
  w->row.resize(static_cast<std::size_t>(surface.Width()) * (alpha ? 4 : 3));
  for (int y = 0; y < surface.Height(); ++y) {
    PackRow(surface, y, alpha, w->row);
    png_write_row(w->png, w->row.data());
  }
  png_write_end(w->png, w->info);
  return true;
}

}  // namespace

Gdiplus::Status DecodePng(const BYTE* data, std::size_t size, DecodedImage* out) {
  if (!data || !out || size < 8 || png_sig_cmp(data, 0, 8) != 0) return Gdiplus::UnknownImageFormat;
  if (!HeaderSizeAllowed(data, size)) return Gdiplus::OutOfMemory;
  PngReader reader;
  reader.data = data;
  reader.size = size;
  reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Quiet, Quiet);
  if (!reader.png) return Gdiplus::OutOfMemory;
  reader.info = png_create_info_struct(reader.png);
  if (!reader.info) return Gdiplus::OutOfMemory;
  // A refused size or a surface that could not be made counts as OutOfMemory, any other failure as
  // UnknownImageFormat. out is filled only after this point, so a failed decode leaves it
  // untouched.
  if (!ReadPng(&reader)) return reader.tooLarge ? Gdiplus::OutOfMemory : Gdiplus::UnknownImageFormat;
  out->frames.assign(1, DecodedFrame{reader.surface, 0});
  out->format = ReportedFormat(reader);
  out->rawFormat = Gdiplus::ImageFormatPNG;
  if (reader.xPerMeter && reader.yPerMeter) {
    out->dpiX = reader.xPerMeter * 0.0254;
    out->dpiY = reader.yPerMeter * 0.0254;
  }
  return Gdiplus::Ok;
}

Gdiplus::Status EncodePng(const CSurface& surface, bool alpha, double dpi, std::vector<BYTE>* out) {
  if (!out) return Gdiplus::InvalidParameter;
  PngWriter writer;
  writer.out = out;
  writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Quiet, Quiet);
  if (!writer.png) return Gdiplus::OutOfMemory;
  writer.info = png_create_info_struct(writer.png);
  if (!writer.info) return Gdiplus::OutOfMemory;
  return WritePng(&writer, surface, alpha, dpi) ? Gdiplus::Ok : Gdiplus::GenericError;
}

}  // namespace platform
