// Gdiplus::LinearGradientBrush: two colours blended along a line, repeated beyond it
// (WrapModeTile, the platform's default) or mirrored (the flip modes).
//
// Pixel centres take the colour of their position along the line, the start colour exactly
// at the start point or the rectangle's start edge. The system widens its rectangles by a
// pixel on each side, (left − 1, top, width + 2, height), so the filled area never reaches
// the point where the tiled gradient starts over.
#pragma once

#include "platform/gdi/GdiplusBrush.h"

namespace Gdiplus {

class LinearGradientBrush : public Brush {
 public:
  LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1, const Color& color2);
  LinearGradientBrush(const Point& point1, const Point& point2, const Color& color1, const Color& color2);
  LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, LinearGradientMode mode);
  LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2, LinearGradientMode mode);
  // The line at `angle` degrees clockwise from the x axis, spanning the rectangle from the
  // corner where it starts to the opposite corner.
  LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, REAL angle, BOOL isAngleScalable = FALSE);
  LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2, REAL angle, BOOL isAngleScalable = FALSE);

  Brush* Clone() const override;
  Status GetLinearColors(Color* colors) const;
  Status SetLinearColors(const Color& color1, const Color& color2);
  Status GetRectangle(RectF* rect) const;
  Status SetWrapMode(WrapMode mode);
  WrapMode GetWrapMode() const { return m_wrap; }
  cairo_pattern_t* CreatePattern(bool halfPixel) const override;

 private:
  LinearGradientBrush() : Brush(BrushTypeLinearGradient) {}
  void SetFromAngle(const RectF& rect, double degrees);

  PointF m_start;
  PointF m_end;
  Color m_colors[2];
  RectF m_rect;
  WrapMode m_wrap = WrapModeTile;
};

}  // namespace Gdiplus
