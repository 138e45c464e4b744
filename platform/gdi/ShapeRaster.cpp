#include "platform/gdi/ShapeRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>

namespace platform {

namespace {

std::int64_t FloorDivide(std::int64_t numerator, std::int64_t denominator) {
  std::int64_t quotient = numerator / denominator;
  if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) --quotient;
  return quotient;
}

struct EllipseBox {
  std::int64_t sumX, sumY, width, height;  // centre doubled: sumX = left + right
  explicit EllipseBox(const RECT& box)
      : sumX(box.left + box.right), sumY(box.top + box.bottom), width(box.right - box.left),
        height(box.bottom - box.top) {}
  bool Inside(std::int64_t x, std::int64_t y) const {
    std::int64_t dx = 2 * x + 1 - sumX, dy = 2 * y + 1 - sumY;
    return dx * dx * height * height + dy * dy * width * width <= width * width * height * height;
  }
};

RECT Ordered(const RECT& box) {
  return {std::min(box.left, box.right), std::min(box.top, box.bottom), std::max(box.left, box.right),
          std::max(box.top, box.bottom)};
}

// Screen angle of a pixel centre around the box centre: counter-clockwise as seen, 0 to 2π.
double ScreenAngle(const RECT& box, double x, double y) {
  double angle = std::atan2(-(y - (box.top + box.bottom) / 2.0), x - (box.left + box.right) / 2.0);
  return angle < 0 ? angle + 2 * M_PI : angle;
}

}  // namespace

namespace {

// A line's pixels counted from its start: along the major axis one pixel a step, across it
// the nearest pixel. Products of a step and a delta can pass 64 bits, so they are taken in 128.
struct LineWalk {
  std::int64_t majorFrom, minorFrom, majorStep, length, minorDelta;
  bool tieDown;

  std::int64_t Major(std::int64_t i) const { return majorFrom + i * majorStep; }
  std::int64_t Minor(std::int64_t i) const {
    const __int128 n = static_cast<__int128>(i) * minorDelta, d = length;
    // Nearest integer to n / d; a tie goes down when `tieDown`, else up.
    const __int128 step = tieDown ? -FloorDivideWide(-(2 * n - d), 2 * d) : FloorDivideWide(2 * n + d, 2 * d);
    return minorFrom + static_cast<std::int64_t>(step);
  }

  static __int128 FloorDivideWide(__int128 numerator, __int128 denominator) {
    __int128 quotient = numerator / denominator;
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) --quotient;
    return quotient;
  }
};

// The first step in [low, high) at which `holds` (false, then true along the line), else high.
template <typename Predicate>
std::int64_t FirstStep(std::int64_t low, std::int64_t high, Predicate holds) {
  while (low < high) {
    const std::int64_t middle = low + (high - low) / 2;
    if (holds(middle)) high = middle;
    else low = middle + 1;
  }
  return low;
}

// The steps [first, last) whose pixels lie within [majorLow, majorHigh) x [minorLow, minorHigh):
// the major coordinate moves one way and the minor one never turns back, so they are one run.
void VisibleSteps(const LineWalk& walk, std::int64_t majorLow, std::int64_t majorHigh, std::int64_t minorLow,
                  std::int64_t minorHigh, std::int64_t& first, std::int64_t& last) {
  if (walk.majorStep > 0) first = majorLow - walk.majorFrom, last = majorHigh - walk.majorFrom;
  else first = walk.majorFrom - majorHigh + 1, last = walk.majorFrom - majorLow + 1;
  first = std::clamp<std::int64_t>(first, 0, walk.length);
  last = std::clamp<std::int64_t>(last, first, walk.length);
  const bool rising = walk.minorDelta >= 0;
  const std::int64_t entered = FirstStep(first, last, [&](std::int64_t i) {
    return rising ? walk.Minor(i) >= minorLow : walk.Minor(i) < minorHigh;
  });
  last = FirstStep(entered, last, [&](std::int64_t i) {
    return rising ? walk.Minor(i) >= minorHigh : walk.Minor(i) < minorLow;
  });
  first = entered;
}

}  // namespace

