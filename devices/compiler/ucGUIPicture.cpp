/*
 * Reduces 32-bit pictures to one palette index per pixel and lays them out behind one fixed
 * 256-colour palette. The running offset is shared by all instances and has to be set with
 * SetCurrentOffset before the first Compile, which places the palette there. Compile returns the
 * offset of a picture's record and moves the running offset on. WriteBlock then copies the parts
 * in the order in which their offsets were given out, so the two must stay in step.
 */
#include "devices/compiler/ucGUIPicture.h"

#include <cstring>
#include <memory>

#include "foundation/common/ByteWriter.h"
#include "foundation/gui/GUIEXImageData.h"
#include "platform/gdi/GdiplusTypes.h"

namespace {

constexpr BYTE kLevels8[8] = {0x00, 0x24, 0x48, 0x6D, 0x91, 0xB6, 0xDA, 0xFF};
constexpr BYTE kLevels4[4] = {0x00, 0x55, 0xAA, 0xFF};
constexpr DWORD kWhite = 0xFFFFFF;

UINT g_nCurrentOffset = 0;

}  // namespace

ucGUIPicture::~ucGUIPicture() {
  m_pictures.DeleteAll();
  delete[] m_pPalette;
  delete[] m_pPaletteRecord;
}

void ucGUIPicture::SetCurrentOffset(UINT offset) { g_nCurrentOffset = offset; }
UINT ucGUIPicture::GetCurrentOffset() { return g_nCurrentOffset; }

BYTE ucGUIPicture::IndexOf(DWORD pixel) {
  // Only a pixel that is zero in all four bytes turns white; opaque black, 0xFF000000, stays
  // black.
  if (pixel == 0) pixel = kWhite;
  const unsigned red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
  // Three bits of blue, three of green and two of red, from the top down. For 0xFFFF8040 this is
  // 0x40 | 0x10 | 0x03 = 0x53.
  return static_cast<BYTE>((blue & 0xE0) | ((green >> 5) << 2) | (red >> 6));
}

// The reverse of IndexOf, with blue in the high byte and red in the low one: index 0x53 gives
// 0x4891FF.
DWORD ucGUIPicture::PaletteColor(int index) {
  return (static_cast<DWORD>(kLevels8[(index >> 5) & 7]) << 16) | (static_cast<DWORD>(kLevels8[(index >> 2) & 7]) << 8) |
         kLevels4[index & 3];
}

void ucGUIPicture::MakePalette() {
  m_pPalette = new BYTE[kPaletteBytes];
  COMMON_EX::CByteWriter palette(m_pPalette, kPaletteBytes);
  for (int i = 0; i < 256; ++i) palette.WriteU32(PaletteColor(i));
  m_pPaletteRecord = new BYTE[kPaletteRecordBytes]();
  // The record follows the palette directly, so its offset has to be taken before the running
  // offset moves on.
  m_nPaletteRecordOffset = g_nCurrentOffset + kPaletteBytes;
  COMMON_EX::CByteWriter record(m_pPaletteRecord, kPaletteRecordBytes);
  record.WriteU32(256);
  record.WriteZeros(4);  // no transparency
  record.WriteU32(g_nCurrentOffset);
  g_nCurrentOffset += kPaletteBytes + kPaletteRecordBytes;
  m_nSize = kPaletteBytes + kPaletteRecordBytes;
}

GUI_PICTURE_COMPILE* ucGUIPicture::FindIdentical(const BYTE* pixels, UINT length, const BYTE* record) const {
  // The length is compared first, which keeps the pixel comparison in bounds; the record bytes
  // tell a 2 by 8 picture from a 4 by 4 one of equal length.
  for (auto* node = m_pictures.GetHead(); node; node = node->pNext) {
    const GUI_PICTURE_COMPILE* picture = node->pItem;
    // Width, height and bytes per line are the record's first six bytes.
    if (picture->nPixelLength != length || std::memcmp(picture->pRecord, record, 6) != 0) continue;
    if (std::memcmp(picture->pPixels, pixels, length) == 0) return node->pItem;
  }
  return nullptr;
}

