// The ellipse and arc rasteriser against the straightforward way of building them (every
// interior pixel tested, the outline sorted by the angle of each pixel), kept here as the
// reference: both must give the same pixels in the same drawing order, which dashed pens and
// mix modes make visible.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "GdiTestCanvas.h"
#include "platform/gdi/PixelPainter.h"
#include "platform/gdi/ShapeRaster.h"
#include "platform/gdi/Surface.h"

namespace {

using platform::PixelSpan;

namespace reference {

// Rounds towards minus infinity, where C++ division rounds towards zero: -9 / 2 gives -4 with a
// remainder, the signs differ, and the result becomes -5. Boxes left of or above zero need this,
// or their middle would land one pixel off.
std::int64_t FloorDivide(std::int64_t numerator, std::int64_t denominator) {
  std::int64_t quotient = numerator / denominator;
  if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) --quotient;
  return quotient;
}

// Keeps twice the centre (`sumX`, `sumY`) rather than the centre itself, so that a centre falling
// on half a pixel stays a whole number and the inside test is exact.
struct EllipseBox {
  std::int64_t sumX, sumY, width, height;
  explicit EllipseBox(const RECT& box)
      : sumX(box.left + box.right), sumY(box.top + box.bottom), width(box.right - box.left),
        height(box.bottom - box.top) {}
  // Tests the centre of the pixel, with all distances doubled and the ellipse equation multiplied
  // out by both squared sizes, so nothing is divided or rounded. A point exactly on the curve is
  // inside. In the box 0,0,4,4 pixel (0,0) has dx = dy = -3, and 144 + 144 = 288 exceeds 256, so
  // it is outside; pixel (1,0) has dx = -1, and 16 + 144 = 160 puts it inside.
  bool Inside(std::int64_t x, std::int64_t y) const {
    std::int64_t dx = 2 * x + 1 - sumX, dy = 2 * y + 1 - sumY;
    return dx * dx * height * height + dy * dy * width * width <= width * width * height * height;
  }
};

// Swaps reversed corners, so that the code below can count on left <= right and top <= bottom.
RECT Ordered(const RECT& box) {
  return {std::min(box.left, box.right), std::min(box.top, box.bottom), std::max(box.left, box.right),
          std::max(box.top, box.bottom)};
}

// The angle of a point seen from the centre of the box, from 0 up to a full turn. Screen y grows
// downwards, so it is negated to make angles grow counterclockwise as seen: due right is 0,
// straight up is a quarter turn, straight down three quarters.
double ScreenAngle(const RECT& box, double x, double y) {
  double angle = std::atan2(-(y - (box.top + box.bottom) / 2.0), x - (box.left + box.right) / 2.0);
  return angle < 0 ? angle + 2 * M_PI : angle;
}

// One half-open run per row, from top to bottom. Each run is found by walking left from the middle
// while pixels are inside, then mirroring that end; this relies on a row of an ellipse having no
// holes.
std::vector<PixelSpan> EllipseSpans(const RECT& rawBox) {
  RECT box = Ordered(rawBox);
  std::vector<PixelSpan> spans;
  // An empty box has no pixels, and with a width or height of zero the inside test would
  // degenerate.
  if (box.right == box.left || box.bottom == box.top) return spans;
  EllipseBox ellipse(box);
  std::int64_t centreTwice = ellipse.sumX;
  for (LONG y = box.top; y < box.bottom; ++y) {
    // The middle pixel of the row, or the left one of the middle two: a sum of 7 gives 3, and a
    // sum of 8 also gives 3, with 4 as its partner.
    LONG middle = static_cast<LONG>(FloorDivide(centreTwice - 1, 2));
    // Rows near the tips can miss every pixel centre and get no span. A box 2 wide and 30 high
    // loses two rows at each end, so an index into the spans is not an offset from the top of the
    // box.
    if (!ellipse.Inside(middle, y) && !ellipse.Inside(middle + 1, y)) continue;
    LONG left = ellipse.Inside(middle, y) ? middle : middle + 1;
    while (left > box.left && ellipse.Inside(left - 1, y)) --left;
    // Mirrored pixels add up to `sumX` - 1: in the top row of the box 0,0,4,4 the left end is 1,
    // the right end is 4 - 1 - 1 = 2, and the span is stored as 1 to 3.
    LONG right = static_cast<LONG>(centreTwice - 1 - left);
    spans.push_back({y, left, right + 1});
  }
  return spans;
}

// An outline pixel with the angle of its centre, kept so that an arc can select and reorder pixels
// without computing it again.
struct AngledPixel {
  double angle;
  POINT pixel;
};

// The outline is each span pixel that has a neighbour outside the figure to the left, right, above
// or below. It is returned counterclockwise, beginning due right of the centre.
std::vector<AngledPixel> AngledOutline(const RECT& box) {
  std::vector<PixelSpan> spans = EllipseSpans(box);
  std::vector<AngledPixel> pixels;
  // False for an index past the end, which makes the whole last row part of the outline.
  auto spanOf = [&](std::size_t index, LONG x) {
    return index < spans.size() && spans[index].left <= x && x < spans[index].right;
  };
  for (std::size_t i = 0; i < spans.size(); ++i) {
    for (LONG x = spans[i].left; x < spans[i].right; ++x) {
      // The test for the first row must come before those that read the row above, since i - 1
      // would wrap round. In the box 0,0,4,4 the rows hold 2, 4, 4 and 2 pixels; the two middle
      // ones of each long row are covered above and below, which leaves 8 outline pixels.
      bool edge = x == spans[i].left || x == spans[i].right - 1 || i == 0 || !spanOf(i - 1, x) ||
                  !spanOf(i + 1, x) || spans[i - 1].y != spans[i].y - 1;
      if (edge) pixels.push_back({ScreenAngle(box, x + 0.5, spans[i].y + 0.5), {x, spans[i].y}});
    }
  }
  // Stable, so pixels with equal angles keep their row order and the drawing order is the same on
  // each run.
  std::stable_sort(pixels.begin(), pixels.end(),
                   [](const AngledPixel& a, const AngledPixel& b) { return a.angle < b.angle; });
  return pixels;
}

std::vector<POINT> EllipseOutline(const RECT& rawBox) {
  std::vector<POINT> pixels;
  for (const AngledPixel& entry : AngledOutline(Ordered(rawBox))) pixels.push_back(entry.pixel);
  return pixels;
}

// Start and end only give directions from the centre; they need not lie on the ellipse. Pixels are
// measured by how far the drawing direction must turn from the start to reach them, and those up
// to the end are kept in that order.
std::vector<POINT> ArcPixels(const RECT& rawBox, POINT start, POINT end, bool clockwise) {
  RECT box = Ordered(rawBox);
  const std::vector<AngledPixel> outline = AngledOutline(box);
  double startAngle = ScreenAngle(box, start.x, start.y), endAngle = ScreenAngle(box, end.x, end.y);
  // Wraps the turn into the range from 0 to a full circle. With the start at 350 degrees, a pixel
  // at 10 degrees is 20 away counterclockwise (-340 + 360) and 340 away clockwise.
  auto sweepFromStart = [&](double angle) {
    double sweep = clockwise ? startAngle - angle : angle - startAngle;
    return sweep < 0 ? sweep + 2 * M_PI : sweep;
  };
  double sweep = sweepFromStart(endAngle);
  // Ends in the same direction mean the whole ellipse, not an empty arc.
  if (sweep == 0) sweep = 2 * M_PI;
  std::vector<std::pair<double, POINT>> chosen;
  for (const AngledPixel& entry : outline) {
    double along = sweepFromStart(entry.angle);
    // Both ends are included, so a pixel lying exactly on the end ray belongs to the arc.
    if (along <= sweep) chosen.push_back({along, entry.pixel});
  }
  // The outline begins due right of the centre, the arc at its own start, so the pixels are sorted
  // again by their turn from there.
  std::stable_sort(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<POINT> pixels;
  for (const auto& entry : chosen) pixels.push_back(entry.second);
  return pixels;
}

}  // namespace reference

// Comparable forms of pixels and spans.
std::vector<std::pair<LONG, LONG>> Pairs(const std::vector<POINT>& points) {
  // Keeps the order of the points, so equal results also mean equal drawing order.
  std::vector<std::pair<LONG, LONG>> pairs;
  for (const POINT& point : points) pairs.emplace_back(point.x, point.y);
  return pairs;
}
std::vector<std::tuple<LONG, LONG, LONG>> Triples(const std::vector<PixelSpan>& spans) {
  std::vector<std::tuple<LONG, LONG, LONG>> triples;
  for (const PixelSpan& span : spans) triples.emplace_back(span.y, span.left, span.right);
  return triples;
}

// Points an arc can start or end at: the centre and its neighbours, the corners, points on the
// axes and on diagonals (rays through pixel centres), and points far off.
std::vector<POINT> EndPoints(const RECT& box) {
  // For an odd sum the true centre lies half a pixel beyond `cx`, so the same offsets give exact
  // diagonals in some boxes and slightly skewed rays in others.
  const LONG cx = static_cast<LONG>(reference::FloorDivide(std::int64_t{box.left} + box.right, 2));
  const LONG cy = static_cast<LONG>(reference::FloorDivide(std::int64_t{box.top} + box.bottom, 2));
  // When the first point is the exact centre it has no direction; std::atan2 gives zero there, so
  // the reference takes it as due right.
  std::vector<POINT> points{{cx, cy}, {cx + 1, cy + 1}, {box.left, box.top}, {box.right, box.bottom},
                            {box.left, box.bottom}, {box.right, box.top}, {cx + 50, cy}, {cx, cy - 50},
                            {cx - 50, cy}, {cx, cy + 50}, {cx + 3, cy - 3}, {cx - 7, cy - 7},
                            {cx - 2, cy + 6}, {cx + 13, cy + 1}, {cx + 1000, cy - 1}, {cx - 1, cy + 1000}};
  return points;
}

// Each size from 0 to 41 both ways takes in empty boxes, single rows and columns, and all mixtures
// of odd and even sizes, 1764 boxes before the additions.
std::vector<RECT> Boxes() {
  std::vector<RECT> boxes;
  for (LONG width = 0; width <= 41; ++width)
    for (LONG height = 0; height <= 41; ++height) {
      boxes.push_back({3, -2, 3 + width, -2 + height});
      if ((width + height) % 7 == 0) boxes.push_back({-5000 + width, 70001 + height, -5000, 70001});  // reversed, far off
    }
  // Larger flat and tall shapes: 60 gives a box 60 by 20 and one 13 by 60.
  for (LONG size : {60, 99, 128, 255, 640})
    boxes.push_back({-11, 4, -11 + size, 4 + size / 3}), boxes.push_back({0, 0, size / 5 + 1, size});
  return boxes;
}

TEST(ShapeRaster, EllipseSpansAndOutlineMatchTheReference) {
  for (const RECT& box : Boxes()) {
    SCOPED_TRACE(testing::Message() << box.left << "," << box.top << "," << box.right << "," << box.bottom);
    const std::vector<PixelSpan> spans = platform::EllipseSpans(box);
    // ASSERT ends the test at the first box that differs, as later checks on the same spans would
    // only repeat the failure.
    ASSERT_EQ(Triples(spans), Triples(reference::EllipseSpans(box)));
    const std::vector<POINT> outline = platform::EllipseOutline(box);
    ASSERT_EQ(Pairs(outline), Pairs(reference::EllipseOutline(box)));
    // The inner rows and the outline together are the interior, each pixel once.
    std::size_t inner = 0, interior = 0;
    for (std::size_t row = 0; row < spans.size(); ++row) {
      LONG left = 0, right = 0;
      // A row may have no inner run, as the first and last rows do; the call then returns false
      // and the row adds nothing.
      if (platform::EllipseInner(spans, row, left, right)) inner += static_cast<std::size_t>(right - left);
      interior += static_cast<std::size_t>(spans[row].right - spans[row].left);
    }
    // A pixel in both sets or in neither would upset the sum. For a 4 by 4 box it is 4 inner + 8
    // outline = 12.
    EXPECT_EQ(inner + outline.size(), interior);
  }
}

TEST(ShapeRaster, ArcPixelsMatchTheReferenceAllRound) {
  // Each box takes a few pairs of end points, another few the next box, so that the table
  // as a whole meets every pair, equal ends among them.
  std::size_t turn = 0;
  for (const RECT& box : Boxes()) {
    const std::vector<POINT> points = EndPoints(reference::Ordered(box));
    const std::size_t n = points.size();
    ++turn;
    // The first round uses equal ends, which asks for a full turn. With 16 points, turn 37 and k =
    // 2 start at (37 + 10) % 16 = 15 and end at (15 + 2 + 2) % 16 = 3.
    for (std::size_t k = 0; k < 4; ++k) {
      // The start runs through the points box by box, the distance to the end every n boxes.
      const std::size_t i = (turn + 5 * k) % n, j = k == 0 ? i : (i + k + turn / n) % n;
      for (bool clockwise : {false, true}) {
        const auto ours = Pairs(platform::ArcPixels(box, points[i], points[j], clockwise));
        // Compared by hand and stopped at the first mismatch, so a failure names one box and pair
        // of ends instead of printing long pixel lists.
        if (ours == Pairs(reference::ArcPixels(box, points[i], points[j], clockwise))) continue;
        ADD_FAILURE() << "box " << box.left << "," << box.top << "," << box.right << "," << box.bottom << " from "
                      << points[i].x << "," << points[i].y << " to " << points[j].x << "," << points[j].y
                      << (clockwise ? " clockwise" : "");
        return;
      }
    }
  }
}

// What a figure's pixels become with a pen and a mix mode, painted each once: the first colour
// the pen's walk gives a pixel holds.
struct PenCase {
  int style;
  // Above 1 the pen stamps a nib and its style is ignored; 0 is drawn like 1.
  int width;
  int mode;
  // OPAQUE fills the gaps of a dashed pen with the background colour, TRANSPARENT leaves them
  // alone.
  int background;
};

// A plain row-by-row pixel array. Figures are first gathered in a map and then mixed in, so
// overlapping parts of one stroke touch a pixel once; with an XOR mode a second touch would undo
// the first.
class ReferenceCanvas {
 public:
  ReferenceCanvas(int width, int height, std::vector<COLORREF> pixels)
      : m_width(width), m_height(height), m_pixels(std::move(pixels)) {}

