/*
 * Checks how pictures are turned into bytes: ReadMonoBits packs a region of a DC into one bit per
 * pixel, while GetBits and SetBits carry a whole bitmap out and back in. Blocks come back through
 * an out pointer, and the tests release them with delete[] through a unique_ptr. The canvases
 * start white, so a test draws a few pixels and knows the rest.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/gui/MonoBits.h"
#include "foundation/gui/SurfaceBits.h"
#include "platform/GdiTestCanvas.h"

namespace {

using namespace COM_GUI_EX;

TEST(MonoBits, PacksRowsMostSignificantBitFirstEachRowOnANewByte) {
  test::GdiCanvas canvas(12, 4);
  // Region (1, 1, 9, 2): ink at its pixels (0, 0), (8, 0) and (7, 1).
  SetPixel(canvas.Dc(), 1, 1, RGB(0, 0, 0));
  SetPixel(canvas.Dc(), 9, 1, RGB(254, 255, 255));  // any difference from the background counts
  SetPixel(canvas.Dc(), 8, 2, RGB(255, 0, 0));
  SetPixel(canvas.Dc(), 11, 1, RGB(0, 0, 0));       // outside the region
  BYTE* data = nullptr;
  int size = 0;
  // Nine pixels need two bytes a row, so two rows give 4. Pixel (8, 0) opens the second byte as
  // 0x80, and (7, 1) is the last bit of the third, 0x01.
  ASSERT_TRUE(ReadMonoBits(canvas.Dc(), 1, 1, 9, 2, RGB(255, 255, 255), &data, &size));
  std::unique_ptr<BYTE[]> owned(data);
  ASSERT_EQ(size, 4);
  EXPECT_EQ(std::vector<BYTE>(data, data + size), (std::vector<BYTE>{0x80, 0x80, 0x01, 0x00}));

  // Against another background the white pixels are the ink.
  ASSERT_TRUE(ReadMonoBits(canvas.Dc(), 0, 0, 3, 1, RGB(0, 0, 0), &data, &size));
  std::unique_ptr<BYTE[]> inverse(data);
  ASSERT_EQ(size, 1);
  // Three ink pixels fill the top bits, 1110 0000, and the five unused bits stay 0.
  EXPECT_EQ(data[0], 0xE0);
  EXPECT_FALSE(ReadMonoBits(canvas.Dc(), 0, 0, 0, 1, RGB(0, 0, 0), &data, &size));
}

TEST(SurfaceBits, BlockCarriesTheDescriptorAndRestoresThePicture) {
  test::GdiCanvas canvas(4, 3);
  SetPixel(canvas.Dc(), 1, 2, RGB(10, 20, 30));
  BYTE* block = nullptr;
  int size = 0;
  GetBits(canvas.Bitmap(), &block, &size);
  std::unique_ptr<BYTE[]> owned(block);
  // The size counts pixel bytes only; the descriptor in front of them is not included.
  ASSERT_EQ(size, 4 * 4 * 3);
  const std::vector<BYTE> descriptor(block, block + kSurfaceBitsDescriptorBytes);
  EXPECT_EQ(descriptor, (std::vector<BYTE>{0, 0, 0, 0, 4, 0, 0, 0, 3, 0, 0, 0, 16, 0, 0, 0, 1, 0, 32, 0, 0, 0, 0, 0}));
  // Rows run top down at 16 bytes each, so (1, 2) lies 36 bytes into the pixels.
  const BYTE* pixel = block + kSurfaceBitsDescriptorBytes + 2 * 16 + 1 * 4;  // B, G, R, A
  EXPECT_EQ(std::vector<BYTE>(pixel, pixel + 3), (std::vector<BYTE>{30, 20, 10}));

  canvas.Clear(RGB(0, 0, 0));
  EXPECT_EQ(SetBits(canvas.Bitmap(), block, size), 1);
  EXPECT_EQ(GetPixel(canvas.Dc(), 1, 2), RGB(10, 20, 30));
  EXPECT_EQ(canvas.Count(RGB(255, 255, 255)), 11);
}

TEST(SurfaceBits, RefusesBlocksOfOtherBitmapsAndShortSizes) {
  test::GdiCanvas source(4, 3);
  test::GdiCanvas other(3, 4);
  other.Clear(RGB(0, 0, 0));
  BYTE* block = nullptr;
  int size = 0;
  GetBits(source.Bitmap(), &block, &size);
  std::unique_ptr<BYTE[]> owned(block);
  // Both pictures take 48 bytes, so the size alone cannot tell 4 x 3 from 3 x 4.
  EXPECT_EQ(SetBits(other.Bitmap(), block, size), 0);
  EXPECT_EQ(other.Count(RGB(0, 0, 0)), 12);
  EXPECT_EQ(SetBits(source.Bitmap(), block, size - 1), 0);
  EXPECT_EQ(SetBits(source.Bitmap(), block, 0), 0);
  EXPECT_EQ(SetBits(source.Bitmap(), nullptr, size), 0);
  EXPECT_EQ(SetBits(nullptr, block, size), 0);
}

TEST(SurfaceBits, GetBitsFreesTheBlockItIsGivenAndGivesNoneWithoutABitmap) {
  test::GdiCanvas canvas(2, 2);
  // GetBits frees what this pointer holds, so it must start null.
  BYTE* block = nullptr;
  int size = 0;
  GetBits(canvas.Bitmap(), &block, &size);
  ASSERT_NE(block, nullptr);
  GetBits(canvas.Bitmap(), &block, &size);  // the first block is freed, or LeakSanitizer says so
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(size, 16);
  GetBits(nullptr, &block, &size);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(size, 0);
}

}  // namespace
