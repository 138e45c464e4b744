/*
 * Describes the built-in encoders to callers and turns surfaces into encoded bytes. A caller asks
 * for the sizes, allocates one block, and gets it filled with the info array followed by the texts
 * and signature bytes the array points into, so the size calculation and the filling must agree
 * byte for byte. Saving takes another path: FindEncoder maps a class id to a kind, and
 * EncodeSurface dispatches on it. BMP is written here, while the other formats go to their own
 * codecs.
 */
#include "platform/gdi/ImageEncoders.h"

#include <cmath>
#include <cstring>

#include "platform/gdi/GifCodec.h"
#include "platform/gdi/JpegCodec.h"
#include "platform/gdi/LockedPixels.h"
#include "platform/gdi/PngCodec.h"
#include "platform/gdi/Surface.h"

namespace {

using namespace Gdiplus;

struct EncoderEntry {
  CLSID clsid;
  GUID format;
  const char16_t* name;
  const char16_t* description;
  const char16_t* extensions;
  const char16_t* mime;
  BYTE signature[8];
  DWORD signatureSize;
};

// The order here is the order callers see. FindEncoder and EncodeSurface do not read this table,
// so a new entry also needs a branch in each of them.
const EncoderEntry kEncoders[] = {
    {EncoderClsidBMP, ImageFormatBMP, u"Built-in BMP Codec", u"BMP", u"*.BMP;*.DIB;*.RLE", u"image/bmp", {'B', 'M'}, 2},
    {EncoderClsidJPEG, ImageFormatJPEG, u"Built-in JPEG Codec", u"JPEG", u"*.JPG;*.JPEG;*.JPE;*.JFIF", u"image/jpeg",
     {0xFF, 0xD8}, 2},
    {EncoderClsidGIF, ImageFormatGIF, u"Built-in GIF Codec", u"GIF", u"*.GIF", u"image/gif", {'G', 'I', 'F', '8', '9', 'a'}, 6},
    {EncoderClsidPNG, ImageFormatPNG, u"Built-in PNG Codec", u"PNG", u"*.PNG", u"image/png",
     {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, 8},
};
constexpr UINT kEncoderCount = sizeof(kEncoders) / sizeof(kEncoders[0]);
constexpr DWORD kCodecBuiltIn = 0x00010000;
constexpr DWORD kCodecEncoder = 0x00000001;
constexpr DWORD kCodecSupportBitmap = 0x00000004;

// Counts the terminating zero as well: u"BMP" takes (3 + 1) × 2 = 8 bytes.
std::size_t TextBytes(const char16_t* text) { return (std::char_traits<char16_t>::length(text) + 1) * sizeof(WCHAR); }

// The signature counts twice because its mask, of equal length, is stored after it. The pair adds
// an even number of bytes, which keeps the next entry's two-byte characters aligned.
std::size_t EntryExtraBytes(const EncoderEntry& entry) {
  return TextBytes(entry.name) + TextBytes(entry.description) + TextBytes(entry.extensions) + TextBytes(entry.mime) +
         2 * entry.signatureSize;
}

UINT TotalSize() {
  std::size_t size = kEncoderCount * sizeof(ImageCodecInfo);
  for (const EncoderEntry& entry : kEncoders) size += EntryExtraBytes(entry);
  return static_cast<UINT>(size);
}

// Copies bytes to the running position in the caller's buffer and returns where they went.
template <typename T>
const T* Place(BYTE*& cursor, const T* data, std::size_t bytes) {
  // There is no bounds check here: GetImageEncoders compares the buffer with TotalSize before the
  // first call.
  std::memcpy(cursor, data, bytes);
  const T* placed = reinterpret_cast<const T*>(cursor);
  cursor += bytes;
  return placed;
}

// The first usable quality entry wins; entries with no value or of another type are skipped. The
// range is not checked here, because the JPEG compressor clamps it: 250 encodes as 100.
int QualityOf(const EncoderParameters* parameters) {
  if (!parameters) return 75;
  for (UINT i = 0; i < parameters->Count; ++i) {
    const EncoderParameter& p = parameters->Parameter[i];
    if (!(p.Guid == EncoderQuality) || p.NumberOfValues < 1 || !p.Value) continue;
    if (p.Type == EncoderParameterValueTypeLong) return static_cast<int>(*static_cast<const ULONG*>(p.Value));
    if (p.Type == EncoderParameterValueTypeByte) return *static_cast<const BYTE*>(p.Value);
  }
  return 75;
}

// Writes the lowest byte first whatever the machine's byte order: 54 in four bytes becomes 36 00
// 00 00 in hexadecimal.
void PutLe(std::vector<BYTE>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

}  // namespace

namespace Gdiplus {

Status GetImageEncodersSize(UINT* count, UINT* size) {
  if (!count || !size) return InvalidParameter;
  *count = kEncoderCount;
  *size = TotalSize();
  return Ok;
}

Status GetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders) {
  if (!encoders) return InvalidParameter;
  // The count must match exactly, so a larger one is refused too, while a larger size is accepted.
  if (count != kEncoderCount || size < TotalSize()) return InsufficientBuffer;
  BYTE* cursor = reinterpret_cast<BYTE*>(encoders) + kEncoderCount * sizeof(ImageCodecInfo);
  for (UINT i = 0; i < kEncoderCount; ++i) {
    const EncoderEntry& entry = kEncoders[i];
    ImageCodecInfo& info = encoders[i];
    info = ImageCodecInfo{};
    info.Clsid = entry.clsid;
    info.FormatID = entry.format;
    info.CodecName = Place(cursor, entry.name, TextBytes(entry.name));
    info.DllName = nullptr;
    info.FormatDescription = Place(cursor, entry.description, TextBytes(entry.description));
    info.FilenameExtension = Place(cursor, entry.extensions, TextBytes(entry.extensions));
    info.MimeType = Place(cursor, entry.mime, TextBytes(entry.mime));
    info.Flags = kCodecBuiltIn | kCodecEncoder | kCodecSupportBitmap;
    info.Version = 1;
    info.SigCount = 1;
    info.SigSize = entry.signatureSize;
    info.SigPattern = Place(cursor, entry.signature, entry.signatureSize);
    // The mask is a local array, but Place copies it, so SigMask points into the caller's block.
    // All bits set means that every bit of the signature has to match.
    BYTE mask[8];
    std::memset(mask, 0xFF, sizeof(mask));
    info.SigMask = Place(cursor, mask, entry.signatureSize);
  }
  return Ok;
}

}  // namespace Gdiplus

namespace platform {

EncoderKind FindEncoder(const CLSID& clsid) {
  if (clsid == EncoderClsidBMP) return EncoderKind::Bmp;
  if (clsid == EncoderClsidJPEG) return EncoderKind::Jpeg;
  if (clsid == EncoderClsidGIF) return EncoderKind::Gif;
  if (clsid == EncoderClsidPNG) return EncoderKind::Png;
  return EncoderKind::None;
}

// Only JPEG reads the parameters, and only PNG and BMP receive the resolution. An unknown class id
// arrives as None and ends in FileNotFound.
Status EncodeSurface(const CSurface& surface, EncoderKind kind, const EncoderParameters* parameters, double dpi,
                     std::vector<BYTE>* out) {
  switch (kind) {
    case EncoderKind::Png: return EncodePng(surface, surface.Form() != AlphaForm::Opaque, dpi, out);
    case EncoderKind::Jpeg: return EncodeJpeg(surface, QualityOf(parameters), out);
    case EncoderKind::Gif: return EncodeGif(surface, out);
    case EncoderKind::Bmp: return EncodeBmp(surface, dpi, out);
    case EncoderKind::None: break;
  }
  return FileNotFound;
}

Status EncodeBmp(const CSurface& surface, double dpi, std::vector<BYTE>* out) {
  if (!out) return InvalidParameter;
  const bool alpha = surface.Form() != AlphaForm::Opaque;
  const PixelFormat format = alpha ? PixelFormat32bppARGB : PixelFormat24bppRGB;
  const UINT width = static_cast<UINT>(surface.Width()), height = static_cast<UINT>(surface.Height());
  // This one stride sizes the file and also places the rows below, so padding at the end of a row
  // is counted the same way in both.
  const INT stride = LockedStride(format, width);
  const std::uint32_t imageBytes = static_cast<std::uint32_t>(stride) * height;
  // The file header and the info header; the pixels follow directly because neither format used
  // here has a palette.
  const std::uint32_t offset = 14 + 40;
  // BMP stores pixels per metre: 96 dpi gives 96 / 0.0254 = 3779.5, rounded to 3780.
  const auto perMeter = static_cast<std::uint32_t>(std::lround(dpi / 0.0254));
  out->clear();
  out->push_back('B');
  out->push_back('M');
  PutLe(*out, offset + imageBytes, 4);
  PutLe(*out, 0, 4);
  PutLe(*out, offset, 4);
  // A positive height tells readers that the rows are stored bottom-up, which the loop below must
  // honour.
  for (std::uint32_t value : {40u, width, height}) PutLe(*out, value, 4);
  PutLe(*out, 1, 2);
  PutLe(*out, alpha ? 32 : 24, 2);
  // In field order: no compression, the image size, both resolutions, and zero for the two palette
  // counts.
  for (std::uint32_t value : {0u, imageBytes, perMeter, perMeter, 0u, 0u}) PutLe(*out, value, 4);
  // The resize may move the buffer, so the pixel pointer is taken after it.
  out->resize(offset + imageBytes);
  // Rows bottom-up: row y of the picture goes to the last row minus y.
  BYTE* bits = out->data() + offset;
  Rect row(0, 0, static_cast<INT>(width), 1);
  for (UINT y = 0; y < height; ++y) {
    row.Y = static_cast<INT>(y);
    // With a height of 3, row 0 is written at 2 × stride and row 2 at the start of the pixel data.
    ReadLockedRows(surface, row, format, bits + static_cast<std::size_t>(height - 1 - y) * stride, stride);
  }
  return Ok;
}

}  // namespace platform