void AppendLinePixelsWithin(POINT from, POINT to, const PixelWindow& window, std::vector<POINT>& pixels,
                            std::int64_t& before, std::int64_t& after) {
  const std::int64_t dx = std::int64_t{to.x} - from.x, dy = std::int64_t{to.y} - from.y;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  LineWalk walk{};
  if (xMajor) walk = {from.x, from.y, dx < 0 ? -1 : 1, std::llabs(dx), dy, true};
  else walk = {from.y, from.x, dy < 0 ? -1 : 1, std::llabs(dy), dx, false};
  std::int64_t first = 0, last = 0;
  if (xMajor) VisibleSteps(walk, window.left, window.right, window.top, window.bottom, first, last);
  else VisibleSteps(walk, window.top, window.bottom, window.left, window.right, first, last);
  before = first;
  after = walk.length - last;
  pixels.reserve(pixels.size() + static_cast<std::size_t>(last - first));
  for (std::int64_t i = first; i < last; ++i) {
    const LONG major = static_cast<LONG>(walk.Major(i)), minor = static_cast<LONG>(walk.Minor(i));
    pixels.push_back(xMajor ? POINT{major, minor} : POINT{minor, major});
  }
}

namespace {

// Every pixel a LONG can name.
constexpr PixelWindow kEverywhere{std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::min(),
                                  std::int64_t{std::numeric_limits<LONG>::max()} + 1,
                                  std::int64_t{std::numeric_limits<LONG>::max()} + 1};

}  // namespace

void AppendLinePixels(POINT from, POINT to, std::vector<POINT>& pixels) {
  std::int64_t before = 0, after = 0;
  AppendLinePixelsWithin(from, to, kEverywhere, pixels, before, after);
}

void EllipseSpans(const RECT& rawBox, std::vector<PixelSpan>& spans) {
  RECT box = Ordered(rawBox);
  spans.clear();
  if (box.right == box.left || box.bottom == box.top) return;
  EllipseBox ellipse(box);
  const std::int64_t centreTwice = ellipse.sumX;  // pixels x with 2x + 1 nearest to this are central
  const std::int64_t width = ellipse.width, height = ellipse.height;
  // Up to 2^15 both ways the inside test cannot overflow and grows with the distance from the
  // centre, so a square root finds the edge and the exact test only settles its rounding.
  const bool direct = width <= (1 << 15) && height <= (1 << 15);
  const std::int64_t parity = (centreTwice + 1) & 1;  // of 2x + 1 - centreTwice
  const LONG middle = static_cast<LONG>(FloorDivide(centreTwice - 1, 2));
  spans.reserve(static_cast<std::size_t>(height));
  for (LONG y = box.top; y < box.bottom; ++y) {
    LONG left = 0;
    if (direct) {
      // |2x + 1 - centreTwice| · height ≤ width · sqrt(height² - dy²)
      const std::int64_t dy = 2 * std::int64_t{y} + 1 - ellipse.sumY;
      const std::int64_t room = width * width * (height * height - dy * dy);
      if (room < 0) continue;
      std::int64_t reach = static_cast<std::int64_t>(std::sqrt(static_cast<double>(room)) / static_cast<double>(height));
      while ((reach + 1) * (reach + 1) * height * height <= room) ++reach;
      while (reach >= 0 && reach * reach * height * height > room) --reach;
      if ((reach & 1) != parity) --reach;
      if (reach < 0) continue;
      left = static_cast<LONG>((centreTwice - 1 - reach) / 2);
    } else {
      // The span is symmetric about the centre; walk out from the middle to its edge.
      if (!ellipse.Inside(middle, y) && !ellipse.Inside(middle + 1, y)) continue;
      left = ellipse.Inside(middle, y) ? middle : middle + 1;
      while (left > box.left && ellipse.Inside(left - 1, y)) --left;
    }
    LONG right = static_cast<LONG>(centreTwice - 1 - left);  // mirror of `left`
    spans.push_back({y, left, right + 1});
  }
}