  // Keys are row first, then column. Clipping happens only here, so callers may pass pixels
  // outside the canvas.
  void Paint(const std::map<std::pair<LONG, LONG>, COLORREF>& colours, int mode) {
    for (const auto& [at, colour] : colours) {
      const auto [y, x] = at;
      if (x < 0 || y < 0 || x >= m_width || y >= m_height) continue;
      COLORREF& pixel = m_pixels[static_cast<std::size_t>(y * m_width + x)];
      if (mode != R2_NOP)
        pixel = platform::ColorFromPixel(
            platform::MixPixel(mode, platform::PixelFromColor(colour), platform::PixelFromColor(pixel)));
    }
  }
  // The pen along `path` in drawing order.
  void Stroke(const std::vector<POINT>& path, const PenCase& pen, COLORREF colour, COLORREF gap) {
    // Lengths in pixels, drawn and skipped by turns, beginning with a drawn one. A style that is
    // not listed is solid.
    static const std::map<int, std::vector<int>> kPatterns{
        {PS_DASH, {18, 6}}, {PS_DOT, {3, 3}}, {PS_DASHDOT, {9, 6, 3, 6}}, {PS_DASHDOTDOT, {9, 3, 3, 3, 3, 3}}};
    std::map<std::pair<LONG, LONG>, COLORREF> colours;
    long position = 0;
    for (const POINT& point : path) {
      if (pen.width > 1) {
        // The rows tried reach further than the nib does; `PenNibRow` tells which of them it
        // covers and returns a half-open run.
        for (LONG dy = -pen.width; dy <= pen.width; ++dy) {
          LONG left = 0, right = 0;
          if (!platform::PenNibRow(pen.width, dy, left, right)) continue;
          for (LONG dx = left; dx < right; ++dx) colours.emplace(std::make_pair(point.y + dy, point.x + dx), colour);
        }
        continue;
      }
      bool on = true;
      if (auto pattern = kPatterns.find(pen.style); pattern != kPatterns.end()) {
        long period = 0, at = position;
        for (int length : pattern->second) period += length;
        // Finds the place within one repeat. For PS_DASH position 20 is past the 18 drawn pixels,
        // leaving 2, which falls in the gap of 6; position 24 starts the next dash.
        at %= period;
        for (std::size_t i = 0; i < pattern->second.size(); ++i) {
          if (at < pattern->second[i]) {
            on = i % 2 == 0;
            break;
          }
          at -= pattern->second[i];
        }
      }
      // Gap pixels count too, even when they are not painted, or the pattern would lose its
      // rhythm.
      ++position;
      if (on || pen.background == OPAQUE) colours.emplace(std::make_pair(point.y, point.x), on ? colour : gap);
    }
    Paint(colours, pen.mode);
  }
  const std::vector<COLORREF>& Pixels() const { return m_pixels; }

