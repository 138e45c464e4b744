/*
 * Converts between GIF bytes in memory and surfaces, with giflib doing the parsing and compression
 * through the two callbacks. For decoding, GifReader walks the records in order: extensions set
 * the state for the next image, and each image is painted on a persistent canvas whose whole
 * content becomes one frame. Callers therefore get complete pictures and need not apply offsets or
 * disposal themselves. Encoding writes a single image with one global palette, exact if the
 * colours fit and quantized otherwise, with index 255 kept for transparency.
 */
#include "platform/gdi/GifCodec.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/gdi/Surface.h"

namespace platform {

namespace {

// The ceiling for all frames together: 134,217,728 pixels, or 512 MiB at four bytes each.
constexpr long long kMostFramePixels = 1LL << 27;

// The bytes are borrowed and must outlive the reader. The position stays at or below size, which
// keeps the subtraction in ReadBytes from wrapping.
struct ByteSource {
  const BYTE* data;
  std::size_t size;
  std::size_t position = 0;
};

int ReadBytes(GifFileType* gif, GifByteType* buffer, int length) {
  auto* source = static_cast<ByteSource*>(gif->UserData);
  if (length <= 0) return 0;
  // Near the end the request is cut to what is left: with 10 bytes remaining, a request for 255
  // returns 10, and giflib sees the short count as a failed read.
  std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(length), source->size - source->position);
  std::memcpy(buffer, source->data + source->position, count);
  source->position += count;
  return static_cast<int>(count);
}

// Giflib keeps the address of m_source, so the object can't be copied. Reading consumes the
// stream, so Read serves for one pass.
class GifReader {
 public:
  GifReader(const BYTE* data, std::size_t size) : m_source{data, size} {
    int error = 0;
    m_gif = DGifOpen(&m_source, ReadBytes, &error);
  }
  ~GifReader() {
    int error = 0;
    if (m_gif) DGifCloseFile(m_gif, &error);
  }
  GifReader(const GifReader&) = delete;
  GifReader& operator=(const GifReader&) = delete;

  Gdiplus::Status Read(DecodedImage* out);

 private:
  bool ReadExtension();
  bool ReadFrame(DecodedImage* out);
  bool ReadIndices(const GifImageDesc& desc, std::vector<BYTE>& indices);
  void Paint(const GifImageDesc& desc, const std::vector<BYTE>& indices);
  void Dispose(const GifImageDesc& desc, const std::vector<std::uint32_t>& previous);
  bool StartCanvas(const GifImageDesc& desc);

  ByteSource m_source;
  GifFileType* m_gif = nullptr;
  // Applies to the next image only; ReadFrame puts these defaults back after each frame.
  GraphicsControlBlock m_control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
  bool m_hasLoopCount = false;
  WORD m_loopCount = 0;
  int m_width = 0;
  int m_height = 0;
  // The remaining pixel budget, set with the canvas and reduced by a whole canvas per frame.
  long long m_pixelsLeft = 0;
  // Lets Read tell an image refused for its size from damaged data.
  bool m_tooLarge = false;
  std::vector<std::uint32_t> m_canvas;  // straight 0xAARRGGBB
};

bool GifReader::ReadExtension() {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(m_gif, &code, &block) == GIF_ERROR) return false;
  bool first = true;
  bool netscape = false;
  // Each sub-block starts with its length in block[0], and a null block ends the extension.
  while (block) {
    if (code == GRAPHICS_EXT_FUNC_CODE && first && block[0] >= 4) DGifExtensionToGCB(block[0], block + 1, &m_control);
    if (code == APPLICATION_EXT_FUNC_CODE && first)
      netscape = block[0] == 11 && (std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 || std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0);
    else if (netscape && block[0] >= 3 && block[1] == 1) {
      // The loop count follows in a later sub-block, low byte first: the bytes 3, 1, 5, 0 mean a
      // count of 5.
      m_hasLoopCount = true;
      m_loopCount = static_cast<WORD>(block[2] | (block[3] << 8));
    }
    first = false;
    if (DGifGetExtensionNext(m_gif, &block) == GIF_ERROR) return false;
  }
  return true;
}