std::vector<PixelSpan> EllipseSpans(const RECT& box) {
  std::vector<PixelSpan> spans;
  EllipseSpans(box, spans);
  return spans;
}

bool EllipseInner(const std::vector<PixelSpan>& spans, std::size_t row, LONG& left, LONG& right) {
  if (row == 0 || row + 1 >= spans.size()) return false;
  const PixelSpan &above = spans[row - 1], &here = spans[row], &below = spans[row + 1];
  left = std::max({here.left + 1, above.left, below.left});
  right = std::min({here.right - 1, above.right, below.right});
  return left < right;
}

namespace {

// The eight stretches of the outline in drawing order: angle 0, the upper right quadrant, π/2,
// upper left, π, lower left, 3π/2, lower right. Pixels at one of the four axis angles share it.
constexpr int kStretches = 8;
bool OnAxis(int stretch) { return stretch % 2 == 0; }

void OrderedOutline(const RECT& box, const std::vector<PixelSpan>& spans, std::vector<POINT>& pixels,
                    std::size_t (&starts)[kStretches + 1]) {
  pixels.clear();
  std::fill(std::begin(starts), std::end(starts), std::size_t{0});
  if (spans.empty()) return;
  // Pixel centres relative to the box centre, doubled: u = 2x + 1 - sumX to the right and
  // v = sumY - 2y - 1 upwards. The drawing order is by screen angle from the right end of the
  // middle, counter-clockwise. Within a quadrant the outline climbs one row after another, so
  // rows and the pixels of a row already come in angle order; pixels on an axis share their
  // angle and come in reading order (left to right, top to bottom), as do the centre pixel and
  // the middle row's right half at angle 0.
  const std::int64_t sumX = std::int64_t{box.left} + box.right, sumY = std::int64_t{box.top} + box.bottom;
  const std::int64_t columnMiddle = FloorDivide(sumX - 1, 2), rowMiddle = FloorDivide(sumY - 1, 2);
  const bool centreColumn = (sumX & 1) != 0, centreRow = (sumY & 1) != 0;
  // Columns [.., leftEnd) lie left of the centre, [rightStart, ..) right of it; with an odd
  // width the column between is on the vertical axis. Rows likewise.
  const std::int64_t leftEnd = centreColumn ? columnMiddle : columnMiddle + 1, rightStart = columnMiddle + 1;
  const std::int64_t upperEnd = centreRow ? rowMiddle : rowMiddle + 1, lowerStart = rowMiddle + 1;
  const std::int64_t firstY = spans.front().y, count = static_cast<std::int64_t>(spans.size());
  auto rowIndex = [&](std::int64_t y) { return std::clamp<std::int64_t>(y - firstY, 0, count); };
  const std::int64_t upper = rowIndex(upperEnd), lower = rowIndex(lowerStart);
  pixels.reserve(static_cast<std::size_t>(4 * count + 2 * (spans[static_cast<std::size_t>(count / 2)].right -
                                                             spans[static_cast<std::size_t>(count / 2)].left)));

  // The outline pixels of row `row` within columns [low, high), left to right or back.
  auto addRow = [&](std::int64_t row, std::int64_t low, std::int64_t high, bool backwards) {
    const PixelSpan& span = spans[static_cast<std::size_t>(row)];
    LONG innerLeft = 0, innerRight = 0;
    std::int64_t pieces[2][2] = {{span.left, span.right}, {0, 0}};
    int parts = 1;
    if (EllipseInner(spans, static_cast<std::size_t>(row), innerLeft, innerRight)) {
      pieces[0][1] = innerLeft;
      pieces[1][0] = innerRight;
      pieces[1][1] = span.right;
      parts = 2;
    }
    for (int p = 0; p < parts; ++p) {
      const auto& piece = pieces[backwards ? parts - 1 - p : p];
      const std::int64_t first = std::max(piece[0], low), last = std::min(piece[1], high);
      if (backwards) {
        for (std::int64_t x = last - 1; x >= first; --x) pixels.push_back({static_cast<LONG>(x), span.y});
      } else {
        for (std::int64_t x = first; x < last; ++x) pixels.push_back({static_cast<LONG>(x), span.y});
      }
    }
  };
  constexpr std::int64_t kFar = std::numeric_limits<std::int64_t>::max(), kNear = std::numeric_limits<std::int64_t>::min();
  const std::int64_t axisLow = centreColumn ? columnMiddle : 0, axisHigh = centreColumn ? columnMiddle + 1 : 0;
  const bool middleRow = centreRow && upper < lower;
  int stretch = 0;
  auto next = [&] { starts[++stretch] = pixels.size(); };
  if (middleRow) addRow(upper, leftEnd, kFar, false);  // angle 0
  next();
  for (std::int64_t r = upper - 1; r >= 0; --r) addRow(r, rightStart, kFar, true);  // up the right
  next();
  for (std::int64_t r = 0; r < upper; ++r) addRow(r, axisLow, axisHigh, false);  // π/2
  next();
  for (std::int64_t r = 0; r < upper; ++r) addRow(r, kNear, leftEnd, true);  // down the left
  next();
  if (middleRow) addRow(upper, kNear, leftEnd, false);  // π
  next();
  for (std::int64_t r = lower; r < count; ++r) addRow(r, kNear, leftEnd, false);  // on down the left
  next();
  for (std::int64_t r = lower; r < count; ++r) addRow(r, axisLow, axisHigh, false);  // 3π/2
  next();
  for (std::int64_t r = count - 1; r >= lower; --r) addRow(r, rightStart, kFar, false);  // up the right
  next();
}

}  // namespace

