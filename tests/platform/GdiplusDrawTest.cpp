/*
 * Draws small shapes, brushes, images and paths into in-memory bitmaps and checks chosen pixels
 * against values worked out by hand. Canvas pairs a bitmap with a Graphics and clears it to white,
 * so a pixel that nothing painted still reads kWhite. Near takes the place of exact equality where
 * a gradient is sampled a little away from its end colours. The polygon test takes its expected
 * pixels from the GDI core's spans, and the memory DC test reads its result back through GDI's own
 * GetPixel. The tests share constants and helpers but no drawing state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "GdiTestCanvas.h"
#include "GdiplusTestSupport.h"
#include "platform/gdi/ShapeRaster.h"

namespace {

using namespace Gdiplus;

constexpr ARGB kWhite = 0xFFFFFFFF;
constexpr ARGB kRed = 0xFFFF0000;
constexpr ARGB kBlue = 0xFF0000FF;

// Compares alpha, red, green and blue separately, and a difference equal to the tolerance still
// passes: 0xFF808080 and 0xFF888888 are near at 8 but not at 7.
bool Near(ARGB a, ARGB b, int tolerance) {
  for (int shift : {24, 16, 8, 0})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

struct Canvas {
  explicit Canvas(int width, int height, PixelFormat format = PixelFormat24bppRGB) : bitmap(width, height, format), g(&bitmap) {
    g.Clear(Color(kWhite));
  }
  ARGB At(int x, int y) const { return test::PixelOf(bitmap, x, y); }
  // Must stay declared before g: members are constructed in this order and destroyed in reverse,
  // so the Graphics has a live bitmap for its whole life.
  Bitmap bitmap;
  Graphics g;
};

TEST(GdiplusDraw, AliasedShapesCoverPixelCentresAsGdiDoes) {
  Canvas canvas(16, 16);
  SolidBrush red{Color(kRed)};
  canvas.g.FillRectangle(&red, 2, 3, 5, 4);
  // The right and bottom edges are excluded: x 2 with width 5 paints columns 2 to 6, and y 3 with
  // height 4 paints rows 3 to 6.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(canvas.At(x, y) == kRed, x >= 2 && x < 7 && y >= 3 && y < 7) << x << "," << y;

  Canvas outline(16, 16);
  Pen black(Color(Color::Black), 1);
  outline.g.DrawRectangle(&black, 2, 2, 10, 5);  // one pixel wider and taller than filled
  EXPECT_EQ(outline.At(2, 2), Color::Black);
  EXPECT_EQ(outline.At(12, 7), Color::Black);
  EXPECT_EQ(outline.At(13, 7), kWhite);
  EXPECT_EQ(outline.At(5, 4), kWhite);

  // With pixel centres between whole coordinates, as GDI has them, a polygon's pixels are
  // exactly those of the GDI core's polygon rule.
  const Point triangle[] = {Point(1, 1), Point(14, 4), Point(5, 13)};
  Canvas polygon(16, 16);
  polygon.g.SetPixelOffsetMode(PixelOffsetModeHalf);
  polygon.g.FillPolygon(&red, triangle, 3);
  const POINT gdiPoints[] = {{1, 1}, {14, 4}, {5, 13}};
  // Rows of text instead of single comparisons, so that a mismatch prints both shapes.
  std::vector<std::string> expected(16, std::string(16, '.')), actual(16, std::string(16, '.'));
  // Spans are half-open in x. They index the grids without a bounds check, which holds because the
  // triangle stays within coordinates 1 to 14 of a 16-pixel grid.
  for (const platform::PixelSpan& span : platform::PolygonSpans(gdiPoints, 3, false))
    for (LONG x = span.left; x < span.right; ++x) expected[span.y][x] = '#';
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (polygon.At(x, y) == kRed) actual[y][x] = '#';
  EXPECT_EQ(actual, expected);
}

TEST(GdiplusDraw, AntiAliasedEllipseCoversInsideOnlyWithSoftEdges) {
  Canvas canvas(40, 40);
  canvas.g.SetSmoothingMode(SmoothingModeAntiAlias);
  SolidBrush blue{Color(kBlue)};
  // The circle has its centre at (20, 20) and radius 15. Pixel (20, 6) is 14 away and fully
  // covered, (6, 6) is about 19.8 away and untouched, and (20, 5) is exactly 15 away, so it gets a
  // blend.
  canvas.g.FillEllipse(&blue, 5, 5, 30, 30);
  EXPECT_EQ(canvas.At(20, 20), kBlue);
  EXPECT_EQ(canvas.At(20, 6), kBlue);
  EXPECT_EQ(canvas.At(6, 6), kWhite);    // corner of the box, outside the circle
  EXPECT_EQ(canvas.At(20, 37), kWhite);  // below it
  ARGB edge = canvas.At(20, 5);          // the top edge runs through the pixel centre
  EXPECT_NE(edge, kWhite);
  EXPECT_NE(edge, kBlue);
}

TEST(GdiplusDraw, LinearGradientEndsAtItsColoursAndDoesNotWrapInsideTheWidenedRectangle) {
  const Color start(255, 200, 0, 0), end(255, 0, 0, 200);
  Canvas canvas(60, 10);
  // The system's rectangle: one pixel wider on each side than the area filled.
  LinearGradientBrush widened(Rect(9, 0, 42, 10), start, end, LinearGradientModeHorizontal);
  canvas.g.FillRectangle(&widened, 10, 0, 40, 10);
  // The gradient spans x 9 to 51, so column 10 is 1/42 of the way along and about 5 levels off the
  // start colour. Column 49 is 40/42 along, about 10 levels short of the end, hence the wider
  // tolerance there.
  EXPECT_TRUE(Near(canvas.At(10, 5), start.GetValue(), 6));
  EXPECT_TRUE(Near(canvas.At(49, 5), end.GetValue(), 12));
  // Blue is the low byte and goes from 0 to 200, so a gradient that wrapped inside the filled area
  // would show as a drop between neighbours.
  for (int x = 11; x < 50; ++x)
    EXPECT_GE(canvas.At(x, 5) & 0xFF, canvas.At(x - 1, 5) & 0xFF) << "blue rises up to " << x;
  EXPECT_EQ(canvas.At(9, 5), kWhite);

  // The pixel on the gradient's start edge is the start colour exactly; vertical runs down.
  Canvas exact(10, 20);
  LinearGradientBrush vertical(Rect(0, 0, 10, 20), start, end, LinearGradientModeVertical);
  exact.g.FillRectangle(&vertical, 0, 0, 10, 20);
  EXPECT_EQ(exact.At(3, 0), start.GetValue());
  // Row 19 of 20 is 19/20 of the way down, which leaves each changing channel 10 levels from its
  // end value.
  EXPECT_TRUE(Near(exact.At(3, 19), end.GetValue(), 12));
}

TEST(GdiplusDraw, TextureBrushIsAnchoredAtTheOriginAndClampPaintsOnce) {
  Bitmap texture(4, 4, PixelFormat32bppARGB);
  // Red encodes the column and green the row, so each texel has its own colour and a shifted or
  // mirrored lookup cannot pass by chance.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) texture.SetPixel(x, y, Color(255, static_cast<BYTE>(x * 60), static_cast<BYTE>(y * 60), 7));
  Canvas canvas(12, 12);
  TextureBrush clamp(&texture, WrapModeClamp);
  canvas.g.FillRectangle(&clamp, 2, 2, 8, 8);
  // The texture starts at the canvas origin, not at the rectangle's corner: pixel (2, 3) shows
  // texel (2, 3), where a rectangle anchor would give (0, 1).
  EXPECT_EQ(canvas.At(2, 3), test::PixelOf(texture, 2, 3));
  EXPECT_EQ(canvas.At(3, 3), test::PixelOf(texture, 3, 3));
  EXPECT_EQ(canvas.At(5, 5), kWhite);  // beyond the image: nothing
  EXPECT_EQ(canvas.At(1, 1), kWhite);  // outside the rectangle

  Canvas tiled(12, 12);
  TextureBrush tile(&texture, WrapModeTile);
  tiled.g.FillRectangle(&tile, 0, 0, 12, 12);
  // Tiling repeats every 4 pixels: 5 mod 4 is 1 and 10 mod 4 is 2.
  EXPECT_EQ(tiled.At(5, 10), test::PixelOf(texture, 1, 2));
  TextureBrush mirrored(&texture, WrapModeTileFlipX);
  tiled.g.FillRectangle(&mirrored, 0, 0, 12, 12);
  // The second tile runs backwards in x, so column 5, one pixel into it, shows texel 3 - 1 = 2;
  // rows are not flipped.
  EXPECT_EQ(tiled.At(5, 1), test::PixelOf(texture, 2, 1));
}

TEST(GdiplusDraw, DrawImagePlacesAndScalesTheSource) {
  Bitmap source(2, 2, PixelFormat32bppARGB);
  const ARGB colours[2][2] = {{0xFF102030, 0xFF405060}, {0xFF708090, 0xFFA0B0C0}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) source.SetPixel(x, y, Color(colours[y][x]));
  Canvas canvas(12, 12);
  canvas.g.DrawImage(&source, 1, 1);
  EXPECT_EQ(canvas.At(1, 1), colours[0][0]);
  EXPECT_EQ(canvas.At(2, 2), colours[1][1]);
  EXPECT_EQ(canvas.At(3, 3), kWhite);

  canvas.g.SetInterpolationMode(InterpolationModeNearestNeighbor);
  // Each source pixel becomes a 3 by 3 block: columns 4 to 6 come from source column 0 and columns
  // 7 to 9 from column 1, with hard edges under nearest neighbour.
  canvas.g.DrawImage(&source, 4, 4, 6, 6);
  EXPECT_EQ(canvas.At(4, 4), colours[0][0]);
  EXPECT_EQ(canvas.At(6, 6), colours[0][0]);
  EXPECT_EQ(canvas.At(7, 4), colours[0][1]);
  EXPECT_EQ(canvas.At(9, 9), colours[1][1]);
  EXPECT_EQ(canvas.At(10, 10), kWhite);

  // A source rectangle in pixels onto a destination rectangle.
  canvas.g.DrawImage(&source, Rect(0, 10, 2, 2), 1, 0, 1, 1, UnitPixel);
  // Source pixel (1, 0) alone fills the 2 by 2 destination. Checking opposite corners shows that
  // its neighbours do not bleed in.
  EXPECT_EQ(canvas.At(0, 10), colours[0][1]);
  EXPECT_EQ(canvas.At(1, 11), colours[0][1]);
}

TEST(GdiplusDraw, ColourKeyAndGreyMatrixRecolourExactlyBeforeCompositing) {
  Bitmap source(3, 1, PixelFormat32bppARGB);
  source.SetPixel(0, 0, Color(0xFFFF00FF));  // the key colour
  source.SetPixel(1, 0, Color(0xFFC80A64));
  source.SetPixel(2, 0, Color(0xFF00FF00));
  ImageAttributes key;
  // The key is a range per channel, and a pixel drops out when all its channels lie inside. FF00FF
  // fits F0 to FF, 00 to 10 and F0 to FF; C80A64 stays because its red is below F0.
  key.SetColorKey(Color(0xFFF000F0), Color(0xFFFF10FF));
  Canvas canvas(3, 2);
  canvas.g.DrawImage(&source, Rect(0, 0, 3, 1), 0, 0, 3, 1, UnitPixel, &key);
  EXPECT_EQ(canvas.At(0, 0), kWhite);
  EXPECT_EQ(canvas.At(1, 0), 0xFFC80A64u);

  // Rows are the input channels and columns the outputs, so the three equal columns give red,
  // green and blue the same weighted sum, while the fourth row passes alpha through.
  ColorMatrix grey = {{{0.299f, 0.299f, 0.299f, 0, 0},
                       {0.587f, 0.587f, 0.587f, 0, 0},
                       {0.114f, 0.114f, 0.114f, 0, 0},
                       {0, 0, 0, 1, 0},
                       {0, 0, 0, 0, 1}}};
  ImageAttributes attributes;
  attributes.SetColorMatrix(&grey, ColorMatrixFlagsDefault, ColorAdjustTypeBitmap);
  attributes.SetWrapMode(WrapModeTileFlipXY, Color(Color::Black));
  canvas.g.DrawImage(&source, Rect(0, 1, 3, 1), 0, 0, 3, 1, UnitPixel, &attributes);
  auto expected = [](int r, int g, int b) {
    // Rounds to nearest, which matters for pure green: 0.587 * 255 is 149.685 and must give 150,
    // not 149.
    BYTE v = static_cast<BYTE>(std::lround((0.299 * r + 0.587 * g + 0.114 * b)));
    return Color::MakeARGB(255, v, v, v);
  };
  EXPECT_EQ(canvas.At(0, 1), expected(255, 0, 255));
  EXPECT_EQ(canvas.At(1, 1), expected(200, 10, 100));
  EXPECT_EQ(canvas.At(2, 1), expected(0, 255, 0));
}

TEST(GdiplusDraw, DrawingOnStraightAlphaLeavesOtherPixelsByteForByte) {
  Bitmap bitmap(8, 8, PixelFormat32bppARGB);
  bitmap.SetPixel(0, 0, Color(0x80123456));
  bitmap.SetPixel(7, 7, Color(0x01FF00FF));
  Graphics g(&bitmap);
  SolidBrush red{Color(kRed)};
  g.FillRectangle(&red, 2, 2, 3, 3);
  EXPECT_EQ(test::PixelOf(bitmap, 0, 0), 0x80123456u);
  EXPECT_EQ(test::PixelOf(bitmap, 7, 7), 0x01FF00FFu);
  EXPECT_EQ(test::PixelOf(bitmap, 3, 3), kRed);
  // No Clear ran on this bitmap, so a pixel outside columns and rows 2 to 4 keeps the zero it was
  // created with.
  EXPECT_EQ(test::PixelOf(bitmap, 5, 5), 0u);
}

TEST(GdiplusDraw, TransformsClipsAndSavedStates) {
  Canvas canvas(20, 20);
  SolidBrush red{Color(kRed)};
  GraphicsState saved = canvas.g.Save();
  canvas.g.TranslateTransform(10, 5);
  // The later call applies first to the coordinates: corner (2, 2) scales to (4, 4) and then moves
  // to (14, 9). Swapping the two calls would double the offset as well.
  canvas.g.ScaleTransform(2, 2);
  canvas.g.FillRectangle(&red, 0, 0, 2, 2);  // world (10, 5) to (14, 9)
  EXPECT_EQ(canvas.At(10, 5), kRed);
  EXPECT_EQ(canvas.At(13, 8), kRed);
  EXPECT_EQ(canvas.At(14, 9), kWhite);
  canvas.g.Restore(saved);
  canvas.g.SetClip(Rect(0, 0, 3, 20));
  canvas.g.FillRectangle(&red, 0, 12, 10, 2);
  EXPECT_EQ(canvas.At(2, 12), kRed);
  EXPECT_EQ(canvas.At(3, 12), kWhite);
  canvas.g.ResetClip();
  canvas.g.FillRectangle(&red, 0, 16, 10, 1);
  EXPECT_EQ(canvas.At(9, 16), kRed);
  EXPECT_EQ(canvas.g.Restore(saved), InvalidParameter);  // used up
}

TEST(GdiplusDraw, PathGradientRunsFromTheCentreColourToTheSurroundColours) {
  Canvas canvas(64, 64);
  const PointF triangle[] = {PointF(0, 0), PointF(63, 0), PointF(0, 63)};
  PathGradientBrush brush(triangle, 3);
  const Color surround[] = {Color(Color::White), Color(Color::Black), Color(0xFFFF0000)};
  INT count = 3;
  ASSERT_EQ(brush.SetSurroundColors(surround, &count), Ok);
  brush.SetCenterColor(Color(0xFF808080));
  // Lies inside the triangle, whose slanted side is x + y = 63; the surround colours belong to the
  // corners in the order of the points.
  brush.SetCenterPoint(PointF(20, 20));
  canvas.g.FillRectangle(&brush, 0, 0, 64, 64);
  EXPECT_TRUE(Near(canvas.At(20, 20), 0xFF808080, 8));
  EXPECT_TRUE(Near(canvas.At(1, 1), 0xFFFFFFFF, 24));
  // This probe sits slightly in from its corner and mixes in about a twentieth of the centre's
  // grey, roughly 10 levels, which the tolerance of 24 absorbs.
  EXPECT_TRUE(Near(canvas.At(60, 1), 0xFF000000, 24));
  EXPECT_TRUE(Near(canvas.At(1, 60), 0xFFFF0000, 24));
  EXPECT_EQ(canvas.At(50, 50), kWhite);  // outside the triangle
}

TEST(GdiplusDraw, GraphicsOnAMemoryDcDrawsIntoTheSelectedBitmap) {
  test::GdiCanvas canvas(10, 10);
  {
    // Scoped so that the Graphics is gone before GDI reads the pixels.
    Graphics g(canvas.Dc());
    ASSERT_EQ(g.GetLastStatus(), Ok);
    EXPECT_EQ(g.GetDpiX(), 96.0f);
    SolidBrush red{Color(kRed)};
    g.FillRectangle(&red, 1, 1, 2, 2);
    Pen pen(Color(Color::Black), 1);
    g.SetCompositingMode(CompositingModeSourceCopy);
    SolidBrush clear{Color(0)};
    g.FillRectangle(&clear, 5, 5, 1, 1);  // copied transparency stays opaque on GDI pixels
  }
  EXPECT_EQ(GetPixel(canvas.Dc(), 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(canvas.Dc(), 3, 3), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(canvas.Dc(), 5, 5), RGB(0, 0, 0));
}

TEST(GdiplusDraw, PathsJoinSegmentsAndReportTheirBounds) {
  GraphicsPath path;
  path.AddLine(0, 0, 10, 0);
  // The box gives a circle centred at (10, 10); the quarter turn runs from (20, 10) to (10, 20),
  // which sets the right and bottom bounds. Point 2 is therefore the end of a joining line from
  // (10, 0) to (20, 10).
  path.AddArc(0.0f, 0.0f, 20.0f, 20.0f, 0.0f, 90.0f);
  path.CloseFigure();
  RectF bounds;
  ASSERT_EQ(path.GetBounds(&bounds), Ok);
  EXPECT_NEAR(bounds.X, 0, 1e-3);
  EXPECT_NEAR(bounds.GetRight(), 20, 1e-2);
  EXPECT_NEAR(bounds.GetBottom(), 20, 1e-2);
  std::vector<BYTE> types(path.GetPointCount());
  path.GetPathTypes(types.data(), path.GetPointCount());
  EXPECT_EQ(types.front(), PathPointTypeStart);
  EXPECT_EQ(types[1], PathPointTypeLine);
  EXPECT_EQ(types[2], PathPointTypeLine);  // the arc starts away from the line's end
  // Closing the figure adds a flag bit to the last point's type, so it is masked out rather than
  // compared whole.
  EXPECT_EQ(types.back() & PathPointTypeCloseSubpath, PathPointTypeCloseSubpath);
  EXPECT_EQ(path.AddArc(0.0f, 0.0f, 0.0f, 5.0f, 0.0f, 90.0f), InvalidParameter);
}

}  // namespace
