/*
 * Collects lines, arcs, curves and closed shapes as figures and replays them on a Cairo context. A
 * path is two parallel arrays, points and type bytes, in which a curve is three Bezier points that
 * continue from the point before them. The adding methods share the m_startNew flag: when it is
 * set, the next point begins a figure, otherwise an open shape is joined to the last point by a
 * line. Arcs, ellipses and pies are turned into Bezier curves on the way in, so bounds and drawing
 * deal only with lines and curves.
 */
#include "platform/gdi/GdiplusGraphicsPath.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace Gdiplus {

namespace {

constexpr double kGdiplusGraphicsPathPi = 3.14159265358979323846;

// The parametric angle of the point of an ellipse (half axes a, b) whose ray from the centre
// has the real angle `angle`, kept within a quarter turn of it so that arcs stay continuous.
double ParametricAngle(double angle, double a, double b) {
  // For half axes 2 and 1 a real angle of 45 degrees gives atan2(2, 1), about 63.4 degrees; on a
  // circle the two angles agree.
  double t = std::atan2(a * std::sin(angle), b * std::cos(angle));
  // atan2 answers within half a turn of zero, so whole turns are added back: on a circle 450
  // degrees first gives 90 and then 450 again.
  return t + 2 * kGdiplusGraphicsPathPi * std::round((angle - t) / (2 * kGdiplusGraphicsPathPi));
}

PointF BezierPoint(const PointF* p, double t) {
  double u = 1 - t;
  double x = u * u * u * p[0].X + 3 * u * u * t * p[1].X + 3 * u * t * t * p[2].X + t * t * t * p[3].X;
  double y = u * u * u * p[0].Y + 3 * u * u * t * p[1].Y + 3 * u * t * t * p[2].Y + t * t * t * p[3].Y;
  return PointF(static_cast<REAL>(x), static_cast<REAL>(y));
}

}  // namespace

Status GraphicsPath::SetStatus(Status status) const {
  // Ok does not wipe an earlier failure; it stays until GetLastStatus reads and clears it.
  if (status != Ok) m_lastStatus = status;
  return status;
}

Status GraphicsPath::GetLastStatus() const {
  Status last = m_lastStatus;
  m_lastStatus = Ok;
  return last;
}

// Reset also returns the fill mode to alternate, but leaves the recorded status as it is.
Status GraphicsPath::Reset() {
  m_points.clear();
  m_types.clear();
  m_startNew = true;
  m_fillMode = FillModeAlternate;
  return Ok;
}

Status GraphicsPath::SetFillMode(FillMode fillMode) {
  if (fillMode != FillModeAlternate && fillMode != FillModeWinding) return SetStatus(InvalidParameter);
  m_fillMode = fillMode;
  return Ok;
}

Status GraphicsPath::StartFigure() {
  m_startNew = true;
  return Ok;
}

Status GraphicsPath::CloseFigure() {
  // Closing is a flag on the figure's last point, so closing twice changes nothing and an empty
  // path has nothing to mark.
  if (!m_types.empty()) m_types.back() |= PathPointTypeCloseSubpath;
  m_startNew = true;
  return Ok;
}

Status GraphicsPath::CloseAllFigures() {
  // i runs one past the end so that the last figure is closed too. With the types start, line,
  // line, start, line the flag goes to points 2 and 4.
  for (std::size_t i = 1; i <= m_types.size(); ++i) {
    bool figureEnds = i == m_types.size() || (m_types[i] & PathPointTypePathTypeMask) == PathPointTypeStart;
    if (figureEnds) m_types[i - 1] |= PathPointTypeCloseSubpath;
  }
  m_startNew = true;
  return Ok;
}

// Both arrays grow together here; the other methods index them with the same i.
void GraphicsPath::AddPoint(const PointF& point, BYTE type) {
  m_points.push_back(point);
  m_types.push_back(type);
}

// Brings the path to `point` before a shape is added: it starts a figure, draws a joining line, or
// adds nothing when the path already ends exactly there.
void GraphicsPath::ContinueTo(const PointF& point) {
  if (m_startNew || m_points.empty()) {
    AddPoint(point, PathPointTypeStart);
    m_startNew = false;
    return;
  }
  const PointF& last = m_points.back();
  if (last.X != point.X || last.Y != point.Y) AddPoint(point, PathPointTypeLine);
}

Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2) {
  ContinueTo(PointF(x1, y1));
  // The end point is added even when it equals the start, so a line of no length keeps both its
  // points.
  AddPoint(PointF(x2, y2), PathPointTypeLine);
  return Ok;
}

Status GraphicsPath::AddLine(INT x1, INT y1, INT x2, INT y2) {
  return AddLine(static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2), static_cast<REAL>(y2));
}

Status GraphicsPath::AddLines(const PointF* points, INT count) {
  if (!points || count < 2) return SetStatus(InvalidParameter);
  ContinueTo(points[0]);
  for (INT i = 1; i < count; ++i) AddPoint(points[i], PathPointTypeLine);
  return Ok;
}

