// The set of a picture list: its entries' texts, colours and pictures in one byte array.
//
//   0  u32 total size, 4 u32 entry count N, 8 u32 × N offset of each entry from the start
//   entry: u32 size (24 + T + P + I), u32 magic "edoN", u32 text colour, u32 back colour,
//          u16 T, u16 P, u32 I, then T bytes of text, P bytes of file path, I bytes of PNG
//
// The set comes from the project file, so the reader trusts nothing in it: an entry whose
// offset or parts do not lie inside the set and inside its own size reads as missing.
#pragma once

#include <vector>

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

struct tagPictureListEntry {
  static constexpr COLORREF kDefaultTextColor = 127;
  static constexpr COLORREF kDefaultBackColor = 0xFFFFAA;

  CString text;
  CString path;
  COLORREF textColor = kDefaultTextColor;
  COLORREF backColor = kDefaultBackColor;
  std::vector<BYTE> image;
};

class CPictureListSet {
 public:
  static constexpr DWORD kEntryMagic = 0x4E6F6465;
  static constexpr UINT kHeaderSize = 8;
  static constexpr UINT kEntryHeaderSize = 24;

  explicit CPictureListSet(std::vector<BYTE> bytes);

  // The number of entries the header names, 0 when their offsets do not fit in the set.
  int GetCount() const { return m_nCount; }
  // The entry, or false and `out` untouched when it is missing or does not fit.
  bool ReadEntry(int index, tagPictureListEntry& out) const;

  static std::vector<BYTE> Write(const std::vector<tagPictureListEntry>& entries);

 private:
  std::vector<BYTE> m_bytes;
  int m_nCount = 0;
};
