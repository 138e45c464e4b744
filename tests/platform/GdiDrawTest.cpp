#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>
#include <utility>

#include "GdiTestCanvas.h"
#include "support/BoundedMemory.h"

namespace {

using Picture = std::vector<std::string>;

// Selects a pen (and optionally a brush) for one test and frees them afterwards.
class Tools {
 public:
  Tools(HDC dc, HGDIOBJ pen, HGDIOBJ brush) : m_dc(dc), m_pen(pen), m_brush(brush) {
    m_oldPen = SelectObject(dc, pen);
    m_oldBrush = SelectObject(dc, brush);
  }
  ~Tools() {
    SelectObject(m_dc, m_oldPen);
    SelectObject(m_dc, m_oldBrush);
    DeleteObject(m_pen);
    DeleteObject(m_brush);
  }

 private:
  HDC m_dc;
  HGDIOBJ m_pen, m_brush, m_oldPen, m_oldBrush;
};

TEST(GdiDraw, LinesLeaveOutTheirEndPointAndBreakTiesAsTheDiamondRule) {
  struct Case {
    POINT from, to;
    Picture expected;
  } cases[] = {
      {{1, 1}, {6, 3}, {"........", ".##.....", "...##...", ".....#..", "........"}},
      // Exact ties: x-major lines take the upper pixel, so the reverse line differs.
      {{0, 0}, {4, 2}, {"##......", "..##....", "........", "........", "........"}},
      {{4, 2}, {0, 0}, {".#......", "..##....", "....#...", "........", "........"}},
      {{2, 4}, {3, 0}, {"........", "...#....", "...#....", "..#.....", "..#....."}},
      {{5, 2}, {5, 2}, {"........", "........", "........", "........", "........"}},
  };
  for (const Case& c : cases) {
    test::GdiCanvas canvas(8, 5);
    MoveToEx(canvas.Dc(), c.from.x, c.from.y, nullptr);
    LineTo(canvas.Dc(), c.to.x, c.to.y);
    EXPECT_EQ(canvas.Picture(), c.expected) << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
    POINT position{};
    GetCurrentPositionEx(canvas.Dc(), &position);
    EXPECT_EQ(position.x, c.to.x);
  }
}

TEST(GdiDraw, RectangleOutlineInsideRightAndBottomEdges) {
  test::GdiCanvas canvas(8, 6);
  {
    Tools tools(canvas.Dc(), CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), CreateSolidBrush(RGB(128, 128, 128)));
    Rectangle(canvas.Dc(), 1, 1, 6, 5);
  }
  EXPECT_EQ(canvas.Picture(), (Picture{"........", ".#####..", ".#ggg#..", ".#ggg#..", ".#####..", "........"}));

  test::GdiCanvas nullPen(8, 6);
  SelectObject(nullPen.Dc(), GetStockObject(NULL_PEN));
  SelectObject(nullPen.Dc(), GetStockObject(BLACK_BRUSH));
  Rectangle(nullPen.Dc(), 1, 1, 6, 5);  // one pixel smaller without a pen
  EXPECT_EQ(nullPen.Picture(), (Picture{"........", ".####...", ".####...", ".####...", "........", "........"}));
}

TEST(GdiDraw, EllipseInItsBoxIsSymmetricAndHandChecked) {
  test::GdiCanvas small(7, 5);
  SelectObject(small.Dc(), GetStockObject(NULL_BRUSH));
  Ellipse(small.Dc(), 0, 0, 7, 5);
  EXPECT_EQ(small.Picture(), (Picture{".#####.", "#.....#", "#.....#", "#.....#", ".#####."}));

  for (auto [width, height] : {std::pair{9, 9}, {12, 7}, {20, 13}, {1, 5}}) {
    test::GdiCanvas canvas(width, height);
    SelectObject(canvas.Dc(), GetStockObject(BLACK_BRUSH));
    Ellipse(canvas.Dc(), 0, 0, width, height);
    Picture picture = canvas.Picture();
    for (int y = 0; y < height; ++y) {
      std::string mirrored(picture[y].rbegin(), picture[y].rend());
      EXPECT_EQ(picture[y], mirrored) << width << "x" << height << " row " << y;
      EXPECT_EQ(picture[y], picture[height - 1 - y]) << width << "x" << height;
      EXPECT_NE(picture[y].find('#'), std::string::npos) << "every row of the box is touched";
    }
    EXPECT_EQ(picture[height / 2], std::string(width, '#'));  // the middle row spans the box
  }
  // A 9-pixel circle: rows of 5, 7, 9, 9, 9, 9, 9, 7, 5 pixel centres inside (69), of which 24
  // form the outline.
  test::GdiCanvas filled(9, 9);
  SelectObject(filled.Dc(), GetStockObject(GRAY_BRUSH));
  Ellipse(filled.Dc(), 0, 0, 9, 9);
  EXPECT_EQ(filled.Count(RGB(0, 0, 0)), 24);
  EXPECT_EQ(filled.Count(RGB(128, 128, 128)), 45);
  EXPECT_EQ(filled.Count(RGB(255, 255, 255)), 12);
}