void EllipseOutline(const RECT& box, const std::vector<PixelSpan>& spans, std::vector<POINT>& pixels) {
  std::size_t starts[kStretches + 1];
  OrderedOutline(Ordered(box), spans, pixels, starts);
}

std::vector<POINT> EllipseOutline(const RECT& box) {
  std::vector<PixelSpan> spans;
  EllipseSpans(box, spans);
  std::vector<POINT> pixels;
  EllipseOutline(box, spans, pixels);
  return pixels;
}

std::vector<POINT> ArcPixels(const RECT& rawBox, POINT start, POINT end, bool clockwise) {
  const RECT box = Ordered(rawBox);
  std::vector<PixelSpan> spans;
  EllipseSpans(box, spans);
  std::vector<POINT> outline;
  std::size_t starts[kStretches + 1];
  OrderedOutline(box, spans, outline, starts);
  if (outline.empty()) return outline;
  if (clockwise) {
    // Backwards round the outline; pixels sharing an angle keep their order.
    std::vector<POINT> backwards;
    backwards.reserve(outline.size());
    for (int stretch = kStretches - 1; stretch >= 0; --stretch) {
      auto first = outline.begin() + static_cast<std::ptrdiff_t>(starts[stretch]);
      auto last = outline.begin() + static_cast<std::ptrdiff_t>(starts[stretch + 1]);
      if (OnAxis(stretch)) backwards.insert(backwards.end(), first, last);
      else backwards.insert(backwards.end(), std::make_reverse_iterator(last), std::make_reverse_iterator(first));
    }
    outline.swap(backwards);
  }
  // How far round from `start` a pixel lies only grows along the outline (taken in the arc's
  // direction) from the first pixel at or past `start`, wrapping round once; so the arc is the
  // first stretch of that rotation, found by halving with the angles of a few pixels only.
  const double startAngle = ScreenAngle(box, start.x, start.y), endAngle = ScreenAngle(box, end.x, end.y);
  auto sweepFromStart = [&](double angle) {
    double sweep = clockwise ? startAngle - angle : angle - startAngle;
    return sweep < 0 ? sweep + 2 * M_PI : sweep;
  };
  auto pixelAngle = [&](const POINT& pixel) { return ScreenAngle(box, pixel.x + 0.5, pixel.y + 0.5); };
  double sweep = sweepFromStart(endAngle);
  if (sweep == 0) sweep = 2 * M_PI;
  const auto beforeStart = [&](const POINT& pixel) {
    const double angle = pixelAngle(pixel);
    return (clockwise ? startAngle - angle : angle - startAngle) < 0;
  };
  const std::size_t count = outline.size();
  const std::size_t first =
      static_cast<std::size_t>(std::partition_point(outline.begin(), outline.end(), beforeStart) - outline.begin());
  std::size_t low = 0, high = count;  // the rotation's pixels [0, low) lie on the arc, [high, count) do not
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (sweepFromStart(pixelAngle(outline[(first + middle) % count])) <= sweep) low = middle + 1;
    else high = middle;
  }
  std::rotate(outline.begin(), outline.begin() + static_cast<std::ptrdiff_t>(first), outline.end());
  outline.resize(low);
  return outline;
}

