// Gdiplus::PathGradientBrush: colours blended from a centre point to the points of a polygon.
//
// Each edge of the polygon and the centre make a triangle, painted as a Cairo mesh patch
// whose colour runs linearly from the centre colour at the centre to the edge, where it
// runs linearly between the two surround colours of the edge's ends. That is the
// platform's blend along every ray from the centre (without its gamma and blend options,
// which the system does not set). Outside the polygon the brush paints nothing.
#pragma once

#include <vector>

#include "platform/gdi/GdiplusBrush.h"

namespace Gdiplus {

class PathGradientBrush : public Brush {
 public:
  PathGradientBrush(const PointF* points, INT count, WrapMode wrapMode = WrapModeClamp);
  PathGradientBrush(const Point* points, INT count, WrapMode wrapMode = WrapModeClamp);

  Brush* Clone() const override;
  Status SetCenterColor(const Color& color);
  Status GetCenterColor(Color* color) const;
  Status SetCenterPoint(const PointF& point);
  Status GetCenterPoint(PointF* point) const;
  // At most one colour per point; a shorter list repeats its last colour. `count` is set to
  // the colours taken.
  Status SetSurroundColors(const Color* colors, INT* count);
  INT GetPointCount() const { return static_cast<INT>(m_points.size()); }
  cairo_pattern_t* CreatePattern(bool halfPixel) const override;

 private:
  std::vector<PointF> m_points;
  std::vector<Color> m_surround;
  Color m_centerColor = Color(Color::White);
  PointF m_center;
  WrapMode m_wrap;
};

}  // namespace Gdiplus
