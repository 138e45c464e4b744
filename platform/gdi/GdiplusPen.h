// Gdiplus::Pen: a width in world units, a colour or brush, a dash style and caps and joins.
//
// Dash styles are in multiples of the width, as on the platform: Dash 3/1, Dot 1/1,
// DashDot 3/1/1/1, DashDotDot 3/1/1/1/1/1, or a custom pattern. Widths below one device
// pixel draw one pixel wide. Cairo has one cap for both ends of a line: the start cap is
// used (the system leaves both flat, the default).
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/GdiplusTypes.h"

namespace Gdiplus {

class Brush;

class Pen {
 public:
  explicit Pen(const Color& color, REAL width = 1.0f);
  explicit Pen(const Brush* brush, REAL width = 1.0f);
  ~Pen();
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;

  Pen* Clone() const;
  Status SetWidth(REAL width);
  REAL GetWidth() const { return m_width; }
  Status SetColor(const Color& color);
  Status GetColor(Color* color) const;
  Status SetBrush(const Brush* brush);
  Status SetDashStyle(DashStyle style);
  DashStyle GetDashStyle() const { return m_dashStyle; }
  Status SetDashPattern(const REAL* pattern, INT count);
  INT GetDashPatternCount() const { return static_cast<INT>(DashPattern().size()); }
  Status SetDashOffset(REAL offset);
  REAL GetDashOffset() const { return m_dashOffset; }
  Status SetLineCap(LineCap startCap, LineCap endCap, DashCap dashCap);
  Status SetStartCap(LineCap cap);
  Status SetEndCap(LineCap cap);
  LineCap GetStartCap() const { return m_startCap; }
  LineCap GetEndCap() const { return m_endCap; }
  Status SetLineJoin(LineJoin join);
  LineJoin GetLineJoin() const { return m_join; }
  Status SetMiterLimit(REAL limit);
  REAL GetMiterLimit() const { return m_miterLimit; }
  Status GetLastStatus() const;

  // The layer's own: what strokes paint with, and the dash lengths in units of the width.
  const Brush& PlatformBrush() const { return *m_brush; }
  std::vector<double> DashPattern() const;

 private:
  Status SetStatus(Status status) const;

  std::unique_ptr<Brush> m_brush;
  REAL m_width;
  DashStyle m_dashStyle = DashStyleSolid;
  std::vector<REAL> m_customDashes;
  REAL m_dashOffset = 0;
  LineCap m_startCap = LineCapFlat;
  LineCap m_endCap = LineCapFlat;
  LineJoin m_join = LineJoinMiter;
  REAL m_miterLimit = 10;
  mutable Status m_lastStatus = Ok;
};

}  // namespace Gdiplus