bool GifReader::ReadIndices(const GifImageDesc& desc, std::vector<BYTE>& indices) {
  const int width = desc.Width, height = desc.Height;
  indices.assign(static_cast<std::size_t>(width) * height, 0);
  auto readRow = [&](int y) { return DGifGetLine(m_gif, indices.data() + static_cast<std::size_t>(y) * width, width) != GIF_ERROR; };
  if (!desc.Interlace) {
    for (int y = 0; y < height; ++y)
      if (!readRow(y)) return false;
    return true;
  }
  // Interlaced rows arrive in four passes. For a height of 10 they are 0, 8, then 4, then 2, 6,
  // then 1, 3, 5, 7, 9; each is stored at its final place, so Paint needs no special case.
  static const int kStart[] = {0, 4, 2, 1};
  static const int kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = kStart[pass]; y < height; y += kStep[pass])
      if (!readRow(y)) return false;
  return true;
}

bool GifReader::StartCanvas(const GifImageDesc& desc) {
  // A file without a screen size gets a canvas that just reaches the far edge of its first image.
  m_width = m_gif->SWidth > 0 ? m_gif->SWidth : desc.Left + desc.Width;
  m_height = m_gif->SHeight > 0 ? m_gif->SHeight : desc.Top + desc.Height;
  if (!ImageSizeAllowed(m_width, m_height, m_source.size)) {
    m_tooLarge = true;
    return false;
  }
  // Small files get a smaller budget in proportion to their length, so a few bytes can't claim the
  // full ceiling.
  m_pixelsLeft = std::min<long long>(kMostFramePixels, static_cast<long long>(m_source.size) * kMaxPixelsPerInputByte);
  // Zero is fully transparent, the state of areas no image has painted.
  m_canvas.assign(static_cast<std::size_t>(m_width) * m_height, 0);
  return true;
}

void GifReader::Paint(const GifImageDesc& desc, const std::vector<BYTE>& indices) {
  // An image's own colour table takes precedence over the global one.
  const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : m_gif->SColorMap;
  // An image may reach beyond the canvas, so only the overlap is painted; the index lookup below
  // still counts from the image's own corner.
  const int right = std::min(m_width, desc.Left + desc.Width), bottom = std::min(m_height, desc.Top + desc.Height);
  for (int y = std::max(0, desc.Top); y < bottom; ++y) {
    for (int x = std::max(0, desc.Left); x < right; ++x) {
      int index = indices[static_cast<std::size_t>(y - desc.Top) * desc.Width + (x - desc.Left)];
      // The canvas pixel below shows through. Without a transparent colour the value is -1, which
      // no byte index equals.
      if (index == m_control.TransparentColor) continue;
      // An index without a table entry stays opaque black.
      std::uint32_t pixel = 0xFF000000u;
      if (map && index < map->ColorCount) {
        const GifColorType& c = map->Colors[index];
        pixel |= (static_cast<std::uint32_t>(c.Red) << 16) | (static_cast<std::uint32_t>(c.Green) << 8) | c.Blue;
      }
      m_canvas[static_cast<std::size_t>(y) * m_width + x] = pixel;
    }
  }
}

// Runs after the frame has been copied out, so it changes only what the next image is painted on.
void GifReader::Dispose(const GifImageDesc& desc, const std::vector<std::uint32_t>& previous) {
  if (m_control.DisposalMode == DISPOSE_PREVIOUS && !previous.empty()) {
    m_canvas = previous;
    return;
  }
  if (m_control.DisposalMode != DISPOSE_BACKGROUND) return;
  const int right = std::min(m_width, desc.Left + desc.Width), bottom = std::min(m_height, desc.Top + desc.Height);
  // The area becomes transparent; the file's background colour isn't used.
  for (int y = std::max(0, desc.Top); y < bottom; ++y)
    for (int x = std::max(0, desc.Left); x < right; ++x) m_canvas[static_cast<std::size_t>(y) * m_width + x] = 0;
}

