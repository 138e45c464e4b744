/*
 * Builds device-independent bitmaps byte by byte in memory and checks how they decode, which ones
 * are refused and how bitmap resources load. PackedDib lays out header, colour table or masks and
 * pixel rows, the decoder turns them into a surface, and PixelAt reads it back as alpha, red,
 * green and blue from the highest byte down.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi/DibDecoder.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Surface.h"
#include "platform/win/LastError.h"

namespace {

using Bytes = std::vector<BYTE>;

// Lowest byte first, as DIB fields are stored: 0xF800 becomes 00 F8 00 00.
void Put32(Bytes& bytes, DWORD value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// A packed DIB with a 40-byte header, then `extra` (colour table or masks), then `bits`.
Bytes PackedDib(LONG width, LONG height, WORD bitCount, DWORD compression, const Bytes& extra, const Bytes& bits,
                DWORD coloursUsed = 0) {
  Bytes dib;
  Put32(dib, 40);
  Put32(dib, static_cast<DWORD>(width));
  // A negative height survives the cast as its two's complement, and marks the rows as stored
  // top-down.
  Put32(dib, static_cast<DWORD>(height));
  dib.push_back(1), dib.push_back(0);
  // Only the low byte of the bit count is written, enough for the depths used here.
  dib.push_back(static_cast<BYTE>(bitCount)), dib.push_back(0);
  Put32(dib, compression);
  for (int i = 0; i < 3; ++i) Put32(dib, 0);
  // Zero means the full table for the depth, so the 4-bit picture below has to bring all 16
  // entries.
  Put32(dib, coloursUsed);
  Put32(dib, 0);
  dib.insert(dib.end(), extra.begin(), extra.end());
  dib.insert(dib.end(), bits.begin(), bits.end());
  return dib;
}

TEST(GdiDib, DecodesTheDepthsAndOrders) {
  platform::DecodedDib dib;
  // 8 bits with two palette entries, bottom-up: the first stored row is the picture's bottom.
  Bytes palette{0, 0, 255, 0, 0, 255, 0, 0};  // red, green
  // Palette entries are stored blue, green, red, reserved, and each row is padded to four bytes.
  // The second stored row, 0 1, is therefore the top one and begins with red; the first, 1 0, is
  // the bottom one and begins with green.
  ASSERT_TRUE(platform::DecodePackedDib(PackedDib(2, 2, 8, BI_RGB, palette, {1, 0, 0, 0, 0, 1, 0, 0}, 2).data(),
                                        PackedDib(2, 2, 8, BI_RGB, palette, {1, 0, 0, 0, 0, 1, 0, 0}, 2).size(), &dib));
  EXPECT_EQ(dib.surface->PixelAt(0, 0), 0xFFFF0000u);
  EXPECT_EQ(dib.surface->PixelAt(0, 1), 0xFF00FF00u);
  EXPECT_EQ(dib.bitsPerPixel, 8);

  // 16 bits 5-6-5 through masks, top-down.
  Bytes masks;
  Put32(masks, 0xF800), Put32(masks, 0x07E0), Put32(masks, 0x001F);
  // The pixels are the words 0xF800 and 0x001F, low byte first: full red, then full blue. A full
  // five-bit channel has to widen to 0xFF.
  Bytes rgb565 = PackedDib(2, -1, 16, BI_BITFIELDS, masks, {0x00, 0xF8, 0x1F, 0x00});
  ASSERT_TRUE(platform::DecodePackedDib(rgb565.data(), rgb565.size(), &dib));
  EXPECT_EQ(dib.surface->PixelAt(0, 0), 0xFFFF0000u);
  EXPECT_EQ(dib.surface->PixelAt(1, 0), 0xFF0000FFu);
  EXPECT_FALSE(dib.hasAlpha);

  // 4 bits: two pixels a byte, high nibble first.
  Bytes sixteen(16 * 4, 0);
  sixteen[3 * 4 + 1] = 0xFF;  // entry 3 green
  // Byte 0x30 holds index 3 and then 0. The third pixel is the high nibble of the second byte,
  // whose low nibble is unused; two more bytes pad the row.
  Bytes nibbles = PackedDib(3, 1, 4, BI_RGB, sixteen, {0x30, 0x30, 0, 0});
  ASSERT_TRUE(platform::DecodePackedDib(nibbles.data(), nibbles.size(), &dib));
  EXPECT_EQ(dib.surface->PixelAt(0, 0), 0xFF00FF00u);
  EXPECT_EQ(dib.surface->PixelAt(1, 0), 0xFF000000u);
  EXPECT_EQ(dib.surface->PixelAt(2, 0), 0xFF00FF00u);
}

TEST(GdiDib, RefusesWhatTheBytesCannotHold) {
  // Two pixels of three bytes make 6, padded to 8 a row and 16 for both, so one byte fewer already
  // cuts the last row short.
  Bytes good = PackedDib(2, 2, 24, BI_RGB, {}, Bytes(16, 0));
  platform::DecodedDib dib;
  ASSERT_TRUE(platform::DecodePackedDib(good.data(), good.size(), &dib));
  // The huge width times three bytes overflows 32 bits, and 256 colours need 1024 bytes where only
  // 4 follow.
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"rows cut short", Bytes(good.begin(), good.end() - 1)},
      {"header cut short", Bytes(good.begin(), good.begin() + 20)},
      {"huge width", PackedDib(0x7FFFFFFF, 1, 24, BI_RGB, {}, Bytes(16, 0))},
      {"zero height", PackedDib(2, 0, 24, BI_RGB, {}, {})},
      {"colour count past the end", PackedDib(1, 1, 8, BI_RGB, {}, Bytes(4, 0), 256)},
      {"run-length data", PackedDib(2, 2, 8, BI_RLE8, Bytes(1024, 0), Bytes(8, 0))},
      {"odd bit count", PackedDib(2, 2, 7, BI_RGB, {}, Bytes(8, 0))},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    // Reset so that the error code checked below comes from this call and not from the case
    // before.
    SetLastError(0);
    EXPECT_FALSE(platform::DecodePackedDib(c.bytes.data(), c.bytes.size(), &dib)) << c.what;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA) << c.what;
  }
  // The right signature alone is not enough: a bitmap file header takes 14 bytes.
  Bytes file{'B', 'M'};
  EXPECT_FALSE(platform::DecodeBmpFile(file.data(), file.size(), &dib));
}

TEST(GdiDib, LoadBitmapReadsBitmapResources) {
  CBitmap colour;
  ASSERT_TRUE(colour.LoadBitmap(600));
  BITMAP info{};
  colour.GetBitmap(&info);
  EXPECT_EQ(info.bmWidth, 3);
  EXPECT_EQ(info.bmHeight, 2);
  EXPECT_EQ(info.bmBitsPixel, 32);
  auto surface = platform::GetBitmapSurface(colour);
  EXPECT_EQ(surface->PixelAt(0, 0), 0xFFFF0000u);  // the file's top row: red, green, blue
  EXPECT_EQ(surface->PixelAt(2, 0), 0xFF0000FFu);
  EXPECT_EQ(surface->PixelAt(2, 1), 0xFF808080u);

  CBitmap mono;
  ASSERT_TRUE(mono.LoadBitmap(601));
  mono.GetBitmap(&info);
  EXPECT_EQ(info.bmBitsPixel, 1);
  BYTE bits[4] = {};
  EXPECT_EQ(mono.GetBitmapBits(sizeof(bits), bits), 4u);
  // 0xAA is 10101010, set and clear pixels in turn from the left, and the top bit of the next byte
  // carries the pattern on.
  EXPECT_EQ(bits[0], 0xAA);
  EXPECT_EQ(bits[1], 0x80);
  EXPECT_EQ(bits[2], 0x00);

  CBitmap missing;
  EXPECT_FALSE(missing.LoadBitmap(999));
}

}  // namespace
