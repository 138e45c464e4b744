// The first generation's picture section: palette and record offsets from the section's
// start, the index of a pixel, pictures stored once, and the always empty font table.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "devices/compiler/ucGUIFontCompile.h"
#include "devices/compiler/ucGUIPicture.h"
#include "foundation/gui/GUIEXImageData.h"
#include "platform/gdi/GdiplusTypes.h"
#include "devices/support/LittleEndian.h"

namespace {

using device_test::U16At;
using device_test::U32At;

// A decoded picture record of 32-bit pixels 0xAARRGGBB.
class Picture {
 public:
  Picture(int width, int height, const std::vector<DWORD>& pixels, Gdiplus::PixelFormat format = Gdiplus::PixelFormat32bppARGB)
      : m_bytes(16 + pixels.size() * 4 + 3) {
    const DWORD header[4] = {static_cast<DWORD>(pixels.size() * 4 + 19), static_cast<DWORD>(width),
                             static_cast<DWORD>(height), static_cast<DWORD>(format)};
    for (int i = 0; i < 4; ++i) Put(16 * 0 + 4 * i, header[i]);
    for (std::size_t i = 0; i < pixels.size(); ++i) Put(16 + 4 * i, pixels[i]);
    m_image = std::make_unique<COM_GUI_EX::CGUIEXImageData>(m_bytes.data(), static_cast<int>(m_bytes.size()));
  }
  const COM_GUI_EX::CGUIEXImageData* get() const { return m_image.get(); }

 private:
  void Put(std::size_t at, DWORD value) {
    for (int b = 0; b < 4; ++b) m_bytes[at + b] = static_cast<BYTE>(value >> (8 * b));
  }
  std::vector<BYTE> m_bytes;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageData> m_image;
};

}  // namespace

TEST(ucGUIPicture, PixelsMapOntoTheFixedPalette) {
  struct Case {
    DWORD pixel;
    BYTE index;
    DWORD colour;  // the palette's colour at that index, 0x00BBGGRR
  };
  const Case cases[] = {
      {0xFF0000FF, 0xE0, 0x00FF0000},  // opaque blue
      {0xFFFF0000, 0x03, 0x000000FF},  // opaque red
      {0xFFFFFFFF, 0xFF, 0x00FFFFFF},
      {0x00000000, 0xFF, 0x00FFFFFF},  // transparent black counts as white
      {0xFF000000, 0x00, 0x00000000},  // opaque black stays black
      {0xFF00FF00, 0x1C, 0x0000FF00},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ucGUIPicture::IndexOf(c.pixel), c.index) << std::hex << c.pixel;
    EXPECT_EQ(ucGUIPicture::PaletteColor(c.index), c.colour) << std::hex << c.pixel;
  }
}

TEST(ucGUIPicture, TheSectionHoldsThePaletteThenEachDistinctPictureOnce) {
  ucGUIPicture pictures;
  BYTE* block = reinterpret_cast<BYTE*>(1);
  UINT size = 7;
  EXPECT_EQ(pictures.WriteBlock(&block, &size), 0u);  // no picture: no palette either
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(size, 0u);

  ucGUIPicture::SetCurrentOffset(0x400);
  const std::vector<DWORD> nine = {0xFF0000FF, 0xFFFF0000, 0xFFFFFFFF, 0, 0, 0, 0, 0, 0xFF000000};
  Picture square(3, 3, nine), same(3, 3, nine), row(9, 1, nine);
  const UINT first = pictures.Compile(square.get());
  EXPECT_EQ(first, 0x810u + 12u);  // 9 index bytes and 3 of padding, then the record
  EXPECT_EQ(pictures.Compile(same.get()), first);
  const UINT second = pictures.Compile(row.get());  // the same bytes in another shape
  EXPECT_EQ(second, first + 20 + 12);
  EXPECT_EQ(pictures.GetSize(), 1040u + 2 * 32u);
  EXPECT_EQ(ucGUIPicture::GetCurrentOffset(), 0x400u + 1040u + 64u);

  ASSERT_EQ(pictures.WriteBlock(&block, &size), 1104u);
  ASSERT_EQ(size, 1104u);
  const BYTE* paletteRecord = block + 1024;
  EXPECT_EQ(U32At(paletteRecord), 256u);
  EXPECT_EQ(U32At(paletteRecord + 8), 0x400u);
  EXPECT_EQ(U32At(block + 4 * 0xE0), 0x00FF0000u);
  const BYTE* pixels = block + 1040;
  EXPECT_EQ(std::vector<BYTE>(pixels, pixels + 12),
            (std::vector<BYTE>{0xE0, 0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0, 0, 0}));
  const BYTE* record = pixels + 12;
  EXPECT_EQ(U16At(record), 3u);
  EXPECT_EQ(U16At(record + 2), 3u);
  EXPECT_EQ(U16At(record + 4), 3u);
  EXPECT_EQ(U16At(record + 6), 8u);
  EXPECT_EQ(U32At(record + 8), 0x810u);
  EXPECT_EQ(U32At(record + 12), 0x800u);
  EXPECT_EQ(U32At(record + 16), 0u);
  EXPECT_EQ(U16At(record + 20 + 12), 9u);  // the second picture's record: 9 wide
  delete[] block;
}

TEST(ucGUIPicture, OnlyPicturesOf32BitPixelsAreTaken) {
  ucGUIPicture::SetCurrentOffset(0);
  ucGUIPicture pictures;
  // Four 3-byte pixels: read as 4-byte ones they would run past the record.
  Picture narrow(4, 1, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, Gdiplus::PixelFormat24bppRGB);
  ASSERT_NE(narrow.get()->GetPixels(), nullptr);
  EXPECT_EQ(pictures.Compile(narrow.get()), 0u);
  EXPECT_EQ(pictures.Compile(nullptr), 0u);
  EXPECT_EQ(pictures.GetSize(), 0u);
}

TEST(ucGUIFontCompile, TheFirstGenerationFontTableIsEmpty) {
  ucGUIFontCompile fonts;
  BYTE* block = reinterpret_cast<BYTE*>(1);
  UINT size = 5;
  EXPECT_EQ(fonts.Compile(&block, &size), 0u);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(size, 0u);
}
