/*
 * Moves pictures between resources, memory, files and PNG bytes by way of Gdiplus bitmaps.
 * Decoding copies the bytes into a memory stream and hands out a bitmap the caller deletes;
 * encoding writes to an empty memory stream and copies its block into a new buffer. The streams
 * made here do not own their global blocks, so each must end in ReleaseMemoryStream, which frees
 * both. DIBs have their header, colour table and rows checked against the given size before
 * Gdiplus sees them. Functions with out parameters clear them first, so a failure hands out
 * nothing.
 */
#include "foundation/gui/GUIEXImageHelpers.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "foundation/common/ByteReader.h"
#include "foundation/gui/GrayMatrix.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/win/CodePage.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/HGlobalStream.h"
#include "platform/win/LastError.h"
#include "platform/win/Resources.h"

using namespace Gdiplus;

namespace COM_GUI_EX {

namespace {

// Bounding both sides keeps the later size sums far inside 64 bits and the bitmap dimensions
// inside an int.
constexpr long long kMaxDibSide = 16384;

// Decodes a bitmap from bytes copied into a fixed global block, freed again at once: the
// decoded bitmap keeps no reference to its stream.
Bitmap* DecodeCopy(const void* bytes, int size) {
  IStream* stream = CreateStreamFromMemory(bytes, size);
  if (!stream) return nullptr;
  auto* bitmap = Bitmap::FromStream(stream);
  ReleaseMemoryStream(stream);
  // Gdiplus can return an object whose decoding failed, so the status is tested too. Callers get a
  // usable bitmap or null, never a failed one.
  if (bitmap && bitmap->GetLastStatus() == Ok && bitmap->GetWidth() > 0) return bitmap;
  delete bitmap;
  return nullptr;
}

// The byte count doubles as the result: EncodeImage clears it first, so a failed encoding answers
// 0.
int SaveAsPng(Bitmap* bitmap, BYTE** out, int* size) {
  EncodeImage(bitmap, u"image/png", nullptr, out, size);
  return *size;
}

// Tells ConvertImageToPng which pictures may be encoded as they are. Indexed, 16-bit and grey ones
// fall to the default and are redrawn in ARGB there.
bool IsTrueColour(PixelFormat format) {
  switch (format) {
    case PixelFormat24bppRGB:
    case PixelFormat32bppRGB:
    case PixelFormat32bppARGB:
    case PixelFormat32bppPARGB:
    case PixelFormat48bppRGB:
    case PixelFormat64bppARGB:
    case PixelFormat64bppPARGB:
    case PixelFormat32bppCMYK:
      return true;
    default:
      return false;
  }
}

// Stretches the source to exactly the given size, whatever its proportions. The caller owns the
// new bitmap.
Bitmap* DrawnInto(Image* source, int width, int height) {
  auto* target = new Bitmap(width, height, PixelFormat32bppARGB);
  Graphics graphics(target);
  graphics.DrawImage(source, 0, 0, width, height);
  return target;
}

// Where a packed DIB's rows start: after the header and its colour table, or, for bit-field
// DIBs, the last biSizeImage bytes of the block.
long long DibPixelOffset(const BITMAPINFOHEADER& header, int dibSize) {
  // With 16 image bytes in a 68-byte block the rows start at 52, just after a 40-byte header and
  // three masks. A size field larger than the block gives a negative offset, which the caller
  // refuses.
  if (header.biCompression == BI_BITFIELDS) return static_cast<long long>(dibSize) - header.biSizeImage;
  long long offset = header.biSize;
  // The colour table counts as full: at 8 bits it takes 4 × 256 = 1024 bytes, so after a 40-byte
  // header the rows start at 1064.
  if (header.biBitCount <= 8) offset += 4LL << header.biBitCount;
  return offset;
}

// The three masks stand at byte 40 both after a plain header and inside the longer header
// versions, so one seek serves both. A block too short for them answers false.
bool HasRgbMasks(const BYTE* dib, int dibSize) {
  COMMON_EX::CByteReader reader(dib, static_cast<std::size_t>(dibSize));
  DWORD red = 0, green = 0, blue = 0;
  reader.Seek(sizeof(BITMAPINFOHEADER));
  return reader.ReadU32(red) && reader.ReadU32(green) && reader.ReadU32(blue) && red == 0x00FF0000 &&
         green == 0x0000FF00 && blue == 0x000000FF;
}

// A 32-bit bit-field DIB with the usual masks keeps its fourth byte as alpha, which a DIB
// handed to the decoder would lose.
Bitmap* BitmapFromArgbRows(const BITMAPINFOHEADER& header, const BYTE* rows) {
  const int width = header.biWidth;
  const int height = static_cast<int>(std::llabs(static_cast<long long>(header.biHeight)));
  auto* bitmap = new Bitmap(width, height, PixelFormat32bppARGB);
  BitmapData data{};
  data.Width = static_cast<UINT>(width);
  data.Height = static_cast<UINT>(height);
  data.Stride = width * 4;
  data.PixelFormat = PixelFormat32bppARGB;
  data.Scan0 = const_cast<BYTE*>(rows);
  Rect all(0, 0, width, height);
  if (bitmap->LockBits(&all, ImageLockModeWrite | ImageLockModeUserInputBuf, PixelFormat32bppARGB, &data) == Ok)
    bitmap->UnlockBits(&data);
  // A positive height means the rows are stored bottom up, so the copy is turned over; a negative
  // height is already top down.
  if (header.biHeight > 0) bitmap->RotateFlip(RotateNoneFlipY);
  return bitmap;
}

}  // namespace

// Formats not listed count as 32 bits, which is also the depth LoadFromBitmap falls back to.
int BitsFromPixelFormat(PixelFormat format) {
  switch (format) {
    case PixelFormat16bppRGB555:
    case PixelFormat16bppRGB565:
    case PixelFormat16bppARGB1555:
    case PixelFormat16bppGrayScale:
      return 16;
    case PixelFormat24bppRGB:
      return 24;
    case PixelFormat1bppIndexed:
      return 1;
    case PixelFormat4bppIndexed:
      return 4;
    case PixelFormat8bppIndexed:
      return 8;
    default:
      return 32;
  }
}

// Not an exact inverse of BitsFromPixelFormat: each 16-bit format gives 16, but 16 always comes
// back as RGB565. Unknown depths become 32-bit ARGB.
PixelFormat PixelFormatFromBits(int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1: return PixelFormat1bppIndexed;
    case 4: return PixelFormat4bppIndexed;
    case 8: return PixelFormat8bppIndexed;
    case 16: return PixelFormat16bppRGB565;
    case 24: return PixelFormat24bppRGB;
    default: return PixelFormat32bppARGB;
  }
}

