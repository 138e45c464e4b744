/*
 * Reads a picture whole into memory, decodes it into a list of frame surfaces, and then describes,
 * copies, turns or encodes it. File and stream input both end up as bytes that LoadBytes hands to
 * the decoder, and Adopt takes over the result. The active surface is shared with its entry in the
 * frame list, so code that replaces one must replace the other. Size, rotation and saving work on
 * that surface, while frame counts and GIF properties come from the parallel lists of frames and
 * delays. Constructors cannot return a status, so a failed load shows only through GetLastStatus
 * and the absent surface.
 */
#include "platform/gdi/GdiplusImage.h"

#include <cairo.h>

#include <cstdio>
#include <cstring>

#include "platform/gdi/GdiplusBitmap.h"
#include "platform/gdi/ImageCodecs.h"
#include "platform/gdi/ImageEncoders.h"
#include "platform/gdi/Surface.h"
#include "platform/win/CodePage.h"
#include "platform/win/Stream.h"

namespace Gdiplus {

namespace {

// 1 GiB. It is compared before a chunk is appended, so the buffer of a file or stream never grows
// past it.
constexpr std::size_t kLargestPictureFile = std::size_t{1} << 30;

std::string FilePath(const WCHAR* filename) { return platform::NativePath(platform::WideToAnsi(filename).c_str()); }

Status ReadFile(const WCHAR* filename, std::vector<BYTE>* bytes) {
  if (!filename) return InvalidParameter;
  std::FILE* file = std::fopen(FilePath(filename).c_str(), "rb");
  if (!file) return FileNotFound;
  BYTE chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
    if (bytes->size() + got > kLargestPictureFile) break;
    bytes->insert(bytes->end(), chunk, chunk + got);
  }
  // A read of 0 bytes can mean the end of the file or an error, and only ferror tells them apart.
  // It has to be asked before fclose, after which the handle is no longer valid.
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return failed ? Win32Error : Ok;
}

// Copies row by row through Row(), using the source's stride as the row length; the copy is
// created with the same size and form so that its rows match.
std::shared_ptr<platform::CSurface> CopySurface(const platform::CSurface& source) {
  auto copy = platform::CSurface::Create(source.Width(), source.Height(), source.Form());
  if (!copy) return nullptr;
  for (int y = 0; y < source.Height(); ++y)
    std::memcpy(copy->Row(y), source.Row(y), static_cast<std::size_t>(source.Stride()));
  return copy;
}

// Where the pixel at (x, y) of the result comes from, for a clockwise rotation by `quarter`
// quarters followed by a horizontal mirror.
void SourceOf(int quarter, bool mirror, int x, int y, int width, int height, int* sx, int* sy) {
  int rw = quarter % 2 ? height : width;
  if (mirror) x = rw - 1 - x;
  switch (quarter) {
    case 1: *sx = y; *sy = height - 1 - x; return;
    case 2: *sx = width - 1 - x; *sy = height - 1 - y; return;
    case 3: *sx = width - 1 - y; *sy = x; return;
    default: *sx = x; *sy = y; return;
  }
}

}  // namespace

Image::Image() = default;

Image::Image(const WCHAR* filename, BOOL) { LoadFile(filename); }

Image::Image(IStream* stream, BOOL) { LoadStream(stream); }

Image::~Image() = default;

void Image::KeepDrawingCopy(bool keep) {
  m_keepDrawingCopy = keep;
  if (!keep) DropDrawingCopy();
}

// Does nothing unless keeping was switched on, so a caller may offer its copy without asking
// first. The new reference is taken before the old one is released, so offering the copy already
// held does not free it.
void Image::SetKeptDrawingCopy(cairo_surface_t* copy) const {
  if (!m_keepDrawingCopy || !copy) return;
  m_drawingCopy.reset(cairo_surface_reference(copy), cairo_surface_destroy);
}

