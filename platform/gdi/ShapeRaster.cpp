#include "platform/gdi/ShapeRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace platform {

namespace {

std::int64_t FloorDivide(std::int64_t numerator, std::int64_t denominator) {
  std::int64_t quotient = numerator / denominator;
  if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) --quotient;
  return quotient;
}

// Nearest integer to n / d (d > 0); a tie goes down when `tieDown`, else up.
LONG NearestStep(std::int64_t n, std::int64_t d, bool tieDown) {
  if (tieDown) return static_cast<LONG>(-FloorDivide(-(2 * n - d), 2 * d));
  return static_cast<LONG>(FloorDivide(2 * n + d, 2 * d));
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

void AppendLinePixels(POINT from, POINT to, std::vector<POINT>& pixels) {
  std::int64_t dx = static_cast<std::int64_t>(to.x) - from.x, dy = static_cast<std::int64_t>(to.y) - from.y;
  std::int64_t adx = std::llabs(dx), ady = std::llabs(dy);
  if (adx >= ady) {
    LONG stepX = dx < 0 ? -1 : 1;
    for (std::int64_t i = 0; i < adx; ++i)
      pixels.push_back({from.x + static_cast<LONG>(i) * stepX, from.y + NearestStep(i * dy, adx, true)});
    return;
  }
  LONG stepY = dy < 0 ? -1 : 1;
  for (std::int64_t i = 0; i < ady; ++i)
    pixels.push_back({from.x + NearestStep(i * dx, ady, false), from.y + static_cast<LONG>(i) * stepY});
}

std::vector<PixelSpan> EllipseSpans(const RECT& rawBox) {
  RECT box = Ordered(rawBox);
  std::vector<PixelSpan> spans;
  if (box.right == box.left || box.bottom == box.top) return spans;
  EllipseBox ellipse(box);
  std::int64_t centreTwice = ellipse.sumX;  // pixels x with 2x + 1 nearest to this are central
  for (LONG y = box.top; y < box.bottom; ++y) {
    // The span is symmetric about the centre; walk out from the middle to its edge.
    LONG middle = static_cast<LONG>(FloorDivide(centreTwice - 1, 2));
    if (!ellipse.Inside(middle, y) && !ellipse.Inside(middle + 1, y)) continue;
    LONG left = ellipse.Inside(middle, y) ? middle : middle + 1;
    while (left > box.left && ellipse.Inside(left - 1, y)) --left;
    LONG right = static_cast<LONG>(centreTwice - 1 - left);  // mirror of `left`
    spans.push_back({y, left, right + 1});
  }
  return spans;
}

namespace {

struct AngledPixel {
  double angle;  // screen angle of the pixel's centre
  POINT pixel;
};

// The outline in drawing order, each pixel with its angle worked out once: the sorts and the
// arc's choice compare angles many times over.
std::vector<AngledPixel> AngledOutline(const RECT& box) {
  std::vector<PixelSpan> spans = EllipseSpans(box);
  std::vector<AngledPixel> pixels;
  auto spanOf = [&](std::size_t index, LONG x) {
    return index < spans.size() && spans[index].left <= x && x < spans[index].right;
  };
  for (std::size_t i = 0; i < spans.size(); ++i) {
    for (LONG x = spans[i].left; x < spans[i].right; ++x) {
      bool edge = x == spans[i].left || x == spans[i].right - 1 || i == 0 || !spanOf(i - 1, x) ||
                  !spanOf(i + 1, x) || spans[i - 1].y != spans[i].y - 1;
      if (edge) pixels.push_back({ScreenAngle(box, x + 0.5, spans[i].y + 0.5), {x, spans[i].y}});
    }
  }
  // Drawing order: by screen angle from the right end of the middle, counter-clockwise.
  std::stable_sort(pixels.begin(), pixels.end(),
                   [](const AngledPixel& a, const AngledPixel& b) { return a.angle < b.angle; });
  return pixels;
}

}  // namespace

std::vector<POINT> EllipseOutline(const RECT& rawBox) {
  const std::vector<AngledPixel> outline = AngledOutline(Ordered(rawBox));
  std::vector<POINT> pixels;
  pixels.reserve(outline.size());
  for (const AngledPixel& entry : outline) pixels.push_back(entry.pixel);
  return pixels;
}

std::vector<POINT> ArcPixels(const RECT& rawBox, POINT start, POINT end, bool clockwise) {
  RECT box = Ordered(rawBox);
  const std::vector<AngledPixel> outline = AngledOutline(box);
  double startAngle = ScreenAngle(box, start.x, start.y), endAngle = ScreenAngle(box, end.x, end.y);
  auto sweepFromStart = [&](double angle) {
    double sweep = clockwise ? startAngle - angle : angle - startAngle;
    return sweep < 0 ? sweep + 2 * M_PI : sweep;
  };
  double sweep = sweepFromStart(endAngle);
  if (sweep == 0) sweep = 2 * M_PI;
  std::vector<std::pair<double, POINT>> chosen;
  for (const AngledPixel& entry : outline) {
    double along = sweepFromStart(entry.angle);
    if (along <= sweep) chosen.push_back({along, entry.pixel});
  }
  std::stable_sort(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<POINT> pixels;
  pixels.reserve(chosen.size());
  for (const auto& entry : chosen) pixels.push_back(entry.second);
  return pixels;
}

std::vector<PixelSpan> PolygonSpans(const POINT* points, int count, bool winding) {
  std::vector<PixelSpan> spans;
  if (!points || count < 3) return spans;
  LONG top = points[0].y, bottom = points[0].y;
  for (int i = 1; i < count; ++i) top = std::min(top, points[i].y), bottom = std::max(bottom, points[i].y);
  struct Crossing {
    double x;
    int direction;
  };
  std::vector<Crossing> crossings;
  for (LONG y = top; y < bottom; ++y) {
    double centreY = y + 0.5;
    crossings.clear();
    for (int i = 0; i < count; ++i) {
      const POINT& a = points[i];
      const POINT& b = points[(i + 1) % count];
      if (a.y == b.y) continue;
      bool down = b.y > a.y;
      double low = down ? a.y : b.y, high = down ? b.y : a.y;
      if (centreY < low || centreY >= high) continue;
      double x = a.x + (centreY - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
      crossings.push_back({x, down ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    int inside = 0;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
      inside = winding ? inside + crossings[i].direction : inside ^ 1;
      if (inside == 0) continue;
      // Pixel centres x + 0.5 in [x_in, x_out): left edges in, right edges out.
      LONG left = static_cast<LONG>(std::ceil(crossings[i].x - 0.5));
      LONG right = static_cast<LONG>(std::ceil(crossings[i + 1].x - 0.5));
      if (right > left) spans.push_back({y, left, right});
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