TEST(GdiDraw, PolygonFillsByAlternateOrWinding) {
  test::GdiCanvas triangle(4, 4);
  SelectObject(triangle.Dc(), GetStockObject(NULL_PEN));
  SelectObject(triangle.Dc(), GetStockObject(BLACK_BRUSH));
  const POINT corner[] = {{0, 0}, {4, 0}, {0, 4}};
  Polygon(triangle.Dc(), corner, 3);
  EXPECT_EQ(triangle.Picture(), (Picture{"###.", "##..", "#...", "...."}));

  // A square drawn twice round: its inside is covered twice.
  const POINT twice[] = {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 1}, {5, 1}, {5, 5}, {1, 5}, {1, 0}};
  for (int mode : {ALTERNATE, WINDING}) {
    test::GdiCanvas canvas(7, 7);
    SelectObject(canvas.Dc(), GetStockObject(NULL_PEN));
    SelectObject(canvas.Dc(), GetStockObject(BLACK_BRUSH));
    SetPolyFillMode(canvas.Dc(), mode);
    Polygon(canvas.Dc(), twice, 9);
    EXPECT_EQ(GetPixel(canvas.Dc(), 3, 3), mode == WINDING ? RGB(0, 0, 0) : RGB(255, 255, 255)) << mode;
  }
  test::GdiCanvas outlined(4, 4);
  SelectObject(outlined.Dc(), GetStockObject(NULL_BRUSH));
  Polygon(outlined.Dc(), corner, 3);  // closed: every corner drawn once
  EXPECT_EQ(outlined.Picture(), (Picture{"####", "#..#", "#.#.", "##.."}));
}

TEST(GdiDraw, ArcFollowsTheArcDirection) {
  std::set<std::pair<int, int>> sides[2];
  for (int direction : {AD_COUNTERCLOCKWISE, AD_CLOCKWISE}) {
    test::GdiCanvas canvas(11, 11);
    EXPECT_EQ(SetArcDirection(canvas.Dc(), direction), direction == AD_CLOCKWISE ? AD_COUNTERCLOCKWISE : AD_COUNTERCLOCKWISE);
    Arc(canvas.Dc(), 0, 0, 11, 11, 11, 5, 5, 0);  // from the right to the top
    Picture picture = canvas.Picture();
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 11; ++x)
        if (picture[y][x] == '#') sides[direction - 1].insert({x, y});
  }
  const auto& counterClockwise = sides[0];
  const auto& clockwise = sides[1];
  EXPECT_TRUE(counterClockwise.count({9, 2}));  // upper right quarter
  EXPECT_FALSE(counterClockwise.count({1, 8}));
  EXPECT_TRUE(clockwise.count({1, 8}));         // the other three quarters
  EXPECT_FALSE(clockwise.count({9, 2}));
  test::GdiCanvas full(11, 11);
  SelectObject(full.Dc(), GetStockObject(NULL_BRUSH));
  Ellipse(full.Dc(), 0, 0, 11, 11);
  std::set<std::pair<int, int>> both(counterClockwise);
  both.insert(clockwise.begin(), clockwise.end());
  EXPECT_EQ(static_cast<int>(both.size()), full.Count(RGB(0, 0, 0)));  // together the whole outline
  EXPECT_LT(counterClockwise.size(), clockwise.size());
}