bool LoadResourceImage(HINSTANCE module, UINT id, LPCSTR type, Bitmap** out) {
  *out = nullptr;
  // Predefined resource types are small numbers cast to pointers, so comparing pointers is enough.
  // A bitmap resource has no file header in front, which a stream decoder would need, so it takes
  // its own way.
  if (type == RT_BITMAP) {
    auto* bitmap = Bitmap::FromResource(module, reinterpret_cast<const WCHAR*>(MAKEINTRESOURCE(id)));
    if (bitmap->GetLastStatus() == Ok && bitmap->GetWidth() > 0) {
      *out = bitmap;
      return true;
    }
    delete bitmap;
    return false;
  }
  HRSRC resource = FindResource(module, MAKEINTRESOURCE(id), type);
  if (!resource) return false;
  return LoadImageFromResourceData(module, resource, out);
}

bool LoadImageFromResourceData(HINSTANCE module, HRSRC resource, Bitmap** out) {
  *out = nullptr;
  HGLOBAL loaded = LoadResource(module, resource);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  DWORD size = SizeofResource(module, resource);
  if (!bytes || size == 0) return false;
  *out = DecodeCopy(bytes, static_cast<int>(size));
  // The stream held its own copy of the bytes, so the decoded bitmap does not need the resource
  // any more.
  FreeResource(loaded);
  return *out != nullptr;
}

