/*
 * Keeps a polygon with one colour per point and a centre with its own colour, and turns them into
 * a Cairo mesh with one patch per edge. The constructor fixes the points and gives the surround
 * list the same length, which CreatePattern relies on when it indexes both together. The setters
 * then replace colours or the centre, but never the number of points.
 */
#include "platform/gdi/GdiplusPathGradientBrush.h"

#include <cairo.h>

#include <algorithm>
#include <vector>

namespace Gdiplus {

namespace {

void CornerColor(cairo_pattern_t* mesh, unsigned corner, const Color& color) {
  cairo_mesh_pattern_set_corner_color_rgba(mesh, corner, color.GetR() / 255.0, color.GetG() / 255.0, color.GetB() / 255.0,
                                           color.GetA() / 255.0);
}

}  // namespace

PathGradientBrush::PathGradientBrush(const PointF* points, INT count, WrapMode wrapMode)
    : Brush(BrushTypePathGradient), m_wrap(wrapMode) {
  if (!points || count < 2) {
    SetStatus(OutOfMemory);
    return;
  }
  m_points.assign(points, points + count);
  m_surround.assign(m_points.size(), Color(Color::White));
  double x = 0, y = 0;
  for (const PointF& p : m_points) {
    x += p.X;
    y += p.Y;
  }
  // The default centre is the mean of the points, not the centroid of the area: (0, 0), (10, 0),
  // (10, 10), (0, 10) give (5, 5).
  m_center = PointF(static_cast<REAL>(x / count), static_cast<REAL>(y / count));
}

// The temporary vector lives until the delegated constructor has copied its points, and max keeps
// a negative count from forming a reversed range.
PathGradientBrush::PathGradientBrush(const Point* points, INT count, WrapMode wrapMode)
    : PathGradientBrush(points ? std::vector<PointF>(points, points + std::max(count, 0)).data() : nullptr, count, wrapMode) {}

Brush* PathGradientBrush::Clone() const {
  // The constructor resets surround colours and centre to defaults, so they are copied afterwards.
  auto* copy = new PathGradientBrush(m_points.data(), static_cast<INT>(m_points.size()), m_wrap);
  copy->m_surround = m_surround;
  copy->m_centerColor = m_centerColor;
  copy->m_center = m_center;
  return copy;
}

Status PathGradientBrush::SetCenterColor(const Color& color) {
  m_centerColor = color;
  return Ok;
}

Status PathGradientBrush::GetCenterColor(Color* color) const {
  if (!color) return SetStatus(InvalidParameter);
  *color = m_centerColor;
  return Ok;
}

Status PathGradientBrush::SetCenterPoint(const PointF& point) {
  m_center = point;
  return Ok;
}

Status PathGradientBrush::GetCenterPoint(PointF* point) const {
  if (!point) return SetStatus(InvalidParameter);
  *point = m_center;
  return Ok;
}

Status PathGradientBrush::SetSurroundColors(const Color* colors, INT* count) {
  if (!colors || !count || *count < 1 || *count > static_cast<INT>(m_points.size())) return SetStatus(InvalidParameter);
  // With four points and the two colours red and blue, the points get red, blue, blue, blue.
  for (std::size_t i = 0; i < m_surround.size(); ++i) m_surround[i] = colors[std::min<std::size_t>(i, *count - 1)];
  return Ok;
}

cairo_pattern_t* PathGradientBrush::CreatePattern(bool) const {
  cairo_pattern_t* mesh = cairo_pattern_create_mesh();
  const std::size_t n = m_points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const PointF& a = m_points[i];
    // The modulo joins the last point back to the first, closing the polygon.
    const PointF& b = m_points[(i + 1) % n];
    cairo_mesh_pattern_begin_patch(mesh);
    cairo_mesh_pattern_move_to(mesh, m_center.X, m_center.Y);
    cairo_mesh_pattern_line_to(mesh, a.X, a.Y);
    cairo_mesh_pattern_line_to(mesh, b.X, b.Y);
    // Returning to the centre makes corners 0 and 3 coincide, so the four-cornered patch collapses
    // to a triangle; both need the centre colour.
    cairo_mesh_pattern_line_to(mesh, m_center.X, m_center.Y);
    CornerColor(mesh, 0, m_centerColor);
    CornerColor(mesh, 1, m_surround[i]);
    CornerColor(mesh, 2, m_surround[(i + 1) % n]);
    CornerColor(mesh, 3, m_centerColor);
    cairo_mesh_pattern_end_patch(mesh);
  }
  return mesh;
}

}  // namespace Gdiplus