TEST(GdiDraw, PenStylesAndWidths) {
  test::GdiCanvas dotted(10, 3);
  {
    Tools tools(dotted.Dc(), CreatePen(PS_DOT, 1, RGB(0, 0, 0)), CreateSolidBrush(0));
    SetBkMode(dotted.Dc(), TRANSPARENT);
    MoveToEx(dotted.Dc(), 0, 0, nullptr);
    LineTo(dotted.Dc(), 10, 0);
    SetBkMode(dotted.Dc(), OPAQUE);
    SetBkColor(dotted.Dc(), RGB(255, 0, 0));
    MoveToEx(dotted.Dc(), 0, 2, nullptr);
    LineTo(dotted.Dc(), 9, 2);
  }
  EXPECT_EQ(dotted.Picture(), (Picture{"###...###.", "..........", "###rrr###."}));

  test::GdiCanvas dashed(30, 3);
  {
    Tools tools(dashed.Dc(), CreatePen(PS_DASH, 1, RGB(0, 0, 0)), CreateSolidBrush(0));
    SetBkMode(dashed.Dc(), TRANSPARENT);
    MoveToEx(dashed.Dc(), 0, 1, nullptr);
    LineTo(dashed.Dc(), 30, 1);
  }
  EXPECT_EQ(dashed.Picture()[1], std::string(18, '#') + std::string(6, '.') + std::string(6, '#'));

  // A dashed pen wider than one pixel draws solid, with a round nib.
  test::GdiCanvas wide(24, 9);
  {
    Tools tools(wide.Dc(), CreatePen(PS_DASH, 3, RGB(0, 0, 0)), CreateSolidBrush(0));
    MoveToEx(wide.Dc(), 2, 4, nullptr);
    LineTo(wide.Dc(), 20, 4);
  }
  Picture picture = wide.Picture();
  EXPECT_EQ(picture[4], "." + std::string(21, '#') + "..");
  EXPECT_EQ(picture[3], picture[5]);
  EXPECT_EQ(picture[2], std::string(24, '.'));

  EXPECT_FALSE(CreatePen(9, 1, 0));
  test::GdiCanvas none(4, 4);
  SelectObject(none.Dc(), GetStockObject(NULL_PEN));
  MoveToEx(none.Dc(), 0, 0, nullptr);
  LineTo(none.Dc(), 4, 4);
  EXPECT_EQ(none.Count(RGB(255, 255, 255)), 16);
}

// A wide pen covers the round nib around every pixel of its path, each pixel once: under
// R2_NOT the overlapping nibs of a short line (a wide pen also covers its end point) leave
// exactly the union of the discs inverted.
TEST(GdiDraw, WidePenNibsAreDiscsPaintedOnce) {
  for (int width = 2; width <= 13; ++width) {
    SCOPED_TRACE(width);
    test::GdiCanvas canvas(30, 30);
    {
      Tools tools(canvas.Dc(), CreatePen(PS_SOLID, width, RGB(0, 0, 0)), CreateSolidBrush(0));
      SetROP2(canvas.Dc(), R2_NOT);
      MoveToEx(canvas.Dc(), 12, 14, nullptr);
      LineTo(canvas.Dc(), 16, 14);
    }
    const double radius = width / 2.0, centre = width % 2 == 0 ? 0.5 : 0.0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) {
        bool covered = false;
        for (int cx = 12; cx <= 16; ++cx) {
          const double ox = x - cx - centre, oy = y - 14 - centre;
          covered = covered || ox * ox + oy * oy <= radius * radius;
        }
        ASSERT_EQ(GetPixel(canvas.Dc(), x, y), covered ? RGB(0, 0, 0) : RGB(255, 255, 255)) << x << "," << y;
      }
  }
}

// A pen width read from a damaged file can be far wider than the surface: the outline then
// covers the surface, at the cost of the rows it can touch.
TEST(GdiDraw, PenFarWiderThanTheSurfaceCoversIt) {
  test::GdiCanvas canvas(40, 30);
  Tools tools(canvas.Dc(), CreatePen(PS_SOLID, 51712, RGB(0, 0, 0)), GetStockObject(NULL_BRUSH));
  Rectangle(canvas.Dc(), 5, 5, 35, 25);
  EXPECT_EQ(canvas.Count(RGB(0, 0, 0)), 40 * 30);
}