bool GifReader::ReadFrame(DecodedImage* out) {
  if (DGifGetImageDesc(m_gif) == GIF_ERROR) return false;
  const GifImageDesc desc = m_gif->Image;
  if (!ImageSizeAllowed(desc.Width, desc.Height, m_source.size)) {
    m_tooLarge = true;
    return false;
  }
  if (out->frames.empty() && !StartCanvas(desc)) return false;
  // Even a tiny image costs a full canvas, since that is what gets stored: at 1000 x 1000 the
  // ceiling allows 134 frames.
  m_pixelsLeft -= static_cast<long long>(m_width) * m_height;
  if (m_pixelsLeft < 0) {
    m_tooLarge = true;
    return false;
  }
  std::vector<BYTE> indices;
  if (!ReadIndices(desc, indices)) return false;
  std::vector<std::uint32_t> previous;
  // Must be taken before Paint, or there would be nothing to restore; other modes skip the copy.
  if (m_control.DisposalMode == DISPOSE_PREVIOUS) previous = m_canvas;
  Paint(desc, indices);
  auto surface = CreateImageSurface(m_width, m_height, true);
  if (!surface) return false;
  for (int y = 0; y < m_height; ++y)
    std::memcpy(surface->Row(y), m_canvas.data() + static_cast<std::size_t>(y) * m_width, static_cast<std::size_t>(m_width) * 4);
  out->frames.push_back(DecodedFrame{surface, static_cast<UINT>(std::max(0, m_control.DelayTime))});
  Dispose(desc, previous);
  m_control = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
  return true;
}

Gdiplus::Status GifReader::Read(DecodedImage* out) {
  if (!m_gif) return Gdiplus::UnknownImageFormat;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(m_gif, &type) == GIF_ERROR) break;
    if (type == TERMINATE_RECORD_TYPE) break;
    bool read = type == IMAGE_DESC_RECORD_TYPE ? ReadFrame(out) : type == EXTENSION_RECORD_TYPE ? ReadExtension() : false;
    if (!read) break;
  }
  // A damaged or oversized later frame ends the loop but keeps the frames before it. It is an
  // error only if none was read.
  if (out->frames.empty()) return m_tooLarge ? Gdiplus::OutOfMemory : Gdiplus::UnknownImageFormat;
  // Describes the file's format; the frames themselves hold 32-bit pixels.
  out->format = Gdiplus::PixelFormat8bppIndexed;
  out->rawFormat = Gdiplus::ImageFormatGIF;
  out->hasLoopCount = m_hasLoopCount;
  out->loopCount = m_loopCount;
  return Gdiplus::Ok;
}

// Encoding.

int WriteBytes(GifFileType* gif, const GifByteType* buffer, int length) {
  auto* out = static_cast<std::vector<BYTE>*>(gif->UserData);
  // Appends, so bytes already in the vector stay in front. Returning the full length tells giflib
  // that the write succeeded.
  out->insert(out->end(), buffer, buffer + length);
  return length;
}

// One index per pixel, row by row without padding, into a table of 256 colours.
struct Palette {
  std::vector<GifColorType> colors;
  std::vector<BYTE> indices;
  int transparent = NO_TRANSPARENT_COLOR;
};

std::uint32_t StraightPixel(const CSurface& surface, int x, int y) {
  std::uint32_t pixel = surface.Row(y)[x];
  return surface.Form() == AlphaForm::Premultiplied ? UnpremultiplyPixel(pixel) : pixel;
}

// Exact colours when there are at most 255 (one index stays free for transparency).
bool ExactPalette(const CSurface& surface, Palette* palette) {
  std::map<std::uint32_t, BYTE> seen;
  palette->indices.resize(static_cast<std::size_t>(surface.Width()) * surface.Height());
  std::size_t at = 0;
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x, ++at) {
      std::uint32_t pixel = StraightPixel(surface, x, y);
      // GIF pixels are either opaque or clear, so alpha below 128 becomes the transparent index
      // and the rest loses its alpha.
      if ((pixel >> 24) < 0x80) {
        palette->transparent = 255;
        palette->indices[at] = 255;
        continue;
      }
      // A new colour takes the count before insertion as its index, so the first gets 0 and the
      // 255th gets 254. A 256th would take 255, the transparent index, and is refused.
      auto [it, added] = seen.emplace(pixel & 0xFFFFFFu, static_cast<BYTE>(seen.size()));
      if (added && seen.size() > 255) return false;
      palette->indices[at] = it->second;
    }
  }
  palette->colors.assign(256, GifColorType{0, 0, 0});
  for (const auto& [rgb, index] : seen)
    palette->colors[index] = GifColorType{static_cast<GifByteType>(rgb >> 16), static_cast<GifByteType>(rgb >> 8),
                                          static_cast<GifByteType>(rgb)};
  return true;
}