void LoadDibResource(HINSTANCE module, HRSRC resource, Bitmap** out) {
  *out = nullptr;
  HGLOBAL loaded = LoadResource(module, resource);
  const auto* bytes = static_cast<const BYTE*>(loaded ? LockResource(loaded) : nullptr);
  DWORD size = SizeofResource(module, resource);
  if (!bytes || size < sizeof(BITMAPINFOHEADER)) return;
  BITMAPINFOHEADER header{};
  // Copied out so that the fields can be read whatever the alignment of the bytes.
  std::memcpy(&header, bytes, sizeof(header));
  long long offset = sizeof(BITMAPINFOHEADER);
  if (header.biBitCount <= 8) offset += 4LL << header.biBitCount;
  if (header.biWidth <= 0 || header.biWidth > kMaxDibSide || header.biHeight == 0 ||
      std::llabs(static_cast<long long>(header.biHeight)) > kMaxDibSide)
    return;
  // DIB rows are padded to four bytes: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32 = 8
  // words, 32 bytes.
  long long stride = ((static_cast<long long>(header.biWidth) * header.biBitCount + 31) / 32) * 4;
  // The decoder gets only a pointer and trusts the header for the length, so the rows must be
  // shown to end inside the resource first.
  if (offset + stride * std::llabs(static_cast<long long>(header.biHeight)) > size) return;
  auto* bitmap = Bitmap::FromBITMAPINFO(reinterpret_cast<const BITMAPINFO*>(bytes), const_cast<BYTE*>(bytes + offset));
  if (bitmap->GetLastStatus() == Ok) {
    *out = bitmap;
    return;
  }
  delete bitmap;
}

bool LoadBitmapFromMemory(const BYTE* bytes, int size, Bitmap** out) {
  *out = nullptr;
  if (!bytes || size <= 0) return false;
  *out = DecodeCopy(bytes, size);
  return *out != nullptr;
}

Bitmap* MakeGrayBitmap(Bitmap* source) {
  if (!source) return nullptr;
  Rect all(0, 0, static_cast<INT>(source->GetWidth()), static_cast<INT>(source->GetHeight()));
  // The copy serves as a target of the same size and, where possible, the same format; a format
  // that cannot be cloned gives way to ARGB. The source is only read, and the caller owns the
  // copy.
  Bitmap* copy = source->Clone(all, source->GetPixelFormat());
  if (!copy || copy->GetLastStatus() != Ok) {
    delete copy;
    copy = source->Clone(all, PixelFormat32bppARGB);
  }
  ImageAttributes attributes;
  ColorMatrix grey = GrayColorMatrix();
  attributes.SetColorMatrix(&grey);
  Graphics graphics(copy);
  graphics.DrawImage(source, all, 0, 0, all.Width, all.Height, UnitPixel, &attributes);
  return copy;
}

bool GetEncoderClsid(LPCWSTR mimeType, CLSID* out) {
  UINT count = 0, bytes = 0;
  if (!mimeType || GetImageEncodersSize(&count, &bytes) != Ok || count == 0 || bytes == 0) return false;
  // The size is in bytes and exceeds the array itself, because the strings the entries point to
  // lie in the same block. The class id is therefore copied out before the buffer goes.
  std::unique_ptr<BYTE[]> buffer(new BYTE[bytes]);
  auto* encoders = reinterpret_cast<ImageCodecInfo*>(buffer.get());
  if (GetImageEncoders(count, bytes, encoders) != Ok) return false;
  const std::u16string_view wanted(mimeType);
  for (UINT i = 0; i < count; ++i) {
    if (!encoders[i].MimeType || wanted != std::u16string_view(encoders[i].MimeType)) continue;
    *out = encoders[i].Clsid;
    return true;
  }
  return false;
}

// An empty input gives an empty stream, but a null pointer with a positive size is refused.
IStream* CreateStreamFromMemory(const void* bytes, int size) {
  if (size < 0 || (!bytes && size > 0)) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, static_cast<SIZE_T>(size));
  if (!block) return nullptr;
  if (size > 0) std::memcpy(GlobalLock(block), bytes, static_cast<std::size_t>(size));
  GlobalUnlock(block);
  IStream* stream = nullptr;
  // FALSE leaves the block with us when the stream is released, so a bare Release would leak it.
  if (CreateStreamOnHGlobal(block, FALSE, &stream) != S_OK) {
    GlobalFree(block);
    return nullptr;
  }
  return stream;
}

