/*
 * Checks the export of a device context region to 5-6-5 pixels and to JPEG, the drawing of such
 * pixels back, and the repeated capture of frames. Small pictures are compared with words worked
 * out by hand; larger ones with a second route to the same result, such as the unturned export or
 * a canvas painted already turned. A successful export hands over a buffer that the caller must
 * free with delete[], so the tests wrap it in a unique_ptr straight after the call. CPixelCapture
 * instead writes into the caller's own buffer, between BeginPixelCapture and EndPixelCapture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "foundation/gui/PixelCapture.h"
#include "foundation/gui/PixelExport.h"
#include "platform/GdiTestCanvas.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/HGlobalStream.h"
#include "platform/win/LastError.h"

namespace {

using namespace COM_GUI_EX;

// A 3 × 2 picture, A B C over D E F, whose 5-6-5 values are worked out by hand below.
constexpr COLORREF kA = RGB(255, 0, 0), kB = RGB(0, 255, 0), kC = RGB(0, 0, 255);
constexpr COLORREF kD = RGB(255, 128, 8), kE = RGB(8, 4, 16), kF = RGB(255, 255, 255);
// Row numbers of kValues, used to spell out expected pixel orders. D, for example, is (255, 128,
// 8): 255 >> 3 = 31, 128 >> 2 = 32 and 8 >> 3 = 1. Red high gives 31 << 11 | 32 << 5 | 1 = 0xFC01,
// blue high 1 << 11 | 32 << 5 | 31 = 0x0C1F.
enum { A, B, C, D, E, F };
// Per pixel: red high, blue high.
constexpr WORD kValues[6][2] = {{0xF800, 0x001F}, {0x07E0, 0x07E0}, {0x001F, 0xF800},
                                {0xFC01, 0x0C1F}, {0x0822, 0x1021}, {0xFFFF, 0xFFFF}};

// The picture at (2, 1) of a grey canvas, so that a wrong origin shows.
void PaintPicture(test::GdiCanvas& canvas) {
  canvas.Clear(RGB(90, 90, 90));
  const COLORREF colours[6] = {kA, kB, kC, kD, kE, kF};
  // Column i % 3 and row i / 3: E is i = 4 and lands at (2 + 1, 1 + 1) = (3, 2).
  for (int i = 0; i < 6; ++i) SetPixel(canvas.Dc(), 2 + i % 3, 1 + i / 3, colours[i]);
}

// The expected export as bytes, low byte first: A with red high is 0xF800 and gives 00 F8.
std::vector<BYTE> BytesOf(std::initializer_list<int> pixels, int blueHigh) {
  std::vector<BYTE> bytes;
  for (int pixel : pixels) {
    const WORD value = kValues[pixel][blueHigh ? 1 : 0];
    bytes.push_back(static_cast<BYTE>(value));
    bytes.push_back(static_cast<BYTE>(value >> 8));
  }
  return bytes;
}

TEST(PixelExport, PacksChannelsDroppingLowBitsInEitherOrder) {
  struct Case {
    BYTE r, g, b;
    WORD redHigh, blueHigh;
  } cases[] = {
      {255, 128, 8, 0xFC01, 0x0C1F},
      {7, 3, 7, 0x0000, 0x0000},  // below one step of every channel
      {8, 4, 8, 0x0821, 0x0821},
      {255, 255, 255, 0xFFFF, 0xFFFF},
      {0, 0, 248, 0x001F, 0xF800},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PackRGB565(c.r, c.g, c.b, 0), c.redHigh) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    // The order flag counts as blue high for any value but 0, hence the 7.
    EXPECT_EQ(PackRGB565(c.r, c.g, c.b, 7), c.blueHigh) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
}

TEST(PixelExport, ExportsTheRegionTurnedClockwiseInBothColourOrders) {
  test::GdiCanvas canvas(8, 5);
  PaintPicture(canvas);
  // Width and height are those of the exported picture, so a quarter turn swaps them. Turned by
  // 90, the left column read from the bottom becomes the first row: A B C over D E F gives D A, E
  // B, F C.
  struct Case {
    int rotation;
    int width, height;
    std::initializer_list<int> pixels;
  } cases[] = {
      {0, 3, 2, {A, B, C, D, E, F}},
      {90, 2, 3, {D, A, E, B, F, C}},
      {180, 3, 2, {F, E, D, C, B, A}},
      {270, 2, 3, {C, F, B, E, A, D}},
      {450, 2, 3, {D, A, E, B, F, C}},     // 450 % 360 is 90
      {-90, 3, 2, {A, B, C, D, E, F}},     // the remainder keeps its sign: no turn
      {-270, 3, 2, {A, B, C, D, E, F}},
      {45, 3, 2, {A, B, C, D, E, F}},
  };
  for (const Case& c : cases) {
    for (int blueHigh : {0, 1}) {
      BYTE* data = nullptr;
      int size = -1;
      ASSERT_TRUE(ExportRGB565(canvas.Dc(), &data, &size, 2, 1, 3, 2, c.rotation, blueHigh));
      // Ownership is taken before the next assertion, which would otherwise leave the test with
      // the buffer unfreed.
      std::unique_ptr<BYTE[]> owned(data);
      ASSERT_EQ(size, c.width * c.height * 2);
      EXPECT_EQ(std::vector<BYTE>(data, data + size), BytesOf(c.pixels, blueHigh))
          << "rotation " << c.rotation << " blueHigh " << blueHigh;
    }
  }
}

// A region larger than the blocks the turned export walks in, and of odd size, so that the
// blocks at its right and bottom edges are partial: each quarter turn must move every pixel
// of the plain export to its turned place.
TEST(PixelExport, TurnsAnOddSizedRegionPixelForPixel) {
  constexpr int kW = 37, kH = 21, kX = 1, kY = 2;
  // The region ends at column 37 and row 22 of a 40 × 25 canvas, so it lies wholly inside with
  // grey on all sides.
  test::GdiCanvas canvas(kW + 3, kH + 4);
  canvas.Clear(RGB(90, 90, 90));
  // The colours change along both axes, so that mirrored or shifted pixels show. The blue sum
  // reaches (36 + 20) · 5 = 280 and wraps to 24 in its byte, which does no harm because the
  // expected values are read back from the canvas.
  for (int row = 0; row < kH; ++row)
    for (int column = 0; column < kW; ++column)
      SetPixel(canvas.Dc(), kX + column, kY + row, RGB(column * 7, row * 11, (column + row) * 5));
  for (int blueHigh : {0, 1}) {
    BYTE* plain = nullptr;
    int plainSize = 0;
    ASSERT_TRUE(ExportRGB565(canvas.Dc(), &plain, &plainSize, kX, kY, kW, kH, 0, blueHigh));
    std::unique_ptr<BYTE[]> ownedPlain(plain);
    ASSERT_EQ(plainSize, kW * kH * 2);
    // Two bytes per pixel and no padding between rows: pixel (2, 1) starts at byte (1 · 37 + 2) ·
    // 2 = 78. The lambda keeps a bare pointer, so it may be used only while ownedPlain lives.
    auto source = [plain](int column, int row) { return std::vector<BYTE>(plain + (row * kW + column) * 2, plain + (row * kW + column) * 2 + 2); };
    // The plain export goes eight pixels at a time with a partial run at each row's end:
    // every pixel is still the packed colour of its own.
    int unlike = 0;
    for (int row = 0; row < kH; ++row)
      for (int column = 0; column < kW; ++column) {
        const COLORREF colour = GetPixel(canvas.Dc(), kX + column, kY + row);
        const WORD packed = PackRGB565(GetRValue(colour), GetGValue(colour), GetBValue(colour), blueHigh);
        // Mismatches are counted, so a broken export gives one message and not up to 777.
        if (source(column, row) != std::vector<BYTE>{static_cast<BYTE>(packed), static_cast<BYTE>(packed >> 8)}) ++unlike;
      }
    EXPECT_EQ(unlike, 0) << "blueHigh " << blueHigh;
    for (int rotation : {90, 180, 270}) {
      BYTE* data = nullptr;
      int size = 0;
      ASSERT_TRUE(ExportRGB565(canvas.Dc(), &data, &size, kX, kY, kW, kH, rotation, blueHigh));
      std::unique_ptr<BYTE[]> owned(data);
      ASSERT_EQ(size, plainSize);
      const int outWidth = rotation == 180 ? kW : kH;
      const int outHeight = rotation == 180 ? kH : kW;
      int wrong = 0;
      for (int j = 0; j < outHeight; ++j) {
        for (int i = 0; i < outWidth; ++i) {
          // The source pixel that belongs at (i, j) of the turned picture. For (0, 0) that is the
          // bottom-left pixel (0, 20) at 90, the top-right (36, 0) at 270 and the bottom-right
          // (36, 20) at 180.
          std::vector<BYTE> expected = rotation == 90    ? source(j, kH - 1 - i)
                                       : rotation == 270 ? source(kW - 1 - j, i)
                                                         : source(kW - 1 - i, kH - 1 - j);
          if (std::vector<BYTE>(data + (j * outWidth + i) * 2, data + (j * outWidth + i) * 2 + 2) != expected) ++wrong;
        }
      }
      EXPECT_EQ(wrong, 0) << "rotation " << rotation << " blueHigh " << blueHigh;
    }
  }
}

// A surface of one colour but in some areas is read only in them: one whose other pixels
// hold anything gives the picture of the plain one, run ends and overlaps included.
TEST(PixelExport, AroundPlainReadsOnlyTheAreasAndTakesThePlainColourElsewhere) {
  constexpr int kW = 37, kH = 19, kX = 1, kY = 2;
  constexpr COLORREF kPlain = RGB(200, 120, 40);
  // Surface coordinates, not relative to the region, with right and bottom exclusive. The region
  // covers columns 1 to 37 and rows 2 to 20.
  const RECT areas[] = {
      {3, 4, 14, 9},      // 11 wide: a run of eight and a tail
      {10, 6, 25, 12},    // overlaps the first
      {12, 7, 13, 8},     // inside the second
      {-5, 15, 4, 30},    // past the region's left and bottom
      {30, 0, 60, 3},     // past its top and right
      {20, 20, 20, 25},   // empty
      {50, 10, 60, 12},   // wholly outside
  };
  // Clips each area to the 40 × 23 canvas. A pixel's colour depends on its position alone, so
  // overlapping areas agree whatever the painting order, and both canvases get the same content
  // inside the areas.
  auto paintAreas = [&](test::GdiCanvas& canvas) {
    for (const RECT& area : areas)
      for (LONG y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, kY + kH + 2); ++y)
        for (LONG x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, kX + kW + 2); ++x)
          SetPixel(canvas.Dc(), x, y, RGB(x * 6, y * 12, (x + y) * 3));
  };
  test::GdiCanvas plain(kX + kW + 2, kY + kH + 2);
  plain.Clear(kPlain);
  paintAreas(plain);
  test::GdiCanvas other(kX + kW + 2, kY + kH + 2);
  // Green stays at 233 or more here against 120 in the plain colour, so a pixel read outside the
  // areas cannot pass for a plain one.
  for (int y = 0; y < kY + kH + 2; ++y)
    for (int x = 0; x < kX + kW + 2; ++x) SetPixel(other.Dc(), x, y, RGB(x * 7, 255 - y, 17));
  paintAreas(other);
  // One pixel of the plain colour, handed to the export as the source of that colour.
  test::GdiCanvas sample(1, 1);
  sample.Clear(kPlain);
  for (int blueHigh : {0, 1}) {
    BYTE* expected = nullptr;
    int expectedSize = 0;
    // The reference must be taken while the canvas still has its areas, because the round without
    // areas below clears them.
    ASSERT_TRUE(ExportRGB565(plain.Dc(), &expected, &expectedSize, kX, kY, kW, kH, 0, blueHigh));
    std::unique_ptr<BYTE[]> ownedExpected(expected);
    for (int count : {0, static_cast<int>(std::size(areas))}) {
      test::GdiCanvas& source = count ? other : plain;
      if (!count) plain.Clear(kPlain);  // no areas: every pixel is the plain colour
      BYTE* data = nullptr;
      int size = 0;
      ASSERT_TRUE(ExportRGB565AroundPlain(source.Dc(), sample.Dc(), areas, count, &data, &size, kX, kY, kW, kH, blueHigh));
      std::unique_ptr<BYTE[]> owned(data);
      ASSERT_EQ(size, expectedSize);
      if (count) {
        EXPECT_EQ(std::vector<BYTE>(data, data + size), std::vector<BYTE>(expected, expected + size)) << blueHigh;
      } else {
        const WORD value = PackRGB565(GetRValue(kPlain), GetGValue(kPlain), GetBValue(kPlain), blueHigh);
        int unlike = 0;
        for (int i = 0; i < kW * kH; ++i) unlike += data[2 * i] != static_cast<BYTE>(value) || data[2 * i + 1] != (value >> 8);
        EXPECT_EQ(unlike, 0) << blueHigh;
      }
    }
    // Puts back the areas cleared above, which the reference export of the next colour order
    // needs.
    paintAreas(plain);
  }
  BYTE* data = nullptr;
  int size = 0;
  // Refused are a count without areas, a missing sample, and a region past the surface: 1 + 42 =
  // 43 columns on a canvas of 40. ExportRGB565 accepts a region past the edge; this function does
  // not. The outputs stay null and 0.
  EXPECT_FALSE(ExportRGB565AroundPlain(plain.Dc(), sample.Dc(), nullptr, 1, &data, &size, kX, kY, kW, kH, 0));
  EXPECT_FALSE(ExportRGB565AroundPlain(plain.Dc(), nullptr, areas, 1, &data, &size, kX, kY, kW, kH, 0));
  EXPECT_FALSE(ExportRGB565AroundPlain(plain.Dc(), sample.Dc(), areas, 1, &data, &size, kX, kY, kW + 5, kH, 0));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0);
}

TEST(PixelExport, ARegionPastTheEdgeAgreesWithTheInPlaceReadInside) {
  // Inside the surface the rows are read in place; a region reaching past the right edge
  // goes through a copy. Both must give the same pixels where they overlap.
  test::GdiCanvas canvas(8, 5);
  PaintPicture(canvas);
  for (int blueHigh : {0, 1}) {
    BYTE* inside = nullptr;
    BYTE* past = nullptr;
    int insideSize = 0;
    int pastSize = 0;
    ASSERT_TRUE(ExportRGB565(canvas.Dc(), &inside, &insideSize, 2, 1, 3, 2, 0, blueHigh));
    std::unique_ptr<BYTE[]> ownedInside(inside);
    // Columns 2 to 8 of a canvas whose last column is 7.
    ASSERT_TRUE(ExportRGB565(canvas.Dc(), &past, &pastSize, 2, 1, 7, 2, 0, blueHigh));
    std::unique_ptr<BYTE[]> ownedPast(past);
    ASSERT_EQ(pastSize, 7 * 2 * 2);
    for (int row = 0; row < 2; ++row) {
      // Rows are 7 · 2 = 14 bytes apart in the wide export and 3 · 2 = 6 in the narrow one, so the
      // first 6 bytes of each wide row are the shared pixels.
      EXPECT_EQ(std::vector<BYTE>(past + row * 14, past + row * 14 + 6), std::vector<BYTE>(inside + row * 6, inside + row * 6 + 6))
          << "row " << row << " blueHigh " << blueHigh;
    }
  }
}

TEST(PixelExport, TurnedExportSwapsTheSizeOfALargeRegion) {
  test::GdiCanvas canvas(120, 50);
  BYTE* data = nullptr;
  int size = 0;
  ASSERT_TRUE(ExportRGB565(canvas.Dc(), &data, &size, 0, 0, 100, 40, 270, 0));
  std::unique_ptr<BYTE[]> owned(data);
  // A turn keeps the byte count: 40 · 100 · 2 = 8000.
  EXPECT_EQ(size, 8000);
}

TEST(PixelExport, RefusesEmptyRegionsAndMissingOutputs) {
  test::GdiCanvas canvas(4, 4);
  BYTE* data = reinterpret_cast<BYTE*>(&canvas);  // must be replaced, not freed
  int size = 5;
  EXPECT_FALSE(ExportRGB565(canvas.Dc(), &data, &size, 0, 0, 0, 3, 0, 0));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0);
  EXPECT_FALSE(ExportRGB565(canvas.Dc(), &data, &size, 0, 0, 3, -1, 0, 0));
  EXPECT_FALSE(ExportRGB565(canvas.Dc(), nullptr, &size, 0, 0, 3, 3, 0, 0));
  EXPECT_FALSE(EncodeJpeg(canvas.Dc(), &data, &size, 0, 0, 0, 3, 90, 0));
  // 50000 · 50000 · 2 is 5,000,000,000, while an int size ends at 2,147,483,647.
  EXPECT_FALSE(ExportRGB565(canvas.Dc(), &data, &size, 0, 0, 50000, 50000, 0, 0));  // bytes beyond an int
}

// Decodes an encoded picture from memory through a stream, so that the tests can look at its
// pixels.
std::unique_ptr<Gdiplus::Bitmap> DecodeBytes(const BYTE* data, int size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(size));
  // A movable block is only a handle, so it has to be locked to get an address to copy to.
  std::memcpy(GlobalLock(block), data, static_cast<std::size_t>(size));
  GlobalUnlock(block);
  IStream* stream = nullptr;
  // TRUE hands the block to the stream, which frees it on its last release; a GlobalFree here
  // would free it twice.
  CreateStreamOnHGlobal(block, TRUE, &stream);
  std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromStream(stream));
  stream->Release();
  return bitmap;
}

// JPEG is lossy, so each channel may be off by 12. A failed ASSERT_EQ leaves only this helper, and
// the calling test goes on.
void ExpectNear(const Gdiplus::Bitmap& bitmap, int x, int y, COLORREF expected) {
  Gdiplus::Color colour;
  ASSERT_EQ(bitmap.GetPixel(x, y, &colour), Gdiplus::Ok);
  EXPECT_NEAR(colour.GetR(), GetRValue(expected), 12) << x << "," << y;
  EXPECT_NEAR(colour.GetG(), GetGValue(expected), 12) << x << "," << y;
  EXPECT_NEAR(colour.GetB(), GetBValue(expected), 12) << x << "," << y;
}

// Four flat quarters, red, green, blue and yellow, in a 64 × 32 region at (5, 3).
void PaintQuarters(test::GdiCanvas& canvas) {
  canvas.Clear(RGB(0, 0, 0));
  const COLORREF colours[4] = {RGB(220, 30, 30), RGB(30, 200, 40), RGB(30, 40, 210), RGB(230, 220, 40)};
  for (int i = 0; i < 4; ++i) {
    HBRUSH brush = CreateSolidBrush(colours[i]);
    // For i = 3 this is (37, 19) to (69, 35). FillRect leaves out the right and bottom edges, so
    // the quarters touch without overlapping.
    RECT quarter{5 + (i % 2) * 32, 3 + (i / 2) * 16, 5 + (i % 2) * 32 + 32, 3 + (i / 2) * 16 + 16};
    FillRect(canvas.Dc(), &quarter, brush);
    DeleteObject(brush);
  }
}

TEST(PixelExport, JpegDecodesBackToTheRegionAndQualityChangesTheSize) {
  test::GdiCanvas canvas(80, 40);
  PaintQuarters(canvas);
  BYTE* data = nullptr;
  int size = 0;
  ASSERT_TRUE(EncodeJpeg(canvas.Dc(), &data, &size, 5, 3, 64, 32, 90, 0));
  std::unique_ptr<BYTE[]> fine(data);
  ASSERT_GT(size, 2);
  // A JPEG stream starts with the marker FF D8.
  EXPECT_EQ(data[0], 0xFF);
  EXPECT_EQ(data[1], 0xD8);
  std::unique_ptr<Gdiplus::Bitmap> decoded = DecodeBytes(data, size);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->GetWidth(), 64u);
  ASSERT_EQ(decoded->GetHeight(), 32u);
  // The samples keep at least 8 pixels from the borders between quarters, where lossy encoding may
  // mix the colours.
  ExpectNear(*decoded, 8, 8, RGB(220, 30, 30));
  ExpectNear(*decoded, 56, 8, RGB(30, 200, 40));
  ExpectNear(*decoded, 8, 24, RGB(30, 40, 210));
  ExpectNear(*decoded, 56, 24, RGB(230, 220, 40));

  BYTE* coarseData = nullptr;
  int coarseSize = 0;
  // Same region and turn, with quality 10 in place of 90.
  ASSERT_TRUE(EncodeJpeg(canvas.Dc(), &coarseData, &coarseSize, 5, 3, 64, 32, 10, 0));
  std::unique_ptr<BYTE[]> coarse(coarseData);
  EXPECT_LT(coarseSize, size);
}

TEST(PixelExport, JpegIsTurnedLikeTheExport) {
  test::GdiCanvas canvas(80, 40);
  PaintQuarters(canvas);
  BYTE* data = nullptr;
  int size = 0;
  ASSERT_TRUE(EncodeJpeg(canvas.Dc(), &data, &size, 5, 3, 64, 32, 95, 90));
  std::unique_ptr<BYTE[]> owned(data);
  std::unique_ptr<Gdiplus::Bitmap> decoded = DecodeBytes(data, size);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->GetWidth(), 32u);
  ASSERT_EQ(decoded->GetHeight(), 64u);
  // Turned clockwise: the bottom-left quarter (blue) comes to the top left.
  ExpectNear(*decoded, 8, 8, RGB(30, 40, 210));
  // Red goes from the top left to the top right, and green from the top right to the bottom right.
  ExpectNear(*decoded, 24, 8, RGB(220, 30, 30));
  ExpectNear(*decoded, 24, 56, RGB(30, 200, 40));
}

// A turned JPEG is the same file as the unturned JPEG of a canvas painted turned: the turn
// moves pixels only, before the encoding.
TEST(PixelExport, TurnedJpegIsTheJpegOfThePictureTurned) {
  constexpr int kW = 37, kH = 21, kX = 2, kY = 3;
  // Colour as a function of the position in the region, so that the turned canvas can be painted
  // directly, without using the export under test.
  auto colour = [](int column, int row) { return RGB(column * 7, row * 11, (column + row) * 5); };
  test::GdiCanvas canvas(kW + 4, kH + 5);
  canvas.Clear(RGB(90, 90, 90));
  for (int row = 0; row < kH; ++row)
    for (int column = 0; column < kW; ++column) SetPixel(canvas.Dc(), kX + column, kY + row, colour(column, row));
  for (int rotation : {90, 180, 270}) {
    const int outWidth = rotation == 180 ? kW : kH;
    const int outHeight = rotation == 180 ? kH : kW;
    test::GdiCanvas turned(outWidth, outHeight);
    for (int j = 0; j < outHeight; ++j) {
      for (int i = 0; i < outWidth; ++i) {
        // Picks the source pixel for (i, j): with 90, (0, 0) gets the colour of (0, 20), the
        // bottom left.
        const COLORREF c = rotation == 90    ? colour(j, kH - 1 - i)
                           : rotation == 270 ? colour(kW - 1 - j, i)
                                             : colour(kW - 1 - i, kH - 1 - j);
        SetPixel(turned.Dc(), i, j, c);
      }
    }
    BYTE* data = nullptr;
    int size = 0;
    ASSERT_TRUE(EncodeJpeg(canvas.Dc(), &data, &size, kX, kY, kW, kH, 90, rotation));
    std::unique_ptr<BYTE[]> owned(data);
    BYTE* expected = nullptr;
    int expectedSize = 0;
    ASSERT_TRUE(EncodeJpeg(turned.Dc(), &expected, &expectedSize, 0, 0, outWidth, outHeight, 90, 0));
    std::unique_ptr<BYTE[]> ownedExpected(expected);
    // Equal bytes can be asked for, although JPEG is lossy, because both calls encode the same
    // pixels at the same quality.
    EXPECT_EQ(std::vector<BYTE>(data, data + size), std::vector<BYTE>(expected, expected + expectedSize))
        << "rotation " << rotation;
  }
}

TEST(PixelExport, DrawsPixelsAndLeavesOutTheKeyColour) {
  test::GdiCanvas canvas(5, 4);
  const WORD pixels[6] = {0xF800, 0xF81F, 0x07E0, 0x001F, 0x8410, 0xF81F};
  // The 6 counts pixels, not bytes; with no key colour all of them are drawn, 3 × 2 from (1, 1).
  ASSERT_TRUE(DrawPixels565(canvas.Dc(), pixels, 6, 1, 1, 3, 2, nullptr));
  EXPECT_EQ(GetPixel(canvas.Dc(), 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(canvas.Dc(), 2, 1), RGB(255, 0, 255));
  // 0x8410 holds red 16, green 32 and blue 16. Widened, 16 << 3 | 16 >> 2 = 132 and 32 << 2 | 32
  // >> 4 = 130.
  EXPECT_EQ(GetPixel(canvas.Dc(), 2, 2), RGB(132, 130, 132));  // 5 and 6 bits widened by their top bits
  EXPECT_EQ(GetPixel(canvas.Dc(), 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(canvas.Dc(), 4, 3), RGB(255, 255, 255));

  canvas.Clear(RGB(255, 255, 255));
  const COLORREF key = RGB(255, 0, 255);
  ASSERT_TRUE(DrawPixels565(canvas.Dc(), pixels, 6, 1, 1, 3, 2, &key));
  // The two pixels of 0xF81F, at (2, 1) and (3, 2), stay white. The question marks are green, blue
  // and the grey, which have no letter of their own here.
  EXPECT_EQ(canvas.Picture(), (std::vector<std::string>{".....", ".r.?.", ".??..", "....."}));
  EXPECT_EQ(GetPixel(canvas.Dc(), 3, 1), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(canvas.Dc(), 1, 2), RGB(0, 0, 255));

  // A key one step off the drawn colour keys nothing out.
  canvas.Clear(RGB(255, 255, 255));
  // Packed to 5-6-5 this key would also be 0xF81F, since 254 >> 3 = 31. The comparison therefore
  // has to use the widened colour, not the packed word.
  const COLORREF near = RGB(255, 0, 254);
  ASSERT_TRUE(DrawPixels565(canvas.Dc(), pixels, 6, 1, 1, 3, 2, &near));
  EXPECT_EQ(GetPixel(canvas.Dc(), 2, 1), RGB(255, 0, 255));
}

TEST(PixelExport, DrawRefusesABufferShorterThanThePicture) {
  test::GdiCanvas canvas(5, 4);
  const WORD pixels[5] = {0, 0, 0, 0, 0};
  EXPECT_FALSE(DrawPixels565(canvas.Dc(), pixels, 5, 1, 1, 3, 2, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // All 5 · 4 = 20 pixels are still white: a refused draw must not paint even the pixels it was
  // given.
  EXPECT_EQ(canvas.Count(RGB(255, 255, 255)), 20);
}

TEST(PixelCapture, CapturesFrameAfterFrameAsTheExportDoes) {
  test::GdiCanvas canvas(8, 5);
  PaintPicture(canvas);
  CPixelCapture capture;
  // Size, turn and colour order are fixed here for all frames; the origin and the buffer size in
  // bytes come with each capture.
  ASSERT_TRUE(capture.BeginPixelCapture(3, 2, 0, 1));
  WORD frame[6] = {};
  ASSERT_TRUE(capture.CapturePixels565(canvas.Dc(), frame, sizeof(frame), 2, 1));
  const std::vector<BYTE> bytes(reinterpret_cast<BYTE*>(frame), reinterpret_cast<BYTE*>(frame) + sizeof(frame));
  EXPECT_EQ(bytes, BytesOf({A, B, C, D, E, F}, 1));

  canvas.Clear(RGB(255, 0, 0));
  // No new Begin is needed, and the second frame must show the canvas as it is now. Red with blue
  // high is 0x001F.
  ASSERT_TRUE(capture.CapturePixels565(canvas.Dc(), frame, sizeof(frame), 2, 1));
  for (WORD value : frame) EXPECT_EQ(value, 0x001F);
  capture.EndPixelCapture();
  EXPECT_FALSE(capture.IsOpen());
}

TEST(PixelCapture, RefusesAShortBufferAndCapturesOutsideTheState) {
  test::GdiCanvas canvas(8, 5);
  CPixelCapture capture;
  // The fill pattern reveals any write by a refused capture, and the seventh word any write past
  // the 12 bytes of the picture.
  WORD buffer[7] = {0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA};
  // No BeginPixelCapture has run yet, which is reported as a different error from a short buffer.
  EXPECT_FALSE(capture.CapturePixels565(canvas.Dc(), buffer, sizeof(buffer), 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FUNCTION);

  ASSERT_TRUE(capture.BeginPixelCapture(3, 2, 0, 0));
  EXPECT_FALSE(capture.CapturePixels565(canvas.Dc(), buffer, 11, 0, 0));  // one byte short of 3 × 2 × 2
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_FALSE(capture.CapturePixels565(canvas.Dc(), nullptr, 12, 0, 0));
  for (WORD value : buffer) EXPECT_EQ(value, 0xAAAA);
  EXPECT_TRUE(capture.CapturePixels565(canvas.Dc(), buffer, 12, 0, 0));
  EXPECT_EQ(buffer[6], 0xAAAA);  // a larger buffer keeps what lies past the picture
}

TEST(PixelCapture, ATurnedCaptureSwapsTheRegionOnly) {
  CPixelCapture capture;
  ASSERT_TRUE(capture.BeginPixelCapture(3, 2, 90, 0));
  EXPECT_EQ(capture.RegionWidth(), 2);
  EXPECT_EQ(capture.RegionHeight(), 3);
  ASSERT_TRUE(capture.BeginPixelCapture(3, 2, 180, 0));  // a second Begin replaces the first
  EXPECT_EQ(capture.RegionWidth(), 3);
  EXPECT_EQ(capture.RegionHeight(), 2);
  // A refused Begin also closes the capture that was open before it.
  EXPECT_FALSE(capture.BeginPixelCapture(0, 2, 0, 0));
  EXPECT_FALSE(capture.IsOpen());
}

}  // namespace
