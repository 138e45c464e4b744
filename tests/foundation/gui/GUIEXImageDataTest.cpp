/*
 * Checks the image record, a block of bytes with a header in front of its pixels, and the drawable
 * image made from it. A record is reached in several ways: by decoding a PNG, by taking over raw
 * record bytes, or by loading a bitmap. Pixels start at offset 16, and the size field at offset 0
 * holds the pixel bytes plus 19. Input that is refused leaves a null record and zero width, so
 * callers can test either one.
 */
#include <gtest/gtest.h>

#include "KitImageSupport.h"
#include "foundation/gui/GUIEXImage.h"
#include "foundation/gui/GUIEXImageData.h"

using namespace COM_GUI_EX;
using namespace kit_test;
using namespace Gdiplus;

TEST(GUIEXImageData, DecodedPngBecomesAnOwnedArgbRecord) {
  auto picture = Picture(3, 2, {0xFF102030, 0x80405060, 0xFFFFFFFF, 0xFF000000, 0xFF0000FF, 0xFFFF0000});
  std::vector<BYTE> png = COM_GUI_EX::EncodeImage(picture.get(), u"image/png");
  CGUIEXImageData image(png.data(), static_cast<int>(png.size()));
  ASSERT_NE(image.GetRecord(), nullptr);
  // A different address shows that the PNG was decoded into a new buffer and not taken for a raw
  // record.
  EXPECT_NE(image.GetRecord(), png.data());
  EXPECT_EQ(image.GetWidth(), 3);
  EXPECT_EQ(image.GetHeight(), 2);
  EXPECT_EQ(image.GetPixelFormat(), PixelFormat32bppARGB);
  const BYTE* record = image.GetRecord();
  // The size field is little-endian: 3 pixels of 4 bytes in 2 rows give 24, plus 19 makes 43.
  EXPECT_EQ(record[0] | record[1] << 8 | record[2] << 16 | record[3] << 24, 3 * 4 * 2 + 19);
  // B, G, R, A per pixel from offset 16, rows without padding.
  const BYTE first[] = {0x30, 0x20, 0x10, 0xFF, 0x60, 0x50, 0x40, 0x80};
  EXPECT_EQ(std::vector<BYTE>(record + 16, record + 24), std::vector<BYTE>(first, first + 8));
  // The second row starts at 16 + 3 * 4 = 28, and its first pixel is opaque black.
  const BYTE secondRow[] = {0x00, 0x00, 0x00, 0xFF};
  EXPECT_EQ(std::vector<BYTE>(record + 28, record + 32), std::vector<BYTE>(secondRow, secondRow + 4));
}

// A record given as bytes comes from a project file: it is used, in place, only when its
// size field and width × height × depth agree with the bytes given.
TEST(GUIEXImageData, RawRecordIsUsedInPlaceOnlyWhenItsHeaderAgreesWithTheBytes) {
  const std::vector<BYTE> rows2x2(16, 0x7F);
  const std::vector<BYTE> rows3x1rgb(9, 0x11);
  // The refused cases each break one check. With height 80 the header agrees with itself (2 * 80 *
  // 4 + 19 = 659), but just 16 pixel bytes follow. In the wrapping case 0x40000000 * 4 is 2^32, so
  // a 32-bit sum leaves 19 and would match the size field; the product has to be checked in a
  // wider type or by division.
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    bool accepted;
  } cases[] = {
      {"32-bit 2x2", Record(16 + 19, 2, 2, PixelFormat32bppARGB, rows2x2), true},
      {"without the slack", Record(16 + 19, 2, 2, PixelFormat32bppARGB, rows2x2, false), true},
      {"24-bit rows unpadded", Record(9 + 19, 3, 1, PixelFormat24bppRGB, rows3x1rgb), true},
      {"size field too large", Record(16 + 20, 2, 2, PixelFormat32bppARGB, rows2x2), false},
      {"size field too small", Record(16 + 18, 2, 2, PixelFormat32bppARGB, rows2x2), false},
      {"rows missing", Record(16 + 19, 2, 2, PixelFormat32bppARGB, std::vector<BYTE>(12, 0), false), false},
      {"height beyond the bytes", Record(16 * 40 + 19, 2, 80, PixelFormat32bppARGB, rows2x2), false},
      {"zero width", Record(19, 0, 2, PixelFormat32bppARGB, {}), false},
      {"size that wraps", Record(static_cast<DWORD>(0x40000000ull * 4 + 19), 0x40000000, 1, PixelFormat32bppARGB, rows2x2), false},
      {"header cut short", std::vector<BYTE>{35, 0, 0, 0, 2, 0, 0, 0, 2}, false},
  };
  for (Case& c : cases) {
    CGUIEXImageData image(c.bytes.data(), static_cast<int>(c.bytes.size()));
    EXPECT_EQ(image.GetRecord() == c.bytes.data(), c.accepted) << c.what;
    EXPECT_EQ(image.GetWidth() > 0, c.accepted) << c.what;
    // A drawable built from a refused record must end up without a bitmap, not fail while being
    // built.
    CGUIEXImage drawable(&image);
    EXPECT_EQ(drawable.GetBitmap() != nullptr, c.accepted) << c.what;
  }
}