// A rectangle from a damaged file can reach billions of pixels past the surface: only what the
// surface shows is stroked and filled, and a dashed outline keeps the phase of the whole edge.
TEST(GdiDraw, RectangleFarPastTheSurfaceDrawsWhatShows) {
  test::GdiCanvas whole(200, 100), part(40, 30);
  for (test::GdiCanvas* canvas : {&whole, &part}) {
    SetBkMode(canvas->Dc(), TRANSPARENT);
    Tools tools(canvas->Dc(), CreatePen(PS_DASHDOT, 1, RGB(0, 0, 0)), GetStockObject(NULL_BRUSH));
    if (canvas == &whole) Rectangle(canvas->Dc(), 7, 3, 142, 78);
    else Rectangle(canvas->Dc(), -113, -52, 22, 23);  // the same rectangle, 120 and 55 to the left and up
  }
  int differing = 0, inked = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      COLORREF shown = GetPixel(part.Dc(), x, y);
      differing += shown != GetPixel(whole.Dc(), x + 120, y + 55);
      inked += shown == RGB(0, 0, 0);
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(inked, 0);

  test::GdiCanvas far(40, 30);
  {
    Tools tools(far.Dc(), CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), CreateSolidBrush(RGB(128, 128, 128)));
    Rectangle(far.Dc(), -2000000000, -2000000000, 35, 25);
  }
  Picture picture = far.Picture();
  EXPECT_EQ(picture[10], std::string(34, 'g') + "#.....");
  EXPECT_EQ(picture[24], std::string(35, '#') + ".....");
  EXPECT_EQ(picture[25], std::string(40, '.'));
}

// A line or polygon drawn in one of several ways: pen, mix of fill, figure.
struct FigureDrawing {
  const char* what;
  int penStyle, penWidth;
  bool filled;  // a grey solid brush: the figure is a closed polygon
  std::vector<POINT> points;

  void Draw(HDC dc, POINT shift) const {
    Tools tools(dc, CreatePen(penStyle, penWidth, RGB(0, 0, 0)),
                filled ? CreateSolidBrush(RGB(128, 128, 128)) : GetStockObject(NULL_BRUSH));
    SetBkMode(dc, TRANSPARENT);
    std::vector<POINT> moved = points;
    for (POINT& point : moved) point = {point.x + shift.x, point.y + shift.y};
    const int count = static_cast<int>(moved.size());
    if (filled) {
      Polygon(dc, moved.data(), count);
    } else if (count == 2) {
      MoveToEx(dc, moved[0].x, moved[0].y, nullptr);
      LineTo(dc, moved[1].x, moved[1].y);
    } else {
      Polyline(dc, moved.data(), count);
    }
  }
};

// Pixels of `part` that differ from those of `whole` at (x + dx, y + dy); what differs goes to stderr.
int DifferingPixels(const test::GdiCanvas& part, const test::GdiCanvas& whole, int dx, int dy, int width, int height) {
  int differing = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (GetPixel(part.Dc(), x, y) != GetPixel(whole.Dc(), x + dx, y + dy)) {
        if (differing++ < 5) std::fprintf(stderr, "pixel %d,%d differs\n", x, y);
      }
  return differing;
}

