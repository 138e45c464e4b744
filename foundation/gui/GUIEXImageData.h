// A decoded picture kept as one plain pixel record (little-endian):
//   0  u32 total size: pixel bytes + 19
//   4  u32 width, 8 u32 height, 12 u32 Gdiplus pixel format code
//   16 rows top to bottom, ceil(width × bits / 8) bytes each, no padding; then 3 bytes slack.
// Records arrive inside project files, so a record given as bytes is used only when its
// header agrees with itself and with the bytes given.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/win/WinTypes.h"

namespace Gdiplus {
class Bitmap;
}

namespace COM_GUI_EX {

class CGUIEXImageData {
 public:
  static constexpr int kHeaderSize = 16;
  static constexpr int kRecordOverhead = 19;

  CGUIEXImageData(UINT id, LPCSTR type, HINSTANCE module);
  // PNG bytes are decoded into a record of our own; any other bytes must be a record, which
  // is used in place (borrowed: the caller keeps it alive and frees it).
  CGUIEXImageData(const BYTE* bytes, int size);
  virtual ~CGUIEXImageData();
  CGUIEXImageData(const CGUIEXImageData&) = delete;
  CGUIEXImageData& operator=(const CGUIEXImageData&) = delete;

  int GetWidth() const;
  int GetHeight() const;
  int GetPixelFormat() const;
  const BYTE* GetRecord() const { return m_pRecord; }
  const BYTE* GetPixels() const { return m_pRecord ? m_pRecord + kHeaderSize : nullptr; }
  int GetStride() const;

  // The pixels as a bitmap that keeps its drawing copy, made once and kept until the record
  // changes, so that a picture drawn many times is converted once; with `grey` the pixels as
  // the grey colour matrix turns them. Only drawn from, never written. Null without a record.
  Gdiplus::Bitmap* GetPaintBitmap(bool grey = false) const;

  void LoadFromBitmap(Gdiplus::Bitmap* bitmap);
  int Resize(int width, int height, int bitsPerPixel);

  // Whether `size` bytes hold a record whose size field matches width × height × depth and
  // whose rows lie inside the bytes.
  static bool IsValidRecord(const BYTE* bytes, std::size_t size);
  static int RowBytes(int width, int bitsPerPixel);

 private:
  void FreeRecord();
  DWORD Field(int offset) const;

  BYTE* m_pRecord = nullptr;
  bool m_bBorrowed = false;
  mutable std::unique_ptr<Gdiplus::Bitmap> m_pPaint[2];  // as they are, grey
};

}  // namespace COM_GUI_EX