TEST(GUIEXImageData, DrawableImageHoldsTheRecordsPixels) {
  std::vector<BYTE> rows = {0x30, 0x20, 0x10, 0xFF, 0x00, 0x00, 0xFF, 0x80,
                            0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0x00, 0xFF};
  std::vector<BYTE> bytes = Record(16 + 19, 2, 2, PixelFormat32bppARGB, rows);
  CGUIEXImageData image(bytes.data(), static_cast<int>(bytes.size()));
  CGUIEXImage drawable(&image);
  ASSERT_NE(drawable.GetBitmap(), nullptr);
  const Gdiplus::ARGB expected[] = {0xFF102030, 0x80FF0000, 0xFFFFFFFF, 0xFF00FF00};
  // Index i runs row by row: i = 2 is column 0 of row 1, the third pixel in the record.
  for (int i = 0; i < 4; ++i) {
    Gdiplus::Color colour;
    drawable.GetBitmap()->GetPixel(i % 2, i / 2, &colour);
    EXPECT_EQ(colour.GetValue(), expected[i]) << i;
  }
  // The record is the caller's: it is neither copied nor freed with the image.
  EXPECT_EQ(image.GetPixels(), bytes.data() + 16);
}

TEST(GUIEXImageData, ResizeRedrawsOverWhiteInTheFormatOfTheDepth) {
  auto picture = Picture(2, 2, {0xFFFF0000});
  // An empty image can be filled later, here from a bitmap that one colour fills completely.
  CGUIEXImageData image(nullptr, 0);
  image.LoadFromBitmap(picture.get());
  EXPECT_EQ(image.Resize(4, 3, 24), 1);
  EXPECT_EQ(image.GetWidth(), 4);
  EXPECT_EQ(image.GetHeight(), 3);
  EXPECT_EQ(image.GetPixelFormat(), PixelFormat24bppRGB);
  const BYTE* record = image.GetRecord();
  // Two bytes are enough for this size: 4 * 3 * 3 + 19 = 55.
  EXPECT_EQ(record[0] | record[1] << 8, 4 * 3 * 3 + 19);
  // In a picture 4 wide, pixel (1, 1) has index 5, so its bytes start at 16 + 15 and red is the
  // third.
  EXPECT_EQ(record[16 + 3 * 5 + 2], 0xFF);  // pixel (1, 1): B, G, R
  EXPECT_EQ(record[16 + 3 * 5 + 1], 0x00);
}

TEST(GUIEXImageData, IndexedPicturesAreKeptAsArgb) {
  std::vector<BYTE> gif = Gif(2, 2, {{2, 0}});
  Gdiplus::Bitmap* bitmap = nullptr;
  ASSERT_TRUE(LoadBitmapFromMemory(gif.data(), static_cast<int>(gif.size()), &bitmap));
  EXPECT_EQ(bitmap->GetPixelFormat(), PixelFormat8bppIndexed);
  CGUIEXImageData image(nullptr, 0);
  image.LoadFromBitmap(bitmap);
  // The bitmap belongs to the caller. Deleting it before the checks shows that the record holds
  // its own pixels.
  delete bitmap;
  EXPECT_EQ(image.GetPixelFormat(), PixelFormat32bppARGB);
  EXPECT_EQ(image.GetPixels()[0], 0xFF);  // blue
  EXPECT_EQ(image.GetPixels()[2], 0x00);
}

TEST(GUIEXImageData, NothingGivenMeansNoImage) {
  CGUIEXImageData none(nullptr, 0);
  EXPECT_EQ(none.GetRecord(), nullptr);
  EXPECT_EQ(none.GetWidth(), 0);
  EXPECT_EQ(none.GetHeight(), 0);
  // A resource lookup that finds nothing ends in the same state as an empty buffer.
  CGUIEXImageData missing(60000, "PNG", nullptr);
  EXPECT_EQ(missing.GetRecord(), nullptr);
}