// Lines, polylines and polygons reaching past the surface show on it what a larger surface
// shows there: the pixels cut off move a pen's dashes on as if drawn, and a wide pen's nib
// reaches in from outside.
TEST(GdiDraw, FiguresPastTheSurfaceShowWhatALargerSurfaceShows) {
  const FigureDrawing figures[] = {
      {"dashed slant", PS_DASHDOT, 1, false, {{3, 7}, {190, 90}}},
      {"dotted steep", PS_DOT, 1, false, {{150, 2}, {113, 97}}},
      {"wide slant", PS_SOLID, 7, false, {{10, 10}, {185, 95}}},
      {"dash-dot-dot polyline", PS_DASHDOTDOT, 1, false, {{5, 5}, {170, 60}, {20, 95}, {195, 40}}},
      {"wide polyline", PS_SOLID, 4, false, {{118, 20}, {170, 60}, {140, 88}}},
      {"filled polygon", PS_DASH, 1, true, {{100, 3}, {190, 80}, {30, 96}, {140, 50}}},
      {"outlined polygon", PS_SOLID, 3, true, {{110, 40}, {190, 70}, {125, 70}}},
  };
  for (const FigureDrawing& figure : figures) {
    test::GdiCanvas whole(200, 100), part(40, 30);
    figure.Draw(whole.Dc(), {0, 0});
    figure.Draw(part.Dc(), {-120, -55});
    EXPECT_EQ(DifferingPixels(part, whole, 120, 55, 40, 30), 0) << figure.what;
    EXPECT_GT(part.Count(RGB(255, 255, 255)), 0) << figure.what;
    EXPECT_LT(part.Count(RGB(255, 255, 255)), 40 * 30) << figure.what << ": the part shows nothing of it";
  }
}

// A point of a line or polygon from a damaged file can lie billions of pixels away: the
// figure costs what the surface shows of it (far under the child's budget of 256 MB, where
// a pixel kept for each pixel of the line would need gigabytes), and shows what a figure
// along the same edges ending just past the surface shows.
TEST(GdiDraw, FiguresWithFarPointsCostWhatTheSurfaceShows) {
  bounded_memory::ExpectBounded(std::size_t{256} << 20, [&] {
    constexpr LONG kFar = 2000000000;
    struct Case {
      FigureDrawing far, near;
    } cases[] = {
        // 10^9 pixels of the dotted diagonal lie before the surface: 4 more than a multiple
        // of the six-pixel pattern, as for the near line starting four pixels before it.
        {{"far dotted diagonal", PS_DOT, 1, false, {{-kFar / 2, -kFar / 2}, {kFar / 2, kFar / 2}}},
         {"near dotted diagonal", PS_DOT, 1, false, {{-4, -4}, {45, 45}}}},
        {{"far wide vertical", PS_SOLID, 5, false, {{10, -kFar}, {10, kFar}}},
         {"near wide vertical", PS_SOLID, 5, false, {{10, -10}, {10, 40}}}},
        {{"far polyline", PS_SOLID, 1, false, {{-kFar, 20}, {25, 20}, {25, kFar}}},
         {"near polyline", PS_SOLID, 1, false, {{-5, 20}, {25, 20}, {25, 35}}}},
        {{"far polygon", PS_SOLID, 1, true, {{2, 2}, {30, 2}, {30, kFar}, {2, kFar}}},
         {"near polygon", PS_SOLID, 1, true, {{2, 2}, {30, 2}, {30, 35}, {2, 35}}}},
        {{"far wide triangle", PS_SOLID, 3, true, {{-kFar / 2, -kFar / 2}, {kFar / 2, kFar / 2}, {-kFar / 2, kFar / 2}}},
         {"near wide triangle", PS_SOLID, 3, true, {{-10, -10}, {50, 50}, {-10, 50}}}},
        // Pens millions of pixels wide, as a damaged file asks for: the surface is covered as
        // by any pen wider than it, at the surface's cost.
        {{"far polygon, pen millions wide", PS_SOLID, 6778446, true, {{0, 0}, {20, 0}, {10, 1766588416}}},
         {"near polygon, pen wider than the surface", PS_SOLID, 101, true, {{0, 0}, {20, 0}, {10, 40}}}},
        {{"far polyline, pen 196609 wide", PS_SOLID, 196609, false, {{0, 0}, {20, 0}, {10, 1766588416}}},
         {"near polyline, pen wider than the surface", PS_SOLID, 101, false, {{0, 0}, {20, 0}, {10, 40}}}},
        {{"far line passing the surface, pen 200001 wide", PS_SOLID, 200001, false, {{-60, -kFar}, {-60, kFar}}},
         {"near line passing the surface, pen 201 wide", PS_SOLID, 201, false, {{-60, -10}, {-60, 40}}}},
    };
    bool right = true;
    for (const Case& c : cases) {
      test::GdiCanvas far(40, 30), near(40, 30);
      c.far.Draw(far.Dc(), {0, 0});
      c.near.Draw(near.Dc(), {0, 0});
      const int differing = DifferingPixels(far, near, 0, 0, 40, 30);
      const int inked = 40 * 30 - far.Count(RGB(255, 255, 255));
      if (differing != 0 || inked == 0) {
        std::fprintf(stderr, "%s: %d pixels differ from the %s, %d inked\n", c.far.what, differing, c.near.what, inked);
        right = false;
      }
    }
    return right;
  });
}