Status GraphicsPath::AddLines(const Point* points, INT count) {
  if (!points || count < 2) return SetStatus(InvalidParameter);
  std::vector<PointF> converted(points, points + count);
  return AddLines(converted.data(), count);
}

// Callers check that width and height are positive. The arc joins an open figure through
// ContinueTo; a negative sweep runs the other way round.
void GraphicsPath::AppendArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
  const double a = width / 2.0, b = height / 2.0, cx = x + a, cy = y + b;
  const double sweep = std::clamp<double>(sweepAngle, -360, 360) * kGdiplusGraphicsPathPi / 180;
  const double start = startAngle * kGdiplusGraphicsPathPi / 180;
  // One curve covers at most a quarter of the sweep's real angle: 100 degrees take two, 90 take
  // one. The 1e-9 keeps rounding noise from adding a curve, and a sweep of zero still gets one.
  const int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kGdiplusGraphicsPathPi / 2) - 1e-9)));
  auto at = [&](double t) { return PointF(static_cast<REAL>(cx + a * std::cos(t)), static_cast<REAL>(cy + b * std::sin(t))); };
  const bool full = std::fabs(sweep) >= 2 * kGdiplusGraphicsPathPi - 1e-9;
  const double tStart = ParametricAngle(start, a, b);
  double t0 = tStart;
  ContinueTo(at(t0));
  for (int i = 1; i <= segments; ++i) {
    // A full turn is divided evenly in the parametric angle and ends where it began. For a partial
    // arc each boundary is converted from its real angle.
    double t1 = full ? tStart + sweep * i / segments : ParametricAngle(start + sweep * i / segments, a, b);
    // This is the usual handle length for a circular arc, about 0.5523 of the radius for 90
    // degrees. It turns negative with the sweep, which reverses the handles along the tangents.
    double k = 4.0 / 3.0 * std::tan((t1 - t0) / 4);
    PointF c1(static_cast<REAL>(cx + a * (std::cos(t0) - k * std::sin(t0))), static_cast<REAL>(cy + b * (std::sin(t0) + k * std::cos(t0))));
    PointF c2(static_cast<REAL>(cx + a * (std::cos(t1) + k * std::sin(t1))), static_cast<REAL>(cy + b * (std::sin(t1) - k * std::cos(t1))));
    AddPoint(c1, PathPointTypeBezier);
    AddPoint(c2, PathPointTypeBezier);
    AddPoint(at(t1), PathPointTypeBezier);
    t0 = t1;
  }
}

Status GraphicsPath::AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
  if (width <= 0 || height <= 0) return SetStatus(InvalidParameter);
  AppendArc(x, y, width, height, startAngle, sweepAngle);
  return Ok;
}

Status GraphicsPath::AddArc(INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle) {
  return AddArc(static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height), startAngle,
                sweepAngle);
}

Status GraphicsPath::AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle) {
  return AddArc(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}

Status GraphicsPath::AddArc(const Rect& rect, REAL startAngle, REAL sweepAngle) {
  return AddArc(RectF(rect), startAngle, sweepAngle);
}

Status GraphicsPath::AddBezier(const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4) {
  // The curve's first point is not stored with its three Bezier points; it has to be the point
  // just before them.
  ContinueTo(p1);
  AddPoint(p2, PathPointTypeBezier);
  AddPoint(p3, PathPointTypeBezier);
  AddPoint(p4, PathPointTypeBezier);
  return Ok;
}

Status GraphicsPath::AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4) {
  return AddBezier(PointF(x1, y1), PointF(x2, y2), PointF(x3, y3), PointF(x4, y4));
}

Status GraphicsPath::AddRectangle(const RectF& rect) {
  // Zero width or height is accepted here, unlike for arcs, ellipses and pies.
  if (rect.Width < 0 || rect.Height < 0) return SetStatus(InvalidParameter);
  m_startNew = true;
  ContinueTo(PointF(rect.X, rect.Y));
  AddPoint(PointF(rect.GetRight(), rect.Y), PathPointTypeLine);
  AddPoint(PointF(rect.GetRight(), rect.GetBottom()), PathPointTypeLine);
  AddPoint(PointF(rect.X, rect.GetBottom()), PathPointTypeLine);
  return CloseFigure();
}

Status GraphicsPath::AddRectangles(const RectF* rects, INT count) {
  if (!rects || count < 1) return SetStatus(InvalidParameter);
  for (INT i = 0; i < count; ++i) AddRectangle(rects[i]);
  return Ok;
}

Status GraphicsPath::AddEllipse(REAL x, REAL y, REAL width, REAL height) {
  if (width <= 0 || height <= 0) return SetStatus(InvalidParameter);
  m_startNew = true;
  // Four quarter curves, 13 points in all with the starting one.
  AppendArc(x, y, width, height, 0, 360);
  return CloseFigure();
}

Status GraphicsPath::AddEllipse(INT x, INT y, INT width, INT height) {
  return AddEllipse(static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height));
}