 private:
  int m_width, m_height;
  std::vector<COLORREF> m_pixels;
};

constexpr int kCanvasWidth = 48, kCanvasHeight = 32;

// Reads row by row, the same layout as `ReferenceCanvas`, so the two vectors compare directly.
std::vector<COLORREF> Read(const test::GdiCanvas& canvas) {
  std::vector<COLORREF> pixels;
  for (int y = 0; y < kCanvasHeight; ++y)
    for (int x = 0; x < kCanvasWidth; ++x) pixels.push_back(GetPixel(canvas.Dc(), x, y));
  return pixels;
}

// Ellipses and arcs drawn on a patterned canvas with every kind of pen, the brush and the mix
// modes, against the reference's pixels painted by the same rules.
TEST(ShapeRaster, DrawnEllipsesAndArcsMatchTheReference) {
  const std::vector<PenCase> pens{{PS_SOLID, 1, R2_COPYPEN, TRANSPARENT}, {PS_DASH, 1, R2_NOT, TRANSPARENT},
                                  {PS_DOT, 0, R2_XORPEN, OPAQUE},        {PS_DASHDOTDOT, 1, R2_COPYPEN, OPAQUE},
                                  {PS_SOLID, 2, R2_MERGEPEN, TRANSPARENT}, {PS_SOLID, 5, R2_NOTXORPEN, OPAQUE},
                                  {PS_NULL, 1, R2_XORPEN, OPAQUE},         {PS_DASHDOT, 1, R2_NOP, OPAQUE}};
  // These include a box one pixel wide, a reversed one, some crossing the canvas edges, one wholly
  // outside and an empty one.
  const std::vector<RECT> boxes{{4, 3, 44, 23}, {10, 5, 11, 30}, {-6, -4, 20, 9}, {40, 30, 7, 2},
                                {30, 10, 75, 60}, {-900, -900, -860, -880}, {5, 5, 5, 20}, {2, 20, 9, 27}};
  const COLORREF penColour = RGB(200, 30, 90), gapColour = RGB(10, 240, 70), brushColour = RGB(60, 60, 250);
  test::GdiCanvas canvas(kCanvasWidth, kCanvasHeight);
  // Each pixel gets a colour of its own, so a mix with the wrong pixel shows.
  std::vector<COLORREF> background;
  for (int y = 0; y < kCanvasHeight; ++y)
    for (int x = 0; x < kCanvasWidth; ++x) background.push_back(RGB(x * 5, y * 7, (x * y) % 256));
  // Figure 0 is the ellipse, 1 the counterclockwise arc and 2 the clockwise one.
  for (const PenCase& pen : pens)
    for (const RECT& box : boxes)
      for (int figure = 0; figure < 3; ++figure) {
        SCOPED_TRACE(testing::Message() << "style " << pen.style << " width " << pen.width << " mode " << pen.mode
                                        << " box " << box.left << "," << box.top << "," << box.right << ","
                                        << box.bottom << " figure " << figure);
        // The mix modes depend on what is already there, so each figure starts from the same
        // pattern.
        for (int y = 0; y < kCanvasHeight; ++y)
          for (int x = 0; x < kCanvasWidth; ++x)
            SetPixel(canvas.Dc(), x, y, background[static_cast<std::size_t>(y * kCanvasWidth + x)]);
        HPEN hPen = CreatePen(pen.style, pen.width, penColour);
        HBRUSH hBrush = CreateSolidBrush(brushColour);
        HGDIOBJ oldPen = SelectObject(canvas.Dc(), hPen), oldBrush = SelectObject(canvas.Dc(), hBrush);
        SetROP2(canvas.Dc(), pen.mode);
        SetBkMode(canvas.Dc(), pen.background);
        SetBkColor(canvas.Dc(), gapColour);
        SetArcDirection(canvas.Dc(), figure == 2 ? AD_CLOCKWISE : AD_COUNTERCLOCKWISE);
        const RECT ordered = reference::Ordered(box);
        const POINT start{ordered.right, ordered.top}, end{ordered.left + 1, ordered.bottom};
        ReferenceCanvas expected(kCanvasWidth, kCanvasHeight, background);
        if (figure == 0) {
          Ellipse(canvas.Dc(), box.left, box.top, box.right, box.bottom);
          const bool draws = pen.style != PS_NULL;
          // Without a pen the filled shape is one pixel smaller at the right and bottom: 4,3,44,23
          // becomes 4,3,43,22.
          const RECT shape = draws ? ordered : RECT{ordered.left, ordered.top, ordered.right - 1, ordered.bottom - 1};
          const std::vector<POINT> outline = reference::EllipseOutline(shape);
          std::map<std::pair<LONG, LONG>, COLORREF> fill;
          for (const PixelSpan& span : reference::EllipseSpans(shape))
            for (LONG x = span.left; x < span.right; ++x) fill.emplace(std::make_pair(span.y, x), brushColour);
          // The fill leaves out the whole outline, so the transparent gaps of a dashed pen show
          // the canvas, not the brush. A wide nib still reaches over the fill and mixes with it.
          if (draws)
            for (const POINT& point : outline) fill.erase({point.y, point.x});
          expected.Paint(fill, pen.mode);
          if (draws) expected.Stroke(outline, pen, penColour, gapColour);
        } else {
          Arc(canvas.Dc(), box.left, box.top, box.right, box.bottom, start.x, start.y, end.x, end.y);
          if (pen.style != PS_NULL)
            expected.Stroke(reference::ArcPixels(box, start, end, figure == 2), pen, penColour, gapColour);
        }
        EXPECT_EQ(Read(canvas), expected.Pixels());
        // The old objects go back first, because GDI objects must not be deleted while selected
        // into a device context.
        SelectObject(canvas.Dc(), oldPen);
        SelectObject(canvas.Dc(), oldBrush);
        DeleteObject(hPen);
        DeleteObject(hBrush);
      }
  SetROP2(canvas.Dc(), R2_COPYPEN);
}

}  // namespace
