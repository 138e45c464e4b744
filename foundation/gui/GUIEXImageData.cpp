/*
 * Builds one flat pixel record from a resource, from PNG bytes or from another bitmap, or adopts
 * bytes that already are a record. Decoded pictures pass through LoadFromBitmap, which drops the
 * former record and writes a new one. The getters read the header fields out of the record at each
 * call, so no size is stored beside it. FreeRecord also drops the two cached paint bitmaps, which
 * keeps them in step with the record.
 */
#include "foundation/gui/GUIEXImageData.h"

#include <cstring>
#include <memory>
#include <vector>

#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "foundation/gui/GUIEXImage.h"
#include "foundation/gui/GUIEXImageHelpers.h"
#include "foundation/gui/GrayMatrix.h"
#include "platform/gdi/Gdiplus.h"

using namespace Gdiplus;

namespace COM_GUI_EX {

namespace {

const BYTE kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
// Pictures larger than this on a side are refused as records, as the decoders refuse them.
constexpr long long kMaxRecordSide = 16384;

bool StartsWithPng(const BYTE* bytes, int size) {
  return bytes && size > 7 && std::memcmp(bytes, kPngSignature, sizeof(kPngSignature)) == 0;
}

// Locks the bitmap for reading in `format` into rows of the record's stride.
bool ReadRows(Bitmap* bitmap, PixelFormat format, BYTE* rows, int stride) {
  BitmapData data{};
  data.Width = bitmap->GetWidth();
  data.Height = bitmap->GetHeight();
  data.Stride = stride;
  data.PixelFormat = format;
  data.Scan0 = rows;
  Rect all(0, 0, static_cast<INT>(data.Width), static_cast<INT>(data.Height));
  if (bitmap->LockBits(&all, ImageLockModeRead | ImageLockModeUserInputBuf, format, &data) != Ok) return false;
  bitmap->UnlockBits(&data);
  return true;
}

}  // namespace

CGUIEXImageData::CGUIEXImageData(UINT id, LPCSTR type, HINSTANCE module) {
  Bitmap* bitmap = nullptr;
  if (!LoadResourceImage(module, id, type, &bitmap)) return;
  LoadFromBitmap(bitmap);
  delete bitmap;
}

CGUIEXImageData::CGUIEXImageData(const BYTE* bytes, int size) {
  if (StartsWithPng(bytes, size)) {
    Bitmap* bitmap = nullptr;
    if (!LoadBitmapFromMemory(bytes, size, &bitmap)) return;
    LoadFromBitmap(bitmap);
    delete bitmap;
    return;
  }
  // Refused bytes leave the object without a record, which the getters report as zeros and null.
  if (size <= 0 || !IsValidRecord(bytes, static_cast<std::size_t>(size))) return;
  m_pRecord = const_cast<BYTE*>(bytes);
  m_bBorrowed = true;
}

CGUIEXImageData::~CGUIEXImageData() { FreeRecord(); }

void CGUIEXImageData::FreeRecord() {
  m_pPaint[0].reset();
  m_pPaint[1].reset();
  // Borrowed bytes belong to the caller, so only the pointer is dropped.
  if (!m_bBorrowed) delete[] m_pRecord;
  m_pRecord = nullptr;
  m_bBorrowed = false;
}

// Without a record every field reads 0, and the stride worked out from them is 0 too.
DWORD CGUIEXImageData::Field(int offset) const {
  if (!m_pRecord) return 0;
  COMMON_EX::CByteReader reader(m_pRecord + offset, 4);
  DWORD value = 0;
  reader.ReadU32(value);
  return value;
}

Bitmap* CGUIEXImageData::GetPaintBitmap(bool grey) const {
  // A reference to the cache slot, so the assignment at the end fills the member itself. A failed
  // lock returns before that and leaves the slot empty, and the next call tries again.
  std::unique_ptr<Bitmap>& kept = m_pPaint[grey ? 1 : 0];
  if (kept || !m_pRecord) return kept.get();
  const int width = GetWidth(), height = GetHeight();
  BitmapData rows{};
  rows.Width = static_cast<UINT>(width);
  rows.Height = static_cast<UINT>(height);
  rows.Stride = GetStride();
  rows.PixelFormat = GetPixelFormat();
  rows.Scan0 = const_cast<BYTE*>(GetPixels());
  Rect all(0, 0, width, height);
  auto paint = std::make_unique<Bitmap>(width, height, rows.PixelFormat);
  if (paint->LockBits(&all, ImageLockModeWrite | ImageLockModeUserInputBuf, rows.PixelFormat, &rows) != Ok) return nullptr;
  paint->UnlockBits(&rows);
  if (grey) {
    // The straight pixels, each through the matrix, as a grey draw recolours them.
    std::vector<ARGB> pixels(static_cast<std::size_t>(width) * height);
    // The same lock description serves again with four-byte pixels: first to read the straight
    // colours out, then to write the recoloured ones into a fresh ARGB bitmap.
    rows.Stride = width * 4;
    rows.PixelFormat = PixelFormat32bppARGB;
    rows.Scan0 = pixels.data();
    if (paint->LockBits(&all, ImageLockModeRead | ImageLockModeUserInputBuf, PixelFormat32bppARGB, &rows) != Ok)
      return nullptr;
    paint->UnlockBits(&rows);
    ImageAttributes matrix;
    const ColorMatrix greyMatrix = GrayColorMatrix();
    matrix.SetColorMatrix(&greyMatrix);
    for (ARGB& pixel : pixels) pixel = matrix.Apply(pixel);
    paint = std::make_unique<Bitmap>(width, height, PixelFormat32bppARGB);
    if (paint->LockBits(&all, ImageLockModeWrite | ImageLockModeUserInputBuf, PixelFormat32bppARGB, &rows) != Ok)
      return nullptr;
    paint->UnlockBits(&rows);
  }
  paint->KeepDrawingCopy(true);
  kept = std::move(paint);
  return kept.get();
}

int CGUIEXImageData::GetWidth() const { return static_cast<int>(Field(4)); }
int CGUIEXImageData::GetHeight() const { return static_cast<int>(Field(8)); }
int CGUIEXImageData::GetPixelFormat() const { return static_cast<int>(Field(12)); }
int CGUIEXImageData::GetStride() const { return RowBytes(GetWidth(), BitsFromPixelFormat(GetPixelFormat())); }

// Rounds up to whole bytes without the four-byte padding of a DIB: 10 pixels at 1 bit give (10 +
// 7) / 8 = 2 bytes, 3 pixels at 24 bits give 9. The product is taken in 64 bits so that it cannot
// overflow before the division.
int CGUIEXImageData::RowBytes(int width, int bitsPerPixel) {
  return static_cast<int>((static_cast<long long>(width) * bitsPerPixel + 7) / 8);
}

bool CGUIEXImageData::IsValidRecord(const BYTE* bytes, std::size_t size) {
  COMMON_EX::CByteReader reader(bytes, size);
  DWORD total = 0, width = 0, height = 0, format = 0;
  if (!reader.ReadU32(total) || !reader.ReadU32(width) || !reader.ReadU32(height) || !reader.ReadU32(format))
    return false;
  // The sides are bounded before they are multiplied; at 16384 × 16384 and 32 bits the rows take
  // 2^30 bytes, which still fits an int.
  if (width == 0 || height == 0 || width > kMaxRecordSide || height > kMaxRecordSide) return false;
  // A 2 × 2 picture at 24 bits has rows of 6 bytes and 12 pixel bytes, so its size field must say
  // 31. The reader stands at byte 16 by now and needs 12 more, so 28 bytes given are enough.
  const long long pixelBytes =
      static_cast<long long>(RowBytes(static_cast<int>(width), BitsFromPixelFormat(static_cast<INT>(format)))) * height;
  // The three bytes of slack after the rows are never read, so they need not be present.
  return total == pixelBytes + kRecordOverhead && reader.CanRead(static_cast<std::size_t>(pixelBytes));
}

void CGUIEXImageData::LoadFromBitmap(Bitmap* bitmap) {
  // The old record goes first, so a null or empty bitmap leaves the object empty instead of
  // keeping the former picture.
  FreeRecord();
  if (!bitmap || bitmap->GetWidth() == 0 || bitmap->GetHeight() == 0) return;
  const int width = static_cast<int>(bitmap->GetWidth()), height = static_cast<int>(bitmap->GetHeight());
  // Formats the bitmap cannot be locked in (indexed, 48 and 64 bits, grey) are kept as
  // 32-bit ARGB: without a palette in the record their indexes would mean nothing.
  PixelFormat format = bitmap->GetPixelFormat();
  // The first pass tries the bitmap's own format, the second 32-bit ARGB. When both locks fail the
  // object has no record.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int stride = RowBytes(width, BitsFromPixelFormat(format));
    const std::size_t total = static_cast<std::size_t>(stride) * height + kRecordOverhead;
    // Zero-filled, so the slack bytes after the rows have a fixed value. A failed pass frees the
    // block by itself.
    std::unique_ptr<BYTE[]> record(new BYTE[total]());
    if (ReadRows(bitmap, format, record.get() + kHeaderSize, stride)) {
      COMMON_EX::CByteWriter writer(record.get(), kHeaderSize);
      writer.WriteU32(static_cast<DWORD>(total));
      writer.WriteU32(static_cast<DWORD>(width));
      writer.WriteU32(static_cast<DWORD>(height));
      writer.WriteU32(static_cast<DWORD>(format));
      m_pRecord = record.release();
      return;
    }
    format = PixelFormat32bppARGB;
  }
}

// Scales the picture over white into a new bitmap and takes that as the record, so a borrowed
// record is replaced by an owned one. Without a record the result is plain white.
int CGUIEXImageData::Resize(int width, int height, int bitsPerPixel) {
  Bitmap resized(width, height, PixelFormatFromBits(bitsPerPixel));
  {
    Graphics graphics(&resized);
    graphics.Clear(Color(0xFFFFFFFF));
    CGUIEXImage current(this);
    if (current.GetBitmap()) graphics.DrawImage(current.GetBitmap(), 0, 0, width, height);
  }
  // The Graphics has ended with its block, so the bitmap is no longer being drawn on when its rows
  // are locked.
  LoadFromBitmap(&resized);
  return 1;
}

}  // namespace COM_GUI_EX
