// The picture section of a first-generation panel's image: 8-bit palette bitmaps over one
// fixed 256-colour palette (3 bits of blue, 3 of green, 2 of red), each picture stored once
// however many controls show it. Every address inside the section is an image offset.
//
// Section: the palette (256 × u32 0x00BBGGRR), its 16-byte record (u32 256, u8 0, 3 × 0,
// u32 palette offset, 4 × 0), then per picture its index bytes (padded to 4) followed by its
// 20-byte bitmap record (u16 width, height, bytes per line, bits per pixel 8; u32 pixel
// offset, palette record offset, 0).
#pragma once

#include "foundation/common/MNEXList.h"
#include "platform/win/WinTypes.h"

namespace COM_GUI_EX {
class CGUIEXImageData;
}

struct GUI_PICTURE_COMPILE {
  GUI_PICTURE_COMPILE() = default;
  GUI_PICTURE_COMPILE(const GUI_PICTURE_COMPILE&) = delete;
  GUI_PICTURE_COMPILE& operator=(const GUI_PICTURE_COMPILE&) = delete;
  ~GUI_PICTURE_COMPILE() {
    delete[] pPixels;
    delete[] pRecord;
  }

  UINT nRecordOffset = 0;
  BYTE* pPixels = nullptr;  // palette indexes and padding
  UINT nPixelLength = 0;
  BYTE* pRecord = nullptr;  // the 20-byte bitmap record
};

class ucGUIPicture {
 public:
  static constexpr int kPaletteBytes = 1024;
  static constexpr int kPaletteRecordBytes = 16;
  static constexpr int kBitmapRecordBytes = 20;

  ucGUIPicture() = default;
  ucGUIPicture(const ucGUIPicture&) = delete;
  ucGUIPicture& operator=(const ucGUIPicture&) = delete;
  virtual ~ucGUIPicture();

  // Where the next byte of the picture section will stand in the image: the first-generation
  // compile sets it to the section's start before the controls compile their pictures.
  static void SetCurrentOffset(UINT offset);
  static UINT GetCurrentOffset();

  // The image offset of the picture's bitmap record, an identical earlier picture's when
  // there is one. The picture must be of 32-bit pixels; 0 for any other.
  UINT Compile(const COM_GUI_EX::CGUIEXImageData* picture);
  // The section as a new[] block for the caller; 0 and no block when no picture was compiled.
  UINT WriteBlock(BYTE** block, UINT* size);
  UINT GetSize() const { return m_nSize; }

  // The palette index of a 32-bit pixel 0xAARRGGBB; the value 0 (transparent black) is white.
  static BYTE IndexOf(DWORD pixel);
  // Palette entry i as 0x00BBGGRR.
  static DWORD PaletteColor(int index);

 private:
  void MakePalette();
  GUI_PICTURE_COMPILE* FindIdentical(const BYTE* pixels, UINT length, const BYTE* record) const;

  COMMON_EX::CMNEXList<GUI_PICTURE_COMPILE> m_pictures;
  BYTE* m_pPalette = nullptr;
  BYTE* m_pPaletteRecord = nullptr;
  UINT m_nPaletteRecordOffset = 0;
  UINT m_nSize = 0;
};
