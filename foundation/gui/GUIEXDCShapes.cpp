// The surface's shapes drawn with Gdiplus: smooth lines, ellipses, diamonds, round
// rectangles, translucent rectangles and gradients.
#include <cmath>

#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/Gdiplus.h"

using namespace Gdiplus;

namespace COM_GUI_EX {

namespace {

// A COLORREF keeps red in its lowest byte while a Gdiplus colour keeps blue there, so the channels
// are passed one by one. For example 0x000000FF becomes Color(255, 255, 0, 0), opaque red.
Color ToColor(COLORREF colour, BYTE alpha = 255) {
  return Color(alpha, GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// A quarter of the shorter side, rounded down: 40 by 18 gives min(10, 4) = 4. A side under 4
// pixels gives 0, which AddRoundRectPath turns into a plain rectangle.
int CornerRadius(int w, int h) { return std::min(w >> 2, h >> 2); }

// Corners of radius r joined by the straight sides, clockwise from the top-left corner.
void AddRoundRectPath(GraphicsPath& path, int x, int y, int w, int h, int r) {
  // An arc needs a box with a size, so without a positive radius the path is a plain rectangle.
  // DrawRoundRectEx passes its caller's radius on unchanged, so zero and negative values do arrive
  // here.
  if (r <= 0) {
    path.AddRectangle(Rect(x, y, w, h));
    return;
  }
  // AddArc takes the box of the whole ellipse, hence the doubled radius. At 0, 0 with w = 40, h =
  // 20 and r = 5, the first box is 10 by 10, its arc runs from (0, 5) to (5, 0), and the top side
  // goes on from there to (35, 0).
  const int d = 2 * r;
  path.AddArc(x, y, d, d, 180.0f, 90.0f);
  path.AddLine(x + r, y, x + w - r, y);
  path.AddArc(x + w - d, y, d, d, 270.0f, 90.0f);
  path.AddLine(x + w, y + r, x + w, y + h - r);
  path.AddArc(x + w - d, y + h - d, d, d, 0.0f, 90.0f);
  path.AddLine(x + w - r, y + h, x + r, y + h);
  path.AddArc(x, y + h - d, d, d, 90.0f, 90.0f);
  path.AddLine(x, y + h - r, x, y + r);
  // Closing makes the start and end a proper join, so a wide outline shows no gap or line caps
  // there.
  path.CloseFigure();
}

// Any value outside 1 to 4 gives a solid line; the callers that want no dashes pass 0.
DashStyle DashStyleFor(int style) {
  switch (style) {
    case 1: return DashStyleDash;
    case 2: return DashStyleDot;
    case 3: return DashStyleDashDot;
    case 4: return DashStyleDashDotDot;
    default: return DashStyleSolid;
  }
}

class SmoothGraphics : public Graphics {
 public:
  // Smoothing is set during construction, so a temporary can be made and drawn with in one
  // statement; it lives until that statement ends.
  explicit SmoothGraphics(HDC dc) : Graphics(dc) { SetSmoothingMode(SmoothingModeAntiAlias); }
};

}  // namespace

void CGUIEXDC::DrawSmoothLine(int x1, int y1, int x2, int y2, COLORREF colour, int width, BYTE alpha) {
  if (!m_pDC) return;
  Pen pen(ToColor(colour, alpha), static_cast<REAL>(width));
  SmoothGraphics(Hdc()).DrawLine(&pen, x1, y1, x2, y2);
}

void CGUIEXDC::DrawSmoothLineF(double x1, double y1, double x2, double y2, COLORREF colour, int width) {
  if (!m_pDC) return;
  Pen pen(ToColor(colour), static_cast<REAL>(width));
  // The ends keep their fractions, so a line can start between two pixels; DrawSmoothLine takes
  // whole pixels only.
  SmoothGraphics(Hdc()).DrawLine(&pen, static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2),
                                 static_cast<REAL>(y2));
}

void CGUIEXDC::DrawEllipse(int x, int y, int w, int h, COLORREF colour) {
  if (!m_pDC) return;
  Pen pen(ToColor(colour), 1.0f);
  SmoothGraphics(Hdc()).DrawEllipse(&pen, x, y, w, h);
}

void CGUIEXDC::FillEllipse(int x, int y, int w, int h, COLORREF colour) {
  if (!m_pDC) return;
  SolidBrush brush(ToColor(colour));
  SmoothGraphics(Hdc()).FillEllipse(&brush, x, y, w, h);
}

void CGUIEXDC::DrawDiamond(int x, int y, int w, int h, COLORREF pen, COLORREF fill) {
  if (!m_pDC) return;
  // Halves round down, so w = 9 puts the top and bottom corners at x + 4.
  const int cx = x + (w >> 1), cy = y + (h >> 1);
  // The fifth point repeats the first, which brings the outline back to the left corner without
  // closing the figure.
  const Point corners[] = {Point(x, cy), Point(cx, y), Point(x + w, cy), Point(cx, y + h), Point(x, cy)};
  GraphicsPath path;
  path.AddLines(corners, 5);
  SolidBrush brush(ToColor(fill));
  StrokeAndFill(path, &brush, 1, pen, 255, 0);
}

void CGUIEXDC::DrawRoundRect(int x, int y, int w, int h, COLORREF colour) {
  if (!m_pDC) return;
  GraphicsPath path;
  AddRoundRectPath(path, x, y, w, h, CornerRadius(w, h));
  // No brush means outline only.
  StrokeAndFill(path, nullptr, 1, colour, 255, 0);
}

void CGUIEXDC::FillRoundRect(int x, int y, int w, int h, COLORREF colour) {
  if (!m_pDC) return;
  GraphicsPath path;
  AddRoundRectPath(path, x, y, w, h, CornerRadius(w, h));
  SolidBrush brush(ToColor(colour));
  // A pen width of 0 stops StrokeAndFill after the fill, so the pen colour passed here is never
  // used.
  StrokeAndFill(path, &brush, 0, 0, 255, 0);
}

void CGUIEXDC::DrawRoundRectEx(int x, int y, int w, int h, int radius, int dashStyle, int penWidth, COLORREF pen,
                               COLORREF fill, bool noFill) {
  if (!m_pDC) return;
  GraphicsPath path;
  AddRoundRectPath(path, x, y, w, h, radius);
  SolidBrush brush(ToColor(fill));
  // With noFill set and a penWidth of 0 or less, nothing is drawn at all.
  StrokeAndFill(path, noFill ? nullptr : &brush, penWidth, pen, 255, dashStyle);
}

void CGUIEXDC::DrawShadowRoundRect(int x, int y, int w, int h, COLORREF border, COLORREF fill, BYTE shadowAlpha,
                                   BYTE shadowWidth) {
  if (!m_pDC) return;
  GraphicsPath path;
  AddRoundRectPath(path, x, y, w, h, CornerRadius(w, h));
  if (shadowAlpha != 0) {
    // The pen is centred on the path, so this width reaches shadowWidth pixels past the one-pixel
    // border on both sides: 3 gives a pen of 7.
    Pen shadow(ToColor(border, shadowAlpha), 2.0f * shadowWidth + 1.0f);
    SmoothGraphics(Hdc()).DrawPath(&shadow, &path);
  }
  // The opaque fill comes after the shadow and covers its inner half, leaving only the part
  // outside the shape visible.
  SolidBrush brush(ToColor(fill));
  StrokeAndFill(path, &brush, 1, border, 255, 0);
}

// Fills the path (when given a brush), then outlines it (when the pen has a width).
void CGUIEXDC::StrokeAndFill(const GraphicsPath& path, const SolidBrush* fill, int penWidth, COLORREF pen, BYTE alpha,
                             int dashStyle) {
  SmoothGraphics graphics(Hdc());
  // The fill goes first because the outline straddles the path; filling later would cover the
  // outline's inner half.
  if (fill) graphics.FillPath(fill, &path);
  if (penWidth <= 0) return;
  Pen outline(ToColor(pen, alpha), static_cast<REAL>(penWidth));
  outline.SetDashStyle(DashStyleFor(dashStyle));
  graphics.DrawPath(&outline, &path);
}

void CGUIEXDC::DrawRectAlpha(const RECT* r, COLORREF colour, BYTE alpha) {
  if (!m_pDC || !r) return;
  Pen pen(ToColor(colour, alpha), 1.0f);
  // Gdiplus draws the right and bottom edges at x + width and y + height, while a RECT excludes
  // its right and bottom. For left = 10 and right = 20 the width passed is 9, so the edges fall on
  // columns 10 and 19.
  Graphics(Hdc()).DrawRectangle(&pen, static_cast<INT>(r->left), static_cast<INT>(r->top),
                                static_cast<INT>(r->right - r->left - 1), static_cast<INT>(r->bottom - r->top - 1));
}

void CGUIEXDC::FillRectAlpha(const RECT* r, COLORREF colour, BYTE alpha) {
  if (!m_pDC || !r) return;
  SolidBrush brush(ToColor(colour, alpha));
  Graphics(Hdc()).FillRectangle(&brush, static_cast<INT>(r->left), static_cast<INT>(r->top),
                                static_cast<INT>(r->right - r->left - 1), static_cast<INT>(r->bottom - r->top - 1));
}

void CGUIEXDC::DrawFilledRect(const RECT* r, COLORREF pen, COLORREF fill, BYTE alpha) {
  // The outline is drawn over the fill. A missing surface or rectangle is caught in each of the
  // two calls.
  FillRectAlpha(r, fill, alpha);
  DrawRectAlpha(r, pen, alpha);
}

void CGUIEXDC::FillGradientH(const RECT* r, COLORREF from, COLORREF to, BYTE alpha) {
  if (!m_pDC || !r) return;
  const int w = r->right - r->left, h = r->bottom - r->top;
  // The brush spans one pixel more than the rectangle on the left and on the right, so the filled
  // columns stay inside the gradient and its repeat never shows at an edge. A rectangle 100 wide
  // gets a gradient 102 wide.
  LinearGradientBrush brush(Rect(r->left - 1, r->top, w + 2, h), ToColor(from, alpha), ToColor(to, alpha),
                            LinearGradientModeHorizontal);
  Graphics(Hdc()).FillRectangle(&brush, static_cast<INT>(r->left), static_cast<INT>(r->top), w, h);
}

void CGUIEXDC::FillGradientV(const RECT* r, COLORREF from, COLORREF to, BYTE alpha) {
  if (!m_pDC || !r) return;
  const int w = r->right - r->left, h = r->bottom - r->top;
  LinearGradientBrush brush(Rect(r->left - 1, r->top, w + 2, h), ToColor(from, alpha), ToColor(to, alpha),
                            LinearGradientModeVertical);
  Graphics(Hdc()).FillRectangle(&brush, static_cast<INT>(r->left), static_cast<INT>(r->top), w, h);
}

}  // namespace COM_GUI_EX
