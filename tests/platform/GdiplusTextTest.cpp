/*
 * Checks that text measured and drawn through Gdiplus agrees with GDI and lands where its format
 * says. GdiExtent supplies the GDI side of the measuring test by sizing a string with a font of
 * the same face and pixel height. Ink supplies the drawing side: it scans a white bitmap for the
 * box that the glyphs reached, which is compared with the layout or the measured rectangle. The
 * last test goes from a Gdiplus font to a GDI font and compares their heights.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GdiTestCanvas.h"
#include "GdiplusTestSupport.h"
#include "platform/gdi/GdiText.h"
#include "platform/win/CodePage.h"

namespace {

using namespace Gdiplus;

SIZE GdiExtent(const char* face, int pixels, const std::u16string& text) {
  HDC screen = GetDC(nullptr);
  // A negative height asks for the character height rather than the cell height, matching a
  // Gdiplus font of that many pixels.
  HFONT font = CreateFontA(-pixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
  HGDIOBJ previous = SelectObject(screen, font);
  SIZE size{};
  GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
  // The font must be out of the DC before it is deleted.
  SelectObject(screen, previous);
  DeleteObject(font);
  ReleaseDC(nullptr, screen);
  return size;
}

TEST(GdiplusText, TypographicMeasureAgreesWithGdiExtentsAndDefaultAddsItsPadding) {
  Bitmap bitmap(10, 10, PixelFormat32bppARGB);
  Graphics g(&bitmap);
  const std::u16string texts[] = {u"Hello, panel", u"温度 25°C", u"W"};
  for (const std::u16string& text : texts) {
    Font font(u"Arial", 12, FontStyleRegular, UnitPixel);
    RectF typographic, padded;
    // A length of -1 means the string ends at its null character.
    ASSERT_EQ(g.MeasureString(text.c_str(), -1, &font, PointF(0, 0), StringFormat::GenericTypographic(), &typographic), Ok);
    ASSERT_EQ(g.MeasureString(text.c_str(), -1, &font, PointF(0, 0), StringFormat::GenericDefault(), &padded), Ok);
    SIZE gdi = GdiExtent("Arial", 12, text);
    EXPECT_FLOAT_EQ(typographic.Width, static_cast<REAL>(gdi.cx)) << platform::WideToUtf8(text);
    EXPECT_FLOAT_EQ(typographic.Height, static_cast<REAL>(gdi.cy));
    EXPECT_FLOAT_EQ(padded.Width, typographic.Width + 4.0f);  // one sixth of 12 px on each side
    EXPECT_FLOAT_EQ(padded.X, 0.0f);  // the text itself starts 2 px in
    EXPECT_FLOAT_EQ(font.GetHeight(&g), static_cast<REAL>(gdi.cy));
  }
}

TEST(GdiplusText, TrailingSpacesWrappingAndLineLimit) {
  Bitmap bitmap(10, 10, PixelFormat32bppARGB);
  Graphics g(&bitmap);
  Font font(u"Tahoma", 9, FontStyleRegular, UnitPoint);  // 12 pixels at 96 DPI
  StringFormat format(StringFormat::GenericTypographic());
  RectF plain, spaced;
  g.MeasureString(u"ab", -1, &font, PointF(0, 0), &format, &plain);
  g.MeasureString(u"ab   ", -1, &font, PointF(0, 0), &format, &spaced);
  // Trailing spaces are left out of the width unless the flag set next asks for them.
  EXPECT_FLOAT_EQ(spaced.Width, plain.Width);
  // Replaces the whole set of flags rather than adding to it, so each later call starts from just
  // the flags it names.
  format.SetFormatFlags(StringFormatFlagsMeasureTrailingSpaces);
  g.MeasureString(u"ab   ", -1, &font, PointF(0, 0), &format, &spaced);
  EXPECT_GT(spaced.Width, plain.Width);

  const REAL line = font.GetHeight(&g);
  RectF box;
  INT fitted = 0, lines = 0;
  const WCHAR* text = u"one two three four five six";
  format.SetFormatFlags(0);
  g.MeasureString(text, -1, &font, RectF(0, 0, 60, 1000), &format, &box, &fitted, &lines);
  EXPECT_GT(lines, 1);
  EXPECT_LE(box.Width, 60.0f);
  EXPECT_FLOAT_EQ(box.Height, line * lines);
  // The text has 27 characters including its five spaces, so the spaces at line breaks count as
  // fitted too.
  EXPECT_EQ(fitted, 27);
  format.SetFormatFlags(StringFormatFlagsNoWrap);
  g.MeasureString(text, -1, &font, RectF(0, 0, 60, 1000), &format, &box, &fitted, &lines);
  EXPECT_EQ(lines, 1);
  format.SetFormatFlags(StringFormatFlagsLineLimit);
  // Room for two and a half lines: with the line limit a line that would be cut off is left out,
  // so two remain and part of the text does not fit.
  g.MeasureString(text, -1, &font, RectF(0, 0, 60, line * 2.5f), &format, &box, &fitted, &lines);
  EXPECT_EQ(lines, 2);
  EXPECT_LT(fitted, 27);
}

// The columns and rows that text drawn in black reaches.
RECT Ink(const Bitmap& bitmap) {
  // Starts as an inverted box, so a blank bitmap returns left greater than right. The start value
  // of 1000 needs bitmaps smaller than that. Right and bottom are one past the last inked pixel,
  // and anything not pure white counts as ink, including soft glyph edges.
  RECT ink{1000, 1000, -1, -1};
  for (UINT y = 0; y < bitmap.GetHeight(); ++y)
    for (UINT x = 0; x < bitmap.GetWidth(); ++x) {
      if (test::PixelOf(bitmap, x, y) == 0xFFFFFFFF) continue;
      ink.left = std::min<LONG>(ink.left, x);
      ink.top = std::min<LONG>(ink.top, y);
      ink.right = std::max<LONG>(ink.right, x + 1);
      ink.bottom = std::max<LONG>(ink.bottom, y + 1);
    }
  return ink;
}

// A word too long for its line breaks where the line ends, as the text has it: no hyphen is
// added. Each line of a wrapped run of W ends in a W, whose right arm reaches up to the
// letters' top, where a hyphen would be a short bar at mid-height.
TEST(GdiplusText, AWordBrokenAcrossLinesGainsNoHyphen) {
  for (const char16_t* face : {u"Arial", u"\u5B8B\u4F53"}) {
    SCOPED_TRACE(platform::WideToUtf8(face));
    Bitmap bitmap(200, 200, PixelFormat32bppARGB);
    Graphics g(&bitmap);
    g.Clear(Color(255, 255, 255, 255));
    Font font(face, 16, FontStyleRegular, UnitPixel);
    const std::u16string word(30, u'W');
    RectF letter;
    g.MeasureString(u"W", -1, &font, PointF(0, 0), StringFormat::GenericTypographic(), &letter);
    const int line = static_cast<int>(font.GetHeight(&g));
    SolidBrush black(Color(255, 0, 0, 0));
    // A width of 8.5 letters holds eight, so the 30 letters break into lines of 8, 8, 8 and 6, and
    // the first three are full lines that end at a forced break.
    ASSERT_EQ(g.DrawString(word.c_str(), -1, &font, RectF(0, 0, letter.Width * 8.5f, 200), StringFormat::GenericTypographic(),
                           &black),
              Ok);
    ASSERT_GE(Ink(bitmap).bottom, 3 * line);
    const auto inked = [&](int x, int y) { return test::PixelOf(bitmap, x, y) != 0xFFFFFFFF; };
    for (int row = 0; row < 3; ++row) {
      // Both start at values that any inked pixel of the row improves on: the scan moves
      // lastColumn right and lettersTop up.
      int lastColumn = -1, lettersTop = line * 3;
      for (int y = row * line; y < (row + 1) * line; ++y)
        for (int x = 0; x < 200; ++x)
          if (inked(x, y)) {
            lastColumn = std::max(lastColumn, x);
            lettersTop = std::min(lettersTop, y);
          }
      // At least 1 and not 0, because the scan below also reads the column to the left of the last
      // one.
      ASSERT_GE(lastColumn, 1) << "line " << row;
      int endTop = (row + 1) * line;
      // Finds the highest ink in the two rightmost columns. For a W that is near the top of the
      // letters, while a hyphen would begin well below it; a quarter of the line height separates
      // the two.
      for (int y = row * line; y < (row + 1) * line; ++y)
        if (inked(lastColumn, y) || inked(lastColumn - 1, y)) endTop = std::min(endTop, y);
      EXPECT_LE(endTop - lettersTop, line / 4) << "line " << row << " ends in a mark below the letters' top";
    }
  }
}

TEST(GdiplusText, AlignmentPlacesTheTextInItsRectangle) {
  Font font(FontFamily::GenericSansSerif(), 16, FontStyleBold, UnitPixel);
  SolidBrush black{Color(Color::Black)};
  const struct {
    StringAlignment horizontal, vertical;
  } cases[] = {{StringAlignmentNear, StringAlignmentNear},
               {StringAlignmentCenter, StringAlignmentCenter},
               {StringAlignmentFar, StringAlignmentFar}};
  for (const auto& c : cases) {
    Bitmap bitmap(120, 60, PixelFormat24bppRGB);
    Graphics g(&bitmap);
    g.Clear(Color(Color::White));
    g.SetTextRenderingHint(TextRenderingHintAntiAliasGridFit);
    StringFormat format(StringFormat::GenericTypographic());
    format.SetAlignment(c.horizontal);
    format.SetLineAlignment(c.vertical);
    const RectF layout(10, 10, 100, 40);
    ASSERT_EQ(g.DrawString(u"Mid", -1, &font, layout, &format, &black), Ok);
    RectF measured;
    g.MeasureString(u"Mid", -1, &font, layout, &format, &measured);
    RECT ink = Ink(bitmap);
    // An empty drawing leaves the box inverted, and the centre computed from it would mean
    // nothing.
    ASSERT_LT(ink.left, ink.right);
    // One pixel of slack on each side allows for the soft edges of anti-aliased glyphs.
    EXPECT_GE(ink.left, measured.X - 1);
    EXPECT_LE(ink.right, measured.GetRight() + 1);
    EXPECT_GE(ink.top, measured.Y - 1);
    EXPECT_LE(ink.bottom, measured.GetBottom() + 1);
    // Indexed by the alignment value: near is 0, centre 1, far 2. The layout runs from x 10 to
    // 110, so ink 30 wide should be centred at 25, 60 or 95. The tolerance of 2 covers the blank
    // margins beside the glyphs.
    const double expectedCentre[] = {10 + (ink.right - ink.left) / 2.0, 60, 110 - (ink.right - ink.left) / 2.0};
    EXPECT_NEAR((ink.left + ink.right) / 2.0, expectedCentre[c.horizontal], 2);
  }
}

TEST(GdiplusText, FontsResolveFacesAndBuildGdiFonts) {
  // An unknown face must be reported as not found, not quietly replaced by another.
  Font missing(u"No Such Face", 10);
  EXPECT_FALSE(missing.IsAvailable());
  EXPECT_EQ(missing.GetLastStatus(), FontFamilyNotFound);
  EXPECT_TRUE(FontFamily::GenericSansSerif()->IsAvailable());
  EXPECT_TRUE(FontFamily(u"宋体").IsAvailable());
  EXPECT_TRUE(FontFamily(u"DejaVu Sans").IsAvailable());

  Bitmap bitmap(4, 4, PixelFormat32bppARGB);
  Graphics g(&bitmap);
  Font font(u"宋体", 9, FontStyleBold | FontStyleUnderline, UnitPoint);
  LOGFONTA logfont{};
  ASSERT_EQ(font.GetLogFontA(&g, &logfont), Ok);
  // 9 points at 96 DPI are 9 * 96 / 72 = 12 pixels, negative because it is the character height.
  EXPECT_EQ(logfont.lfHeight, -12);
  EXPECT_EQ(logfont.lfWeight, FW_BOLD);
  EXPECT_EQ(logfont.lfUnderline, 1);
  // LOGFONTA holds the face name in the ANSI code page, so the wide name is converted before
  // comparing.
  EXPECT_EQ(std::string(logfont.lfFaceName), platform::WideToAnsi(u"宋体"));
  // The GDI font made from it measures as the Gdiplus font does.
  HFONT gdiFont = CreateFontIndirectA(&logfont);
  HDC screen = GetDC(nullptr);
  HGDIOBJ previous = SelectObject(screen, gdiFont);
  TEXTMETRICA metrics{};
  GetTextMetricsA(screen, &metrics);
  SelectObject(screen, previous);
  DeleteObject(gdiFont);
  ReleaseDC(nullptr, screen);
  EXPECT_FLOAT_EQ(font.GetHeight(&g), static_cast<REAL>(metrics.tmHeight));
}

}  // namespace