// Goes through Bitmap so that the object returned really is one and can be cast down by the
// caller.
Image* Image::FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement) {
  return Bitmap::FromFile(filename, useEmbeddedColorManagement);
}

Image* Image::FromStream(IStream* stream, BOOL useEmbeddedColorManagement) {
  return Bitmap::FromStream(stream, useEmbeddedColorManagement);
}

// Ok never overwrites a stored failure, so an error stays readable after later calls succeed,
// until GetLastStatus clears it.
Status Image::SetStatus(Status status) const {
  if (status != Ok) m_lastStatus = status;
  return status;
}

Status Image::GetLastStatus() const {
  Status last = m_lastStatus;
  m_lastStatus = Ok;
  return last;
}

void Image::LoadFile(const WCHAR* filename) {
  std::vector<BYTE> bytes;
  Status status = ReadFile(filename, &bytes);
  if (status != Ok) {
    SetStatus(status);
    return;
  }
  LoadBytes(bytes.data(), bytes.size());
}

void Image::LoadStream(IStream* stream) {
  if (!stream) {
    SetStatus(InvalidParameter);
    return;
  }
  std::vector<BYTE> bytes;
  BYTE chunk[65536];
  for (;;) {
    ULONG got = 0;
    if (FAILED(stream->Read(chunk, sizeof(chunk), &got))) {
      SetStatus(Win32Error);
      return;
    }
    // A successful read of 0 bytes marks the end of the stream; short reads before that are normal
    // and just continue the loop.
    if (got == 0 || bytes.size() + got > kLargestPictureFile) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  LoadBytes(bytes.data(), bytes.size());
}

void Image::LoadBytes(const BYTE* data, std::size_t size) {
  platform::DecodedImage decoded;
  // Empty input never reaches the decoder and is reported as an unknown format. On failure nothing
  // is adopted, so the members keep their former values.
  Status status = size ? platform::DecodeImage(data, size, &decoded) : UnknownImageFormat;
  if (status != Ok) {
    SetStatus(status);
    return;
  }
  Adopt(std::move(decoded));
}

// Frames and delays are filled in one pass so that the same index names a picture and its delay.
// The surfaces are moved out of the decoded frames, not copied.
void Image::Adopt(platform::DecodedImage&& decoded) {
  m_frames.clear();
  m_delays.clear();
  for (platform::DecodedFrame& frame : decoded.frames) {
    m_frames.push_back(std::move(frame.surface));
    m_delays.push_back(frame.delay);
  }
  m_activeFrame = 0;
  m_surface = m_frames.empty() ? nullptr : m_frames.front();
  m_format = decoded.format;
  m_rawFormat = decoded.rawFormat;
  m_dpiX = decoded.dpiX;
  m_dpiY = decoded.dpiY;
  m_hasLoopCount = decoded.hasLoopCount;
  m_loopCount = decoded.loopCount;
}

// Makes a single-frame picture with a delay of 0 and the memory format. A null surface stands for
// a failed allocation and is recorded as OutOfMemory.
void Image::AdoptSurface(std::shared_ptr<platform::CSurface> surface, PixelFormat format) {
  m_frames.assign(1, surface);
  m_delays.assign(1, 0);
  m_activeFrame = 0;
  m_surface = std::move(surface);
  m_format = format;
  m_rawFormat = ImageFormatMemoryBMP;
  if (!m_surface) SetStatus(OutOfMemory);
}

// Gives each frame pixels of its own, so changing one picture leaves the other alone. Frames are
// appended, so the caller must empty m_frames first. The active surface is taken from the new
// list, not from the other image. The kept drawing copy and its switch are not carried over.
void Image::CopyFrom(const Image& other) {
  for (const auto& frame : other.m_frames) {
    auto copy = frame ? CopySurface(*frame) : nullptr;
    if (!copy) {
      SetStatus(OutOfMemory);
      return;
    }
    m_frames.push_back(copy);
  }
  m_delays = other.m_delays;
  m_activeFrame = other.m_activeFrame;
  m_surface = m_frames.empty() ? nullptr : m_frames[m_activeFrame];
  m_format = other.m_format;
  m_rawFormat = other.m_rawFormat;
  m_dpiX = other.m_dpiX;
  m_dpiY = other.m_dpiY;
  m_hasLoopCount = other.m_hasLoopCount;
  m_loopCount = other.m_loopCount;
}

Image* Image::Clone() const {
  // The 1 by 1 bitmap only provides an object of the right class. Its own frame is removed before
  // CopyFrom, or it would stay as frame 0 and shift the others.
  auto* copy = new Bitmap(1, 1, PixelFormat32bppARGB);
  copy->m_frames.clear();
  copy->CopyFrom(*this);
  return copy;
}

UINT Image::GetWidth() const { return m_surface ? static_cast<UINT>(m_surface->Width()) : 0; }

UINT Image::GetHeight() const { return m_surface ? static_cast<UINT>(m_surface->Height()) : 0; }

Status Image::GetRawFormat(GUID* format) const {
  if (!format) return SetStatus(InvalidParameter);
  if (!m_surface) return SetStatus(InvalidParameter);
  *format = m_rawFormat;
  return Ok;
}

UINT Image::GetFrameDimensionsCount() const { return m_surface ? 1 : 0; }

Status Image::GetFrameDimensionsList(GUID* dimensions, UINT count) const {
  if (!dimensions || count != GetFrameDimensionsCount()) return SetStatus(InvalidParameter);
  *dimensions = m_rawFormat == ImageFormatGIF ? FrameDimensionTime : FrameDimensionPage;
  return Ok;
}

UINT Image::GetFrameCount(const GUID* dimension) const {
  if (!dimension || !m_surface) return 0;
  GUID own = m_rawFormat == ImageFormatGIF ? FrameDimensionTime : FrameDimensionPage;
  return *dimension == own ? static_cast<UINT>(m_frames.size()) : 0;
}

Status Image::SelectActiveFrame(const GUID* dimension, UINT index) {
  DropDrawingCopy();
  if (m_locked) return SetStatus(WrongState);
  // GetFrameCount gives 0 for a null or foreign dimension and for an image without a surface, so
  // this one test covers them all before the index is used.
  if (GetFrameCount(dimension) == 0 || index >= m_frames.size()) return SetStatus(InvalidParameter);
  m_activeFrame = index;
  m_surface = m_frames[index];
  return Ok;
}

UINT Image::GetPropertyCount() const {
  if (m_rawFormat != ImageFormatGIF) return 0;
  return m_hasLoopCount ? 2 : 1;
}

Status Image::GetPropertyIdList(UINT count, PROPID* list) const {
  if (!list || count != GetPropertyCount()) return SetStatus(InvalidParameter);
  if (count >= 1) list[0] = PropertyTagFrameDelay;
  if (count >= 2) list[1] = PropertyTagLoopCount;
  return Ok;
}

// The size covers the item header plus its value: 4 bytes per frame for the delays, so three
// frames need 12 bytes beyond the header, and 2 bytes for the loop count. A 0 means the property
// is absent, which GetPropertyItem relies on.
UINT Image::GetPropertyItemSize(PROPID id) const {
  if (m_rawFormat != ImageFormatGIF) return 0;
  if (id == PropertyTagFrameDelay) return static_cast<UINT>(sizeof(PropertyItem) + 4 * m_delays.size());
  if (id == PropertyTagLoopCount && m_hasLoopCount) return static_cast<UINT>(sizeof(PropertyItem) + 2);
  return 0;
}

Status Image::GetPropertyItem(PROPID id, UINT size, PropertyItem* buffer) const {
  if (!buffer) return SetStatus(InvalidParameter);
  UINT needed = GetPropertyItemSize(id);
  if (needed == 0) return SetStatus(PropertyNotFound);
  if (size < needed) return SetStatus(InvalidParameter);
  // The value sits right behind the header in the caller's buffer and the item points into it, so
  // the pointer holds only as long as that buffer stays in place.
  BYTE* value = reinterpret_cast<BYTE*>(buffer) + sizeof(PropertyItem);
  buffer->id = id;
  buffer->value = value;
  if (id == PropertyTagLoopCount) {
    buffer->type = PropertyTagTypeShort;
    buffer->length = 2;
    std::memcpy(value, &m_loopCount, 2);
    return Ok;
  }
  buffer->type = PropertyTagTypeLong;
  buffer->length = static_cast<ULONG>(4 * m_delays.size());
  for (std::size_t i = 0; i < m_delays.size(); ++i) {
    std::uint32_t delay = m_delays[i];
    std::memcpy(value + 4 * i, &delay, 4);
  }
  return Ok;
}

Status Image::RotateFlip(RotateFlipType type) {
  DropDrawingCopy();
  if (!m_surface) return SetStatus(InvalidParameter);
  if (m_locked) return SetStatus(WrongState);
  // The low two bits count clockwise quarters and the next bit asks for the mirror: type 5 is one
  // quarter followed by a mirror.
  const int quarter = type & 3;
  const bool mirror = (type & 4) != 0;
  const int width = m_surface->Width(), height = m_surface->Height();
  const int rw = quarter % 2 ? height : width, rh = quarter % 2 ? width : height;
  auto rotated = platform::CSurface::Create(rw, rh, m_surface->Form());
  if (!rotated) return SetStatus(OutOfMemory);
  for (int y = 0; y < rh; ++y) {
    std::uint32_t* row = rotated->Row(y);
    for (int x = 0; x < rw; ++x) {
      int sx = 0, sy = 0;
      SourceOf(quarter, mirror, x, y, width, height, &sx, &sy);
      row[x] = m_surface->Row(sy)[sx];
    }
  }
  // An odd number of quarters exchanges the axes, so the resolutions change places along with
  // width and height.
  if (quarter % 2) std::swap(m_dpiX, m_dpiY);
  // The turned pixels live in a new surface. Both the active pointer and the frame entry must move
  // to it, or selecting this frame again would bring back the unturned picture.
  m_surface = rotated;
  m_frames[m_activeFrame] = rotated;
  return Ok;
}

Status Image::Save(const WCHAR* filename, const CLSID* clsid, const EncoderParameters* parameters) {
  if (!filename || !clsid || !m_surface) return SetStatus(InvalidParameter);
  // Encoding finishes in memory before the file is opened, so a failed encoding does not truncate
  // an existing file.
  std::vector<BYTE> bytes;
  Status status = platform::EncodeSurface(*m_surface, platform::FindEncoder(*clsid), parameters, m_dpiX, &bytes);
  if (status != Ok) return SetStatus(status);
  std::FILE* file = std::fopen(FilePath(filename).c_str(), "wb");
  if (!file) return SetStatus(Win32Error);
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose stands first so that it runs even after a short write. Its result counts too, since
  // buffered data may fail to reach the disk only at that point.
  written = std::fclose(file) == 0 && written;
  return written ? Ok : SetStatus(Win32Error);
}

Status Image::Save(IStream* stream, const CLSID* clsid, const EncoderParameters* parameters) {
  if (!stream || !clsid || !m_surface) return SetStatus(InvalidParameter);
  std::vector<BYTE> bytes;
  Status status = platform::EncodeSurface(*m_surface, platform::FindEncoder(*clsid), parameters, m_dpiX, &bytes);
  if (status != Ok) return SetStatus(status);
  ULONG written = 0;
  if (FAILED(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written)) || written != bytes.size())
    return SetStatus(Win32Error);
  return Ok;
}

}  // namespace Gdiplus