TEST(GdiDraw, NotMixTwiceRestoresTheDrawing) {
  test::GdiCanvas canvas(12, 10);
  for (int x = 0; x < 12; ++x)
    for (int y = 0; y < 10; ++y) SetPixel(canvas.Dc(), x, y, RGB(x * 20, y * 25, (x * y) % 256));
  Picture before = canvas.Picture();
  std::vector<COLORREF> pixels;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) pixels.push_back(GetPixel(canvas.Dc(), x, y));

  Tools tools(canvas.Dc(), CreatePen(PS_DOT, 1, RGB(0, 0, 0)), CreateSolidBrush(0));
  SelectObject(canvas.Dc(), GetStockObject(HOLLOW_BRUSH));
  SetROP2(canvas.Dc(), R2_NOT);
  SetBkMode(canvas.Dc(), TRANSPARENT);  // opaque gaps would be inverted as well
  Rectangle(canvas.Dc(), 1, 1, 11, 9);
  COLORREF first = GetPixel(canvas.Dc(), 1, 1);
  EXPECT_EQ(first, pixels[1 * 12 + 1] ^ 0x00FFFFFFu);
  EXPECT_EQ(GetPixel(canvas.Dc(), 3, 1), pixels[1 * 12 + 3] ^ 0x00FFFFFFu);  // dots are three pixels long
  EXPECT_EQ(GetPixel(canvas.Dc(), 4, 1), pixels[1 * 12 + 4]);  // a gap of the dots
  EXPECT_EQ(GetPixel(canvas.Dc(), 5, 5), pixels[5 * 12 + 5]);  // hollow inside
  Rectangle(canvas.Dc(), 1, 1, 11, 9);
  std::vector<COLORREF> after;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) after.push_back(GetPixel(canvas.Dc(), x, y));
  EXPECT_EQ(after, pixels);
  EXPECT_EQ(GetROP2(canvas.Dc()), R2_NOT);
  SetROP2(canvas.Dc(), R2_COPYPEN);
}

TEST(GdiDraw, FillAndFrameCopyTheBrushWhateverTheMixMode) {
  test::GdiCanvas canvas(6, 5);
  SetROP2(canvas.Dc(), R2_NOT);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
  RECT all{0, 0, 6, 5};
  RECT inner{1, 1, 5, 4};
  FillRect(canvas.Dc(), &all, red);
  FrameRect(canvas.Dc(), &inner, black);
  EXPECT_EQ(canvas.Picture(), (Picture{"rrrrrr", "r####r", "r#rr#r", "r####r", "rrrrrr"}));
  EXPECT_EQ(FillRect(canvas.Dc(), &all, reinterpret_cast<HBRUSH>(0x42)), 0);
  DeleteObject(red);
  DeleteObject(black);
}

TEST(GdiDraw, PixelsOutsideAreInvalid) {
  test::GdiCanvas canvas(3, 3);
  EXPECT_EQ(SetPixel(canvas.Dc(), 1, 2, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(canvas.Dc(), 1, 2), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(canvas.Dc(), 3, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(canvas.Dc(), -1, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(canvas.Dc(), 0, 3, 0), CLR_INVALID);

  HDC memory = CreateCompatibleDC(nullptr);  // its 1×1 monochrome bitmap
  EXPECT_EQ(SetPixel(memory, 0, 0, RGB(200, 200, 200)), RGB(255, 255, 255));
  EXPECT_EQ(SetPixel(memory, 0, 0, RGB(90, 90, 90)), RGB(0, 0, 0));
  DeleteDC(memory);
}

}  // namespace
