/*
 * Renders text into packed one-bit glyph cells and checks the bytes, then checks how the size of a
 * cell is measured from a text. A run stores its glyphs one after another, each as rows from the
 * top, with the leftmost pixel in the highest bit of a byte. The helpers unpack such a run into
 * text rows and reduce those to inked columns, so most tests can state where ink lies without
 * fixing exact shapes. Every rendering goes through a set of drawing objects that belongs to one
 * thread, which the threading test depends on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/gui/GlyphRender.h"
#include "foundation/gui/MonoBits.h"
#include "platform/GdiTestCanvas.h"
#include "platform/gdi/Gdiplus.h"

namespace {

using namespace COM_GUI_EX;

// A render thread's set-up: its own surface, font and brush.
struct GlyphSurface {
  test::GdiCanvas canvas{64, 40};
  // The exact cells expected below hold for this face at 16 pixels, so changing either one
  // invalidates them.
  Gdiplus::Font font{u"DejaVu Sans", 16, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel};
  Gdiplus::SolidBrush brush{Gdiplus::Color(255, 0, 0, 0)};

  std::vector<BYTE> Render(const char* text, int cellWidth, int cellHeight, bool halfDot) {
    BYTE* data = nullptr;
    int size = 0;
    // A refused rendering comes back as an empty vector, so callers that assert the size first
    // also catch a failure.
    if (!RenderGlyphs(canvas.Dc(), font, brush, text, cellWidth, cellHeight, &data, &size, halfDot)) return {};
    std::vector<BYTE> bytes(data, data + size);
    // The renderer hands over an array the caller must release, so the bytes are copied out before
    // it is freed.
    delete[] data;
    return bytes;
  }
};

// A glyph as text rows, '#' inked, for readable expectations.
std::vector<std::string> Rows(const std::vector<BYTE>& run, int index, int cellWidth, int cellHeight) {
  const int rowBytes = MonoRowBytes(cellWidth);
  std::vector<std::string> rows;
  for (int y = 0; y < cellHeight; ++y) {
    std::string row;
    for (int x = 0; x < cellWidth; ++x) {
      // Whole glyphs are skipped first, then rows, then bytes. For glyph 1, row 9, column 3 in
      // cells 16 high with 2 bytes a row, the byte is (16 + 9) * 2 + 0 = 50 and the mask is 0x80
      // >> 3 = 0x10.
      const BYTE byte = run[static_cast<std::size_t>((index * cellHeight + y) * rowBytes + x / 8)];
      row += (byte & (0x80 >> (x % 8))) ? '#' : '.';
    }
    rows.push_back(row);
  }
  return rows;
}

// Inked columns of a glyph, for where its ink lies.
std::vector<bool> InkedColumns(const std::vector<std::string>& rows) {
  // Without rows there is no first row to take the width from, so the result has no columns
  // either.
  std::vector<bool> columns(rows.empty() ? 0 : rows[0].size(), false);
  for (const std::string& row : rows)
    for (std::size_t x = 0; x < row.size(); ++x) columns[x] = columns[x] || row[x] == '#';
  return columns;
}

TEST(GlyphRender, PinnedFontGivesTheseCells) {
  GlyphSurface surface;
  const std::vector<BYTE> run = surface.Render("1-", 10, 16, false);
  // Two glyphs of 16 rows, each row 10 pixels wide and so padded to 2 bytes.
  ASSERT_EQ(run.size(), 2u * 16 * 2);
  EXPECT_EQ(Rows(run, 0, 10, 16), (std::vector<std::string>{
                                      "..........", "..........", "..........", ".######...",
                                      ".######...", ".#..###...", "....###...", "....###...",
                                      "....###...", "....###...", "....###...", "....###...",
                                      "....###...", ".########.", ".########.", "..........",
                                  }));
  EXPECT_EQ(Rows(run, 1, 10, 16), (std::vector<std::string>{
                                      "..........", "..........", "..........", "..........",
                                      "..........", "..........", "..........", "..........",
                                      "..........", "..#####...", "..#####...", "..#####...",
                                      "..........", "..........", "..........", "..........",
                                  }));
  // The same bytes as the rows say: the first row of ink is 0x7E 0x00.
  EXPECT_EQ(run[3 * 2], 0x7E);
  // Row 3 reads .######. in its first byte, which is 01111110, and its last two columns fall into
  // this second byte.
  EXPECT_EQ(run[3 * 2 + 1], 0x00);
}

TEST(GlyphRender, RunHoldsOneFullCellPerCharacterWithUnusedBitsClear) {
  GlyphSurface surface;
  const std::vector<BYTE> run = surface.Render("W@#", 12, 16, false);
  ASSERT_EQ(run.size(), 96u);
  // Twelve pixels use one byte and the upper half of the next, so the low four bits are padding.
  // The 48 rows are 3 glyphs of 16.
  for (std::size_t row = 0; row < 48; ++row) EXPECT_EQ(run[row * 2 + 1] & 0x0F, 0) << "row " << row;
  for (int glyph = 0; glyph < 3; ++glyph) {
    const std::vector<bool> columns = InkedColumns(Rows(run, glyph, 12, 16));
    EXPECT_NE(std::count(columns.begin(), columns.end(), true), 0) << "glyph " << glyph;
  }
  EXPECT_TRUE(surface.Render("", 12, 16, false).empty());
}

TEST(GlyphRender, HalfDotPutsTheDotInTheLeftHalfOfAFullCell) {
  GlyphSurface surface;
  const std::vector<BYTE> halved = surface.Render("..", 12, 16, true);
  ASSERT_EQ(halved.size(), 2u * 16 * 2);
  // The second dot is examined because its position also proves that the run advances by a full
  // cell and not by the halved width.
  const std::vector<bool> left = InkedColumns(Rows(halved, 1, 12, 16));
  // Without any ink the check on the right half would pass while proving nothing.
  ASSERT_NE(std::count(left.begin(), left.end(), true), 0);
  EXPECT_EQ(std::count(left.begin() + 6, left.end(), true), 0);

  const std::vector<bool> centred = InkedColumns(Rows(surface.Render(".", 12, 16, false), 0, 12, 16));
  // The same character without the flag reaches past column 5, so the flag is what keeps the dot
  // on the left above.
  EXPECT_NE(std::count(centred.begin() + 6, centred.end(), true), 0);
}

TEST(GlyphRender, WideGlyphIsSqueezedAcrossTheCellNotClipped) {
  GlyphSurface surface;
  // 'W' is about 16 pixels wide at this size; its cell here is 5.
  const std::vector<bool> columns = InkedColumns(Rows(surface.Render("W", 5, 16, false), 0, 5, 16));
  // Comparing with five set columns checks both that ink reaches each edge of the cell and that no
  // column between is blank.
  EXPECT_EQ(columns, std::vector<bool>(5, true));
  // A squeezed half-width dot still inks its half cell and nothing past it but the thickening.
  const std::vector<bool> dot = InkedColumns(Rows(surface.Render(".", 4, 16, true), 0, 4, 16));
  // Half of the 4 pixel cell is columns 0 and 1. Column 2 is left unchecked because the thickening
  // may spill into it.
  EXPECT_TRUE(dot[0] && dot[1]);
  EXPECT_FALSE(dot[3]);
}

TEST(GlyphRender, ThreadsRenderingTheSameGlyphsGetTheSameBytes) {
  const char* text = "0123456789.-%ABCWxyz";
  GlyphSurface own;
  // Finished before the threads start and only read afterwards, so they can share it without a
  // lock.
  const std::vector<BYTE> expected = own.Render(text, 11, 17, true);
  ASSERT_EQ(expected.size(), 20u * 17 * 2);
  std::vector<BYTE> results[2];
  auto render = [&](std::vector<BYTE>* out) {
    // Built inside the thread, so the two threads share no canvas, font or brush.
    GlyphSurface surface;
    for (int round = 0; round < 5; ++round) {
      *out = surface.Render(text, 11, 17, true);
      // Stopping at the first difference keeps the deviating bytes in the result, where the
      // comparisons after the joins report them.
      if (*out != expected) return;
    }
  };
  // Each thread writes its own vector, and the results are read only after both joins.
  std::thread first(render, &results[0]);
  std::thread second(render, &results[1]);
  first.join();
  second.join();
  EXPECT_EQ(results[0], expected);
  EXPECT_EQ(results[1], expected);
}

TEST(GlyphRender, RefusesCellsWithoutPixels) {
  GlyphSurface surface;
  BYTE* data = nullptr;
  // Starts at a value other than zero so that the check below proves the refused call reset it.
  int size = 7;
  EXPECT_FALSE(RenderGlyphs(surface.canvas.Dc(), surface.font, surface.brush, "a", 0, 16, &data, &size, false));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0);
  // The cell size is valid here, so the null text alone causes the refusal.
  EXPECT_FALSE(RenderGlyphs(surface.canvas.Dc(), surface.font, surface.brush, nullptr, 8, 16, &data, &size, false));
}

TEST(GlyphCell, WidestAndTallestCharacterOrTheAverage) {
  GlyphSurface surface;
  HDC dc = surface.canvas.Dc();
  int narrowWidth = 0, narrowHeight = 0, wideWidth = 0, wideHeight = 0;
  ASSERT_TRUE(MeasureText(dc, surface.font, "i", &narrowWidth, &narrowHeight, false));
  ASSERT_TRUE(MeasureText(dc, surface.font, "W", &wideWidth, &wideHeight, false));
  // The comparisons below tell the widest from the average only if the two characters really
  // differ in width.
  ASSERT_LT(narrowWidth, wideWidth);
  ASSERT_GT(wideHeight, 0);
  int width = 0, height = 0;
  ASSERT_TRUE(MeasureText(dc, surface.font, "iW", &width, &height, false));
  EXPECT_EQ(width, wideWidth);
  EXPECT_EQ(height, std::max(narrowHeight, wideHeight));
  ASSERT_TRUE(MeasureText(dc, surface.font, "iiW", &width, &height, true));
  // The flag switches the width to the average, in which a repeated character counts each time,
  // while the height stays that of the tallest.
  EXPECT_EQ(width, AverageCellWidth(wideWidth, 2 * narrowWidth + wideWidth, 3, height));

  // Marker values show that measuring an empty text succeeds but leaves both outputs as they were.
  width = 123;
  height = 456;
  EXPECT_TRUE(MeasureText(dc, surface.font, "", &width, &height, true));
  EXPECT_EQ(width, 123);
  EXPECT_EQ(height, 456);
}

TEST(GlyphCell, AverageWidthIsRaisedToHalfTheHeightPlusOne) {
  // In the first case 24 / 3 is 8, below 20 / 2, so the result is 20 / 2 + 1 = 11, which may
  // exceed the widest character. A count of zero has to give the widest width without dividing.
  struct Case {
    int widest, sum, count, height, expected;
  } cases[] = {
      {10, 24, 3, 20, 11},  // widths 10, 10, 4: average 8 is below 20 / 2
      {10, 24, 3, 16, 8},   // 8 is not below 16 / 2
      {10, 30, 3, 40, 10},  // the average equals the widest: kept, however narrow
      {9, 9, 0, 20, 9},     // no characters
  };
  for (const Case& c : cases)
    EXPECT_EQ(AverageCellWidth(c.widest, c.sum, c.count, c.height), c.expected) << c.widest << " " << c.sum;
}

}  // namespace
