// Gdiplus::GraphicsPath: figures of lines and Bézier curves, as the platform keeps them
// (points with PathPointType bytes). Arcs and ellipses become Bézier curves; angles are in
// degrees, clockwise on the screen, measured as the real angle of the ray from the centre.
#pragma once

#include <vector>

#include "platform/gdi/GdiplusTypes.h"

typedef struct _cairo cairo_t;

namespace Gdiplus {

class Pen;

enum PathPointType : BYTE {
  PathPointTypeStart = 0,
  PathPointTypeLine = 1,
  PathPointTypeBezier = 3,
  PathPointTypePathTypeMask = 0x07,
  PathPointTypeCloseSubpath = 0x80,
};

class GraphicsPath {
 public:
  explicit GraphicsPath(FillMode fillMode = FillModeAlternate) : m_fillMode(fillMode) {}
  GraphicsPath* Clone() const { return new GraphicsPath(*this); }

  Status Reset();
  Status SetFillMode(FillMode fillMode);
  FillMode GetFillMode() const { return m_fillMode; }
  Status StartFigure();
  Status CloseFigure();
  Status CloseAllFigures();

  Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
  Status AddLine(INT x1, INT y1, INT x2, INT y2);
  Status AddLine(const PointF& a, const PointF& b) { return AddLine(a.X, a.Y, b.X, b.Y); }
  Status AddLine(const Point& a, const Point& b) { return AddLine(a.X, a.Y, b.X, b.Y); }
  Status AddLines(const PointF* points, INT count);
  Status AddLines(const Point* points, INT count);
  Status AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
  Status AddArc(INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle);
  Status AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle);
  Status AddArc(const Rect& rect, REAL startAngle, REAL sweepAngle);
  Status AddBezier(const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4);
  Status AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4);
  Status AddRectangle(const RectF& rect);
  Status AddRectangle(const Rect& rect) { return AddRectangle(RectF(rect)); }
  Status AddRectangles(const RectF* rects, INT count);
  Status AddEllipse(REAL x, REAL y, REAL width, REAL height);
  Status AddEllipse(INT x, INT y, INT width, INT height);
  Status AddEllipse(const RectF& rect) { return AddEllipse(rect.X, rect.Y, rect.Width, rect.Height); }
  Status AddEllipse(const Rect& rect) { return AddEllipse(rect.X, rect.Y, rect.Width, rect.Height); }
  Status AddPie(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
  Status AddPie(const RectF& rect, REAL startAngle, REAL sweepAngle);
  Status AddPolygon(const PointF* points, INT count);
  Status AddPolygon(const Point* points, INT count);

  // The bounds of the curves themselves (not of their control points); the matrix and pen are
  // not used by the system and must be null.
  Status GetBounds(RectF* bounds, const void* matrix = nullptr, const Pen* pen = nullptr) const;
  Status GetBounds(Rect* bounds, const void* matrix = nullptr, const Pen* pen = nullptr) const;
  INT GetPointCount() const { return static_cast<INT>(m_points.size()); }
  Status GetPathPoints(PointF* points, INT count) const;
  Status GetPathTypes(BYTE* types, INT count) const;
  Status GetLastStatus() const;

  // The layer's own: adds the figures to a Cairo context's current path.
  void AppendTo(cairo_t* context) const;

 private:
  Status SetStatus(Status status) const;
  void AddPoint(const PointF& point, BYTE type);
  // Joins a figure in progress to `point` with a line, or starts a new figure there.
  void ContinueTo(const PointF& point);
  void AppendArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);

  std::vector<PointF> m_points;
  std::vector<BYTE> m_types;
  FillMode m_fillMode;
  bool m_startNew = true;
  mutable Status m_lastStatus = Ok;
};

}  // namespace Gdiplus