IStream* CreateMemoryStream(int size) {
  // Moveable, because the stream has to reallocate the block as an encoder writes past its size.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(std::max(size, 0)));
  if (!block) return nullptr;
  IStream* stream = nullptr;
  if (CreateStreamOnHGlobal(block, FALSE, &stream) != S_OK) {
    GlobalFree(block);
    return nullptr;
  }
  return stream;
}

void CopyStreamToBuffer(IStream* stream, BYTE** out, int* size) {
  *out = nullptr;
  *size = 0;
  HGLOBAL block = nullptr;
  if (!stream || GetHGlobalFromStream(stream, &block) != S_OK) return;
  // The copy spans the whole block, wherever the stream's position stands after writing.
  const void* bytes = GlobalLock(block);
  *size = static_cast<int>(GlobalSize(block));
  if (bytes && *size > 0) {
    *out = new BYTE[static_cast<std::size_t>(*size)];
    std::memcpy(*out, bytes, static_cast<std::size_t>(*size));
  }
  GlobalUnlock(block);
}

DWORD EncodeImage(Image* image, LPCWSTR mimeType, const EncoderParameters* parameters, BYTE** out, int* size) {
  *out = nullptr;
  *size = 0;
  CLSID encoder{};
  if (!image || !GetEncoderClsid(mimeType, &encoder)) return ERROR_GEN_FAILURE;
  IStream* stream = CreateMemoryStream(0);
  if (!stream) return ERROR_NOT_ENOUGH_MEMORY;
  if (image->Save(stream, &encoder, parameters) == Ok) CopyStreamToBuffer(stream, out, size);
  ReleaseMemoryStream(stream);
  // The buffer exists only when both the saving and the copying worked, so it alone decides the
  // answer.
  return *out ? 0 : ERROR_GEN_FAILURE;
}

std::vector<BYTE> EncodeImage(Image* image, LPCWSTR mimeType) {
  BYTE* bytes = nullptr;
  int size = 0;
  if (EncodeImage(image, mimeType, nullptr, &bytes, &size) != 0) return {};
  // Takes the buffer over before the vector allocates, so it is freed even if that throws.
  std::unique_ptr<BYTE[]> owned(bytes);
  return std::vector<BYTE>(bytes, bytes + size);
}

void ReleaseMemoryStream(IStream* stream) {
  if (!stream) return;
  HGLOBAL block = nullptr;
  // The handle must be fetched before the release, since afterwards there is no stream left to
  // ask.
  GetHGlobalFromStream(stream, &block);
  stream->Release();
  if (!block) return;
  GlobalUnlock(block);
  GlobalFree(block);
}

int ConvertDibToPng(const BITMAPINFO* dib, int dibSize, BYTE** out, int* size) {
  *out = nullptr;
  *size = 0;
  if (!dib || dibSize < static_cast<int>(sizeof(BITMAPINFOHEADER))) return 0;
  const auto* bytes = reinterpret_cast<const BYTE*>(dib);
  BITMAPINFOHEADER header{};
  std::memcpy(&header, bytes, sizeof(header));
  // Widened before taking the absolute value, as the lowest 32-bit height has no positive
  // counterpart in 32 bits.
  const long long rows = std::llabs(static_cast<long long>(header.biHeight));
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > static_cast<DWORD>(dibSize) ||
      header.biWidth <= 0 || header.biWidth > kMaxDibSide || rows == 0 || rows > kMaxDibSide ||
      (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS) || header.biBitCount == 0 ||
      header.biBitCount > 32)
    return 0;
  // The decoder reads the header with its masks and colour table, then the rows.
  const bool masksAfterHeader = header.biCompression == BI_BITFIELDS && header.biSize == sizeof(BITMAPINFOHEADER);
  // With bit fields after a 40-byte header the table ends at 40 + 12 = 52; an 8-bit DIB without
  // masks ends it at 40 + 1024 = 1064.
  long long tableEnd = header.biSize + (masksAfterHeader ? 12 : 0) + (header.biBitCount <= 8 ? 4LL << header.biBitCount : 0);
  long long offset = DibPixelOffset(header, dibSize);
  long long stride = ((static_cast<long long>(header.biWidth) * header.biBitCount + 31) / 32) * 4;
  // Rows must start no earlier than the end of the header and finish inside the block. A bit-field
  // DIB with a zero image size starts its rows at the very end and fails here.
  if (offset < header.biSize || offset + stride * rows > dibSize || tableEnd > dibSize) return 0;
  std::unique_ptr<Bitmap> bitmap;
  if (header.biBitCount == 32 && header.biCompression == BI_BITFIELDS && HasRgbMasks(bytes, dibSize))
    bitmap.reset(BitmapFromArgbRows(header, bytes + offset));
  else
    bitmap.reset(Bitmap::FromBITMAPINFO(dib, const_cast<BYTE*>(bytes + offset)));
  if (!bitmap || bitmap->GetLastStatus() != Ok || bitmap->GetWidth() == 0) return 0;
  return SaveAsPng(bitmap.get(), out, size);
}

