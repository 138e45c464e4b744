/*
 * Checks the GDI blit functions on canvases of a few pixels, whose content is compared as rows of
 * letters: # for black, r red, g grey, a dot for white and ? for the mixed colours. Several tests
 * paint the same four-colour source with PaintChecks, copy it onto a destination of known colour
 * and look at which pixels changed.
 */
#include <gtest/gtest.h>

#include "GdiTestCanvas.h"

namespace {

using Picture = std::vector<std::string>;

// A 2 × 2 source: black, red / grey, white.
void PaintChecks(test::GdiCanvas& source) {
  SetPixel(source.Dc(), 0, 0, RGB(0, 0, 0));
  SetPixel(source.Dc(), 1, 0, RGB(255, 0, 0));
  SetPixel(source.Dc(), 0, 1, RGB(128, 128, 128));
  SetPixel(source.Dc(), 1, 1, RGB(255, 255, 255));
}

TEST(GdiBlit, BitBltPlacesAndClipsToBothSurfaces) {
  test::GdiCanvas source(2, 2);
  PaintChecks(source);
  test::GdiCanvas dest(4, 3);
  dest.Clear(RGB(128, 128, 128));
  // The block lands on columns 1 and 2 of rows 1 and 2; the grey around it must stay.
  EXPECT_TRUE(BitBlt(dest.Dc(), 1, 1, 2, 2, source.Dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(dest.Picture(), (Picture{"gggg", "g#rg", "gg.g"}));
  dest.Clear(RGB(255, 255, 255));
  // Off the destination's left edge, and reading past the source's right edge.
  EXPECT_TRUE(BitBlt(dest.Dc(), -1, 0, 4, 2, source.Dc(), 0, 0, SRCCOPY));
  // Destination column 0 takes source column 1, red over white. Columns 1 and 2 would read source
  // columns 2 and 3, which do not exist, so they keep their white.
  EXPECT_EQ(dest.Picture(), (Picture{"r...", "....", "...."}));
  dest.Clear(RGB(255, 0, 0));
  EXPECT_TRUE(BitBlt(dest.Dc(), 2, 0, 5, 5, source.Dc(), 1, 0, SRCCOPY));
  // Of the 5 by 5 asked for, only source column 1 exists. It falls on column 2, where its red top
  // vanishes in the red background and its white bottom shows.
  EXPECT_EQ(dest.Picture(), (Picture{"rrrr", "rr.r", "rrrr"}));
  EXPECT_FALSE(BitBlt(dest.Dc(), 0, 0, 1, 1, reinterpret_cast<HDC>(0x99), 0, 0, SRCCOPY));
}

TEST(GdiBlit, RasterOperations) {
  test::GdiCanvas source(2, 2);
  PaintChecks(source);
  // The operations work bitwise on each channel. SRCINVERT over white turns black to white, red to
  // (0, 255, 255), grey 128 to 127 and white to black, hence two question marks.
  struct Case {
    DWORD rop;
    COLORREF destColour;
    Picture expected;
  } cases[] = {
      {SRCAND, RGB(255, 255, 255), {"#r", "g."}},
      {SRCAND, RGB(255, 0, 0), {"#r", "?r"}},  // grey AND red is (128, 0, 0)
      {SRCPAINT, RGB(0, 0, 0), {"#r", "g."}},
      {SRCINVERT, RGB(255, 255, 255), {".?", "?#"}},
      {WHITENESS, RGB(0, 0, 0), {"..", ".."}},
      {BLACKNESS, RGB(255, 255, 255), {"##", "##"}},
      {DSTINVERT, RGB(0, 0, 0), {"..", ".."}},
  };
  for (const Case& c : cases) {
    test::GdiCanvas dest(2, 2);
    dest.Clear(c.destColour);
    EXPECT_TRUE(BitBlt(dest.Dc(), 0, 0, 2, 2, source.Dc(), 0, 0, c.rop));
    EXPECT_EQ(dest.Picture(), c.expected) << std::hex << c.rop;
  }
  test::GdiCanvas dest(2, 2);
  dest.Clear(RGB(255, 255, 255));
  // ANDing with white changes nothing, so grey must come back exactly as 128, which the picture's
  // letter alone would not prove.
  BitBlt(dest.Dc(), 0, 0, 2, 2, source.Dc(), 0, 0, SRCAND);
  EXPECT_EQ(GetPixel(dest.Dc(), 0, 1), RGB(128, 128, 128));
  EXPECT_TRUE(BitBlt(dest.Dc(), 0, 0, 2, 2, nullptr, 0, 0, WHITENESS));  // needs no source
  EXPECT_TRUE(PatBlt(dest.Dc(), 0, 0, 1, 1, BLACKNESS));
  EXPECT_EQ(GetPixel(dest.Dc(), 0, 0), RGB(0, 0, 0));
}

TEST(GdiBlit, OverlappingBlitWithinOneSurfaceReadsBeforeWriting) {
  test::GdiCanvas canvas(4, 1);
  SetPixel(canvas.Dc(), 0, 0, RGB(0, 0, 0));
  SetPixel(canvas.Dc(), 1, 0, RGB(255, 0, 0));
  // Columns 0 to 2 move one to the right over themselves. Copied in place from left to right, the
  // first black pixel would spread over the whole row.
  BitBlt(canvas.Dc(), 1, 0, 3, 1, canvas.Dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(canvas.Picture(), (Picture{"##r."}));
}

TEST(GdiBlit, TransparentBltLeavesTheKeyColourOut) {
  test::GdiCanvas source(2, 2);
  PaintChecks(source);
  test::GdiCanvas dest(4, 4);
  dest.Clear(RGB(128, 128, 128));
  // Each source pixel becomes a 2 by 2 block; the red one is the key colour, so the grey beneath
  // its block stays.
  EXPECT_TRUE(TransparentBlt(dest.Dc(), 0, 0, 4, 4, source.Dc(), 0, 0, 2, 2, RGB(255, 0, 0)));
  EXPECT_EQ(dest.Picture(), (Picture{"##gg", "##gg", "gg..", "gg.."}));
  // A negative width is refused here, whereas StretchBlt takes it as a mirror.
  EXPECT_FALSE(TransparentBlt(dest.Dc(), 0, 0, -1, 4, source.Dc(), 0, 0, 2, 2, 0));
}

TEST(GdiBlit, StretchNearestMirrorAndHalftone) {
  test::GdiCanvas source(2, 2);
  PaintChecks(source);
  test::GdiCanvas dest(4, 2);
  SetStretchBltMode(dest.Dc(), COLORONCOLOR);
  EXPECT_TRUE(StretchBlt(dest.Dc(), 0, 0, 4, 2, source.Dc(), 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(dest.Picture(), (Picture{"##rr", "gg.."}));
  // From x = 4 with width -4 the copy covers the same columns 0 to 3, filled from the right.
  EXPECT_TRUE(StretchBlt(dest.Dc(), 4, 0, -4, 2, source.Dc(), 0, 0, 2, 2, SRCCOPY));  // mirrored
  EXPECT_EQ(dest.Picture(), (Picture{"rr##", "..gg"}));

  test::GdiCanvas wide(4, 1);
  for (int x = 0; x < 4; ++x) SetPixel(wide.Dc(), x, 0, x % 2 ? RGB(255, 255, 255) : RGB(0, 0, 0));
  test::GdiCanvas shrunk(2, 1);
  // The return value is the mode before the call, which shows that a new DC starts with
  // BLACKONWHITE.
  EXPECT_EQ(SetStretchBltMode(shrunk.Dc(), COLORONCOLOR), BLACKONWHITE);
  // Destination pixel 0 has its centre at 0.5, which is 1.0 in the source at two to one, so column
  // 1 (white) is taken; pixel 1 takes column 3 likewise.
  StretchBlt(shrunk.Dc(), 0, 0, 2, 1, wide.Dc(), 0, 0, 4, 1, SRCCOPY);
  EXPECT_EQ(shrunk.Picture(), (Picture{".."}));  // centre sampling picks the second of each pair
  SetStretchBltMode(shrunk.Dc(), HALFTONE);
  StretchBlt(shrunk.Dc(), 0, 0, 2, 1, wide.Dc(), 0, 0, 4, 1, SRCCOPY);
  // The mean of 0 and 255 is 127.5, rounded up to 128.
  EXPECT_EQ(GetPixel(shrunk.Dc(), 0, 0), RGB(128, 128, 128));  // the average of black and white
  SetStretchBltMode(shrunk.Dc(), BLACKONWHITE);
  StretchBlt(shrunk.Dc(), 0, 0, 2, 1, wide.Dc(), 0, 0, 4, 1, SRCCOPY);
  EXPECT_EQ(shrunk.Picture(), (Picture{"##"}));  // dropped pixels ANDed: black survives
}

TEST(GdiBlit, MonochromeSourcesTakeTheDestinationColours) {
  // The highest bit is the leftmost pixel, and CreateBitmap wants each row padded to two bytes.
  const BYTE bits[] = {0x80, 0x00};  // white, black
  HBITMAP mono = CreateBitmap(2, 1, 1, 1, bits);
  HDC monoDc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(monoDc, mono);
  test::GdiCanvas dest(2, 1);
  SetTextColor(dest.Dc(), RGB(255, 0, 0));
  SetBkColor(dest.Dc(), RGB(128, 128, 128));
  // Set bits take the destination's background colour, grey, and clear bits its text colour, red.
  BitBlt(dest.Dc(), 0, 0, 2, 1, monoDc, 0, 0, SRCCOPY);
  EXPECT_EQ(dest.Picture(), (Picture{"gr"}));

  // Colour to monochrome: the source's background colour becomes white.
  SetBkColor(dest.Dc(), RGB(255, 0, 0));
  // The row now holds grey and red. Red equals the background colour and gives 1, grey gives 0, so
  // the bits 01 at the top of the byte make 0x40.
  BitBlt(monoDc, 0, 0, 2, 1, dest.Dc(), 0, 0, SRCCOPY);
  BYTE back[2] = {};
  GetBitmapBits(mono, 2, back);
  EXPECT_EQ(back[0], 0x40);
  // A bitmap cannot be deleted while selected into a DC, so the old one goes back first.
  SelectObject(monoDc, old);
  DeleteDC(monoDc);
  DeleteObject(mono);
}

}  // namespace