Status GraphicsPath::AddPie(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
  if (width <= 0 || height <= 0) return SetStatus(InvalidParameter);
  m_startNew = true;
  // The centre comes first, so AppendArc joins it to the arc's start by a line and closing the
  // figure draws the other side.
  ContinueTo(PointF(x + width / 2, y + height / 2));
  AppendArc(x, y, width, height, startAngle, sweepAngle);
  return CloseFigure();
}

Status GraphicsPath::AddPie(const RectF& rect, REAL startAngle, REAL sweepAngle) {
  return AddPie(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}

Status GraphicsPath::AddPolygon(const PointF* points, INT count) {
  if (!points || count < 3) return SetStatus(InvalidParameter);
  m_startNew = true;
  ContinueTo(points[0]);
  for (INT i = 1; i < count; ++i) AddPoint(points[i], PathPointTypeLine);
  return CloseFigure();
}

Status GraphicsPath::AddPolygon(const Point* points, INT count) {
  if (!points || count < 3) return SetStatus(InvalidParameter);
  std::vector<PointF> converted(points, points + count);
  return AddPolygon(converted.data(), count);
}

Status GraphicsPath::GetBounds(RectF* bounds, const void* matrix, const Pen* pen) const {
  // Transformed or pen-widened bounds are not supported: a matrix or pen is refused and `bounds`
  // left untouched.
  if (!bounds || matrix || pen) return SetStatus(InvalidParameter);
  *bounds = RectF();
  if (m_points.empty()) return Ok;
  double left = m_points[0].X, right = left, top = m_points[0].Y, bottom = top;
  auto include = [&](const PointF& p) {
    left = std::min<double>(left, p.X);
    right = std::max<double>(right, p.X);
    top = std::min<double>(top, p.Y);
    bottom = std::max<double>(bottom, p.Y);
  };
  for (std::size_t i = 0; i < m_points.size(); ++i) {
    bool isCurve = (m_types[i] & PathPointTypePathTypeMask) == PathPointTypeBezier && i > 0 && i + 2 < m_points.size();
    if (!isCurve) {
      include(m_points[i]);
      continue;
    }
    // A curve: its three points follow the previous one; sample it finely.
    const PointF curve[4] = {m_points[i - 1], m_points[i], m_points[i + 1], m_points[i + 2]};
    // Points on the curve are measured rather than the control points, which may lie well outside
    // it. Sampling starts at 1 because the curve's start was included as the previous point.
    for (int s = 1; s <= 64; ++s) include(BezierPoint(curve, s / 64.0));
    i += 2;
  }
  *bounds = RectF(static_cast<REAL>(left), static_cast<REAL>(top), static_cast<REAL>(right - left), static_cast<REAL>(bottom - top));
  return Ok;
}

Status GraphicsPath::GetBounds(Rect* bounds, const void* matrix, const Pen* pen) const {
  if (!bounds) return SetStatus(InvalidParameter);
  RectF exact;
  Status status = GetBounds(&exact, matrix, pen);
  if (status != Ok) return status;
  // Rounds outwards to whole numbers: an extent from 1.2 to 3.5 gives left 1 and width 4 - 1 = 3.
  INT left = static_cast<INT>(std::floor(exact.X)), top = static_cast<INT>(std::floor(exact.Y));
  *bounds = Rect(left, top, static_cast<INT>(std::ceil(exact.GetRight())) - left, static_cast<INT>(std::ceil(exact.GetBottom())) - top);
  return Ok;
}

Status GraphicsPath::GetPathPoints(PointF* points, INT count) const {
  // The count must match exactly; a larger buffer is refused as well as a smaller one.
  if (!points || count != GetPointCount()) return SetStatus(InvalidParameter);
  std::copy(m_points.begin(), m_points.end(), points);
  return Ok;
}

Status GraphicsPath::GetPathTypes(BYTE* types, INT count) const {
  if (!types || count != GetPointCount()) return SetStatus(InvalidParameter);
  std::copy(m_types.begin(), m_types.end(), types);
  return Ok;
}

// Adds to whatever path the context already holds, and does not set the context's fill rule from
// m_fillMode.
void GraphicsPath::AppendTo(cairo_t* context) const {
  for (std::size_t i = 0; i < m_points.size(); ++i) {
    BYTE type = m_types[i] & PathPointTypePathTypeMask;
    const PointF& p = m_points[i];
    if (type == PathPointTypeBezier && i + 2 < m_points.size()) {
      cairo_curve_to(context, p.X, p.Y, m_points[i + 1].X, m_points[i + 1].Y, m_points[i + 2].X, m_points[i + 2].Y);
      // Skipping to the curve's last point also lets the test below read the close flag where
      // CloseFigure puts it.
      i += 2;
    } else if (type == PathPointTypeStart) {
      cairo_move_to(context, p.X, p.Y);
    } else {
      cairo_line_to(context, p.X, p.Y);
    }
    if (m_types[i] & PathPointTypeCloseSubpath) cairo_close_path(context);
  }
}

}  // namespace Gdiplus