bool QuantizedPalette(const CSurface& surface, Palette* palette) {
  const std::size_t count = static_cast<std::size_t>(surface.Width()) * surface.Height();
  std::vector<GifByteType> red(count), green(count), blue(count);
  std::vector<bool> clear(count);
  std::size_t at = 0;
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x, ++at) {
      std::uint32_t pixel = StraightPixel(surface, x, y);
      red[at] = static_cast<GifByteType>(pixel >> 16);
      green[at] = static_cast<GifByteType>(pixel >> 8);
      blue[at] = static_cast<GifByteType>(pixel);
      clear[at] = (pixel >> 24) < 0x80;
    }
  }
  // Asking for 255 colours leaves index 255 free.
  int size = 255;
  palette->colors.assign(256, GifColorType{0, 0, 0});
  palette->indices.resize(count);
  if (GifQuantizeBuffer(static_cast<unsigned>(surface.Width()), static_cast<unsigned>(surface.Height()), &size, red.data(),
                        green.data(), blue.data(), palette->indices.data(), palette->colors.data()) == GIF_ERROR)
    return false;
  // Has to follow the quantizer, which writes an index for every pixel, the clear ones included.
  for (std::size_t i = 0; i < count; ++i) {
    if (!clear[i]) continue;
    palette->indices[i] = 255;
    palette->transparent = 255;
  }
  return true;
}

bool WriteGif(GifFileType* gif, const CSurface& surface, const Palette& palette) {
  ColorMapObject* map = GifMakeMapObject(256, palette.colors.data());
  if (!map) return false;
  bool written = EGifPutScreenDesc(gif, surface.Width(), surface.Height(), 8, 0, map) != GIF_ERROR;
  // Giflib has made its own copy of the table, so this one is freed whether or not the write
  // succeeded.
  GifFreeMapObject(map);
  if (!written) return false;
  if (palette.transparent != NO_TRANSPARENT_COLOR) {
    // The control block must precede the image it applies to, and is left out when no pixel is
    // clear.
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, palette.transparent};
    GifByteType extension[4];
    std::size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_ERROR) return false;
  }
  // No local table is given, so the image uses the global one.
  if (EGifPutImageDesc(gif, 0, 0, surface.Width(), surface.Height(), false, nullptr) == GIF_ERROR) return false;
  std::vector<GifPixelType> row(static_cast<std::size_t>(surface.Width()));
  for (int y = 0; y < surface.Height(); ++y) {
    // EGifPutLine takes a writable row, so it gets a copy and the palette stays untouched.
    std::memcpy(row.data(), palette.indices.data() + static_cast<std::size_t>(y) * surface.Width(), row.size());
    if (EGifPutLine(gif, row.data(), surface.Width()) == GIF_ERROR) return false;
  }
  return true;
}

}  // namespace

Gdiplus::Status DecodeGif(const BYTE* data, std::size_t size, DecodedImage* out) {
  if (!data || !out) return Gdiplus::InvalidParameter;
  GifReader reader(data, size);
  return reader.Read(out);
}

Gdiplus::Status EncodeGif(const CSurface& surface, std::vector<BYTE>* out) {
  if (!out) return Gdiplus::InvalidParameter;
  Palette palette;
  if (!ExactPalette(surface, &palette)) {
    // The failed attempt leaves indices and perhaps a transparent index behind, so the second
    // starts afresh.
    palette = Palette{};
    if (!QuantizedPalette(surface, &palette)) return Gdiplus::GenericError;
  }
  int error = 0;
  GifFileType* gif = EGifOpen(out, WriteBytes, &error);
  if (!gif) return Gdiplus::OutOfMemory;
  // Must come before the header is written: the transparency extension belongs to the 89a version.
  EGifSetGifVersion(gif, true);
  bool written = WriteGif(gif, surface, palette);
  // Closing writes the end of the file and frees the handle, so it is done even after a failed
  // write, and its own failure counts too.
  if (EGifCloseFile(gif, &error) == GIF_ERROR) written = false;
  return written ? Gdiplus::Ok : Gdiplus::GenericError;
}

}  // namespace platform