std::vector<PixelSpan> PolygonSpans(const POINT* points, int count, bool winding) {
  return PolygonSpans(points, count, winding, kEverywhere);
}

std::vector<PixelSpan> PolygonSpans(const POINT* points, int count, bool winding, const PixelWindow& window) {
  std::vector<PixelSpan> spans;
  if (!points || count < 3) return spans;
  std::int64_t top = points[0].y, bottom = points[0].y;
  for (int i = 1; i < count; ++i) {
    top = std::min<std::int64_t>(top, points[i].y);
    bottom = std::max<std::int64_t>(bottom, points[i].y);
  }
  top = std::max(top, window.top);
  bottom = std::min(bottom, window.bottom);
  struct Crossing {
    double x;
    int direction;
  };
  // Columns are held to the window before they become LONGs: an edge may run far outside it.
  const double leftmost = static_cast<double>(window.left);
  const double rightmost = static_cast<double>(std::min<std::int64_t>(window.right, std::numeric_limits<LONG>::max()));
  std::vector<Crossing> crossings;
  for (std::int64_t row = top; row < bottom; ++row) {
    const LONG y = static_cast<LONG>(row);
    double centreY = y + 0.5;
    crossings.clear();
    for (int i = 0; i < count; ++i) {
      const POINT& a = points[i];
      const POINT& b = points[(i + 1) % count];
      if (a.y == b.y) continue;
      bool down = b.y > a.y;
      double low = down ? a.y : b.y, high = down ? b.y : a.y;
      if (centreY < low || centreY >= high) continue;
      double x = a.x + (centreY - a.y) * (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y);
      crossings.push_back({x, down ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    int inside = 0;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
      inside = winding ? inside + crossings[i].direction : inside ^ 1;
      if (inside == 0) continue;
      // Pixel centres x + 0.5 in [x_in, x_out): left edges in, right edges out.
      const double left = std::clamp(std::ceil(crossings[i].x - 0.5), leftmost, rightmost);
      const double right = std::clamp(std::ceil(crossings[i + 1].x - 0.5), leftmost, rightmost);
      if (right > left) spans.push_back({y, static_cast<LONG>(left), static_cast<LONG>(right)});
    }
  }
  return spans;
}

bool PenNibRow(LONG width, LONG dy, LONG& left, LONG& right) {
  const double radius = width / 2.0;
  const double centre = (width % 2 == 0) ? 0.5 : 0.0;
  const double oy = dy - centre;
  const double room = radius * radius - oy * oy;
  if (room < 0) return false;
  // The square root gives the edge columns; the exact test settles the rounding either way.
  auto inside = [&](LONG dx) {
    const double ox = dx - centre;
    return ox * ox + oy * oy <= radius * radius;
  };
  const double half = std::sqrt(room);
  LONG first = static_cast<LONG>(std::ceil(centre - half));
  LONG last = static_cast<LONG>(std::floor(centre + half));
  while (inside(first - 1)) --first;
  while (first <= last && !inside(first)) ++first;
  while (inside(last + 1)) ++last;
  while (last >= first && !inside(last)) --last;
  if (first > last) return false;
  left = first;
  right = last + 1;
  return true;
}

}  // namespace platform