UINT ucGUIPicture::Compile(const COM_GUI_EX::CGUIEXImageData* picture) {
  if (!picture || !picture->GetPixels()) return 0;
  if (Gdiplus::GetPixelFormatSize(static_cast<Gdiplus::PixelFormat>(picture->GetPixelFormat())) != 32) return 0;
  const int width = picture->GetWidth(), height = picture->GetHeight();
  if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) return 0;
  // The palette is made with the first accepted picture, so refused ones take no space and
  // WriteBlock then has nothing to write.
  if (!m_pPalette) MakePalette();

  const std::size_t count = static_cast<std::size_t>(width) * height;
  // The picture as a whole, not each row, is padded to a multiple of four: 5 by 3 pixels take 16
  // bytes. The spare bytes are zero, so equal pictures also compare equal there.
  const UINT length = static_cast<UINT>((count + 3) / 4 * 4);
  std::unique_ptr<BYTE[]> pixels(new BYTE[length]());
  const BYTE* source = picture->GetPixels();
  // Source bytes come blue, green, red, alpha, with rows following each other without gaps.
  for (std::size_t i = 0; i < count; ++i, source += 4)
    pixels[i] = IndexOf(static_cast<DWORD>(source[0] | (source[1] << 8) | (source[2] << 16)) |
                        (static_cast<DWORD>(source[3]) << 24));

  std::unique_ptr<BYTE[]> record(new BYTE[kBitmapRecordBytes]());
  COMMON_EX::CByteWriter fields(record.get(), kBitmapRecordBytes);
  fields.WriteU16(static_cast<WORD>(width));
  fields.WriteU16(static_cast<WORD>(height));
  fields.WriteU16(static_cast<WORD>(width));
  fields.WriteU16(8);
  // Compared before the offsets are added, since only size and pixels decide. A repeat returns the
  // earlier record's offset, frees its own buffers and leaves the running offset alone.
  if (GUI_PICTURE_COMPILE* same = FindIdentical(pixels.get(), length, record.get())) return same->nRecordOffset;

  fields.WriteU32(g_nCurrentOffset);
  fields.WriteU32(m_nPaletteRecordOffset);
  auto* compiled = new GUI_PICTURE_COMPILE;
  // The record lies right after its pixels: at offset 1000 with 16 pixel bytes it is at 1016.
  compiled->nRecordOffset = g_nCurrentOffset + length;
  compiled->pPixels = pixels.release();
  compiled->nPixelLength = length;
  compiled->pRecord = record.release();
  m_pictures.AddTail(compiled);
  g_nCurrentOffset += length + kBitmapRecordBytes;
  m_nSize += length + kBitmapRecordBytes;
  return compiled->nRecordOffset;
}

UINT ucGUIPicture::WriteBlock(BYTE** block, UINT* size) {
  if (block) *block = nullptr;
  if (size) *size = 0;
  if (!m_pPalette || !block) return 0;
  // m_nSize has grown with every part added, so it is exactly what the copies below fill. The
  // caller owns the block and frees it with delete[].
  BYTE* out = new BYTE[m_nSize];
  BYTE* at = out;
  std::memcpy(at, m_pPalette, kPaletteBytes);
  at += kPaletteBytes;
  std::memcpy(at, m_pPaletteRecord, kPaletteRecordBytes);
  at += kPaletteRecordBytes;
  for (auto* node = m_pictures.GetHead(); node; node = node->pNext) {
    std::memcpy(at, node->pItem->pPixels, node->pItem->nPixelLength);
    at += node->pItem->nPixelLength;
    std::memcpy(at, node->pItem->pRecord, kBitmapRecordBytes);
    at += kBitmapRecordBytes;
  }
  *block = out;
  if (size) *size = m_nSize;
  return m_nSize;
}