int ConvertImageToPng(LPCSTR path, BYTE** out, int* size, bool halve, int width, int height, const SIZE* screen) {
  *out = nullptr;
  *size = 0;
  CLSID png{};
  if (!path || !GetEncoderClsid(u"image/png", &png)) return 0;
  std::u16string widePath = platform::AnsiToWide(path);
  std::unique_ptr<Bitmap> loaded(Bitmap::FromFile(widePath.c_str()));
  if (!loaded || loaded->GetLastStatus() != Ok || loaded->GetWidth() == 0) return 0;
  std::unique_ptr<Bitmap> result;
  // An explicit size wins over the limits and the proportions. Otherwise true-colour pictures are
  // only shrunk to the limits, and the rest are redrawn in ARGB at their own size.
  if (width >= 1 && height >= 1) {
    result.reset(DrawnInto(loaded.get(), width, height));
  } else if (IsTrueColour(loaded->GetPixelFormat())) {
    int w = static_cast<int>(loaded->GetWidth()), h = static_cast<int>(loaded->GetHeight());
    // Very flat pictures can round to nothing: 5000 × 1 limited to a width of 800 gives a height
    // of 0, raised to 1 here.
    if (LimitImageSize(&w, &h, halve, screen)) result.reset(DrawnInto(loaded.get(), std::max(w, 1), std::max(h, 1)));
  } else {
    result.reset(DrawnInto(loaded.get(), static_cast<int>(loaded->GetWidth()), static_cast<int>(loaded->GetHeight())));
  }
  return SaveAsPng(result ? result.get() : loaded.get(), out, size);
}

bool CanReadImageFile(LPCSTR path) {
  if (!path || !*path) return false;
  const std::u16string widePath = platform::AnsiToWide(path);
  std::unique_ptr<Bitmap> loaded(Bitmap::FromFile(widePath.c_str()));
  return loaded && loaded->GetLastStatus() == Ok && loaded->GetWidth() > 0 && loaded->GetHeight() > 0;
}

bool LimitImageSize(int* width, int* height, bool halve, const SIZE* screen) {
  int limitW = kDefaultImageLimitWidth, limitH = kDefaultImageLimitHeight;
  if (screen) {
    // The panel can only lower the default limits, never raise them, and halving applies only when
    // a panel is given.
    limitW = std::min<int>(screen->cx, kDefaultImageLimitWidth);
    limitH = std::min<int>(screen->cy, kDefaultImageLimitHeight);
    if (halve) {
      limitW /= 2;
      limitH /= 2;
    }
  }
  bool changed = false;
  // Width first, then height on the result, so the proportions hold but for rounding. With the
  // default limits 1600 × 1200 becomes 800 × 600, then 640 × 480. Smaller pictures are left alone
  // and answer false.
  if (*width > limitW && *width > 0) {
    *height = static_cast<int>(static_cast<long long>(limitW) * *height / *width);
    *width = limitW;
    changed = true;
  }
  if (*height > limitH && *height > 0) {
    *width = static_cast<int>(static_cast<long long>(limitH) * *width / *height);
    *height = limitH;
    changed = true;
  }
  return changed;
}

}  // namespace COM_GUI_EX
