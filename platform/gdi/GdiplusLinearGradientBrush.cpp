/*
 * Turns two points, or a rectangle and an angle, into a line with a colour at each end, and gives
 * it to Cairo as a linear pattern. The constructors fix the line: the integer forms convert and
 * delegate, and the rectangle forms go through SetFromAngle. The setters change colours and wrap
 * mode without touching the line, and CreatePattern builds a new pattern from the current fields
 * on each call. Refused input leaves a usable object with a status recorded.
 */
#include "platform/gdi/GdiplusLinearGradientBrush.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace Gdiplus {

namespace {

void AddStop(cairo_pattern_t* pattern, double offset, const Color& color) {
  // Cairo takes channels from 0 to 1, not premultiplied by alpha, so each byte is divided by 255:
  // 51 gives 0.2.
  cairo_pattern_add_color_stop_rgba(pattern, offset, color.GetR() / 255.0, color.GetG() / 255.0, color.GetB() / 255.0,
                                    color.GetA() / 255.0);
}

}  // namespace

LinearGradientBrush::LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1, const Color& color2)
    : Brush(BrushTypeLinearGradient), m_start(point1), m_end(point2), m_colors{color1, color2} {
  // The box has a positive size whichever way the line runs: (10, 40) to (30, 20) gives X 10, Y
  // 20, width 20, height 20.
  m_rect = RectF(std::min(point1.X, point2.X), std::min(point1.Y, point2.Y), std::fabs(point2.X - point1.X),
                 std::fabs(point2.Y - point1.Y));
  if (point1.X == point2.X && point1.Y == point2.Y) SetStatus(OutOfMemory);
}

LinearGradientBrush::LinearGradientBrush(const Point& point1, const Point& point2, const Color& color1, const Color& color2)
    : LinearGradientBrush(PointF(point1), PointF(point2), color1, color2) {}

LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, LinearGradientMode mode)
    : Brush(BrushTypeLinearGradient), m_colors{color1, color2}, m_rect(rect) {
  // Indexed by the mode's value, so the order must follow the enum; a value out of range falls
  // back to 0 degrees.
  static const double kAngles[] = {0, 90, 45, 135};
  SetFromAngle(rect, mode >= LinearGradientModeHorizontal && mode <= LinearGradientModeBackwardDiagonal ? kAngles[mode] : 0);
}

LinearGradientBrush::LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2, LinearGradientMode mode)
    : LinearGradientBrush(RectF(rect), color1, color2, mode) {}

LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, REAL angle, BOOL)
    : Brush(BrushTypeLinearGradient), m_colors{color1, color2}, m_rect(rect) {
  SetFromAngle(rect, angle);
}

LinearGradientBrush::LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2, REAL angle,
                                         BOOL isAngleScalable)
    : LinearGradientBrush(RectF(rect), color1, color2, angle, isAngleScalable) {}

void LinearGradientBrush::SetFromAngle(const RectF& rect, double degrees) {
  if (rect.Width <= 0 || rect.Height <= 0) SetStatus(OutOfMemory);
  const double radians = degrees * 3.14159265358979323846 / 180;
  const double dx = std::cos(radians), dy = std::sin(radians);
  // The corners' positions along the direction: the least is the start, the most the end.
  const double xs[] = {rect.X, rect.GetRight()}, ys[] = {rect.Y, rect.GetBottom()};
  double least = 0, most = 0;
  // The first corner sets both bounds. With X at 10 and angle 0 the positions start at 10, and a
  // least left at 0 would start the line too early.
  bool first = true;
  for (double x : xs)
    for (double y : ys) {
      double along = x * dx + y * dy;
      if (first || along < least) least = along;
      if (first || along > most) most = along;
      first = false;
    }
  // The line passes through the rectangle's centre, reaching as far each way as the outermost
  // corners project. For 100 by 50 at the origin and 45 degrees, least is 0, most about 106.07 and
  // centre 53.03, so it runs from (12.5, -12.5) to (87.5, 62.5).
  const double cx = rect.X + rect.Width / 2.0, cy = rect.Y + rect.Height / 2.0, centre = cx * dx + cy * dy;
  m_start = PointF(static_cast<REAL>(cx + (least - centre) * dx), static_cast<REAL>(cy + (least - centre) * dy));
  m_end = PointF(static_cast<REAL>(cx + (most - centre) * dx), static_cast<REAL>(cy + (most - centre) * dy));
}

Brush* LinearGradientBrush::Clone() const {
  auto* copy = new LinearGradientBrush();
  copy->m_start = m_start;
  copy->m_end = m_end;
  copy->m_colors[0] = m_colors[0];
  copy->m_colors[1] = m_colors[1];
  copy->m_rect = m_rect;
  copy->m_wrap = m_wrap;
  return copy;
}

Status LinearGradientBrush::GetLinearColors(Color* colors) const {
  if (!colors) return SetStatus(InvalidParameter);
  colors[0] = m_colors[0];
  colors[1] = m_colors[1];
  return Ok;
}

Status LinearGradientBrush::SetLinearColors(const Color& color1, const Color& color2) {
  m_colors[0] = color1;
  m_colors[1] = color2;
  return Ok;
}

Status LinearGradientBrush::GetRectangle(RectF* rect) const {
  if (!rect) return SetStatus(InvalidParameter);
  *rect = m_rect;
  return Ok;
}

Status LinearGradientBrush::SetWrapMode(WrapMode mode) {
  if (mode == WrapModeClamp) return SetStatus(InvalidParameter);  // as on the platform
  m_wrap = mode;
  return Ok;
}

cairo_pattern_t* LinearGradientBrush::CreatePattern(bool) const {
  cairo_pattern_t* pattern = cairo_pattern_create_linear(m_start.X, m_start.Y, m_end.X, m_end.Y);
  AddStop(pattern, 0, m_colors[0]);
  AddStop(pattern, 1, m_colors[1]);
  // Clamp cannot occur here, since SetWrapMode refuses it, so what is not Tile is a flip mode. The
  // caller owns the returned pattern.
  cairo_pattern_set_extend(pattern, m_wrap == WrapModeTile ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_REFLECT);
  return pattern;
}

}  // namespace Gdiplus
