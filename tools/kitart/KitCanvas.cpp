/*
 * Implements the canvas as a GDI+ bitmap with one Graphics that the drawing methods share. The
 * constructor clears the bitmap to transparent and sets the smoothing that later strokes rely on.
 * RoundBox and Circle turn a KitFill into a brush through MakeBrush, and make a border by painting
 * the full shape in the border colour and a smaller one over it. Png and Bmp encode whatever has
 * been drawn so far.
 */
#include "tools/kitart/KitCanvas.h"

#include <algorithm>

#include "foundation/gui/GUIEXImageHelpers.h"

using namespace Gdiplus;

namespace {

void AddRoundRect(GraphicsPath& path, const RectF& r, float radius) {
  // The corner diameter never exceeds a side: radius 6 on a box 10 high gives 10 instead of 12. A
  // radius of 0 ends in the plain rectangle below.
  const float d = std::min({radius * 2, r.Width, r.Height});
  if (d <= 0) {
    path.AddRectangle(r);
    return;
  }
  // The arcs run clockwise from the top-left corner. The path joins them with straight lines,
  // which become the sides, and closing the figure adds the left one.
  path.AddArc(r.X, r.Y, d, d, 180, 90);
  path.AddArc(r.X + r.Width - d, r.Y, d, d, 270, 90);
  path.AddArc(r.X + r.Width - d, r.Y + r.Height - d, d, d, 0, 90);
  path.AddArc(r.X, r.Y + r.Height - d, d, d, 90, 90);
  path.CloseFigure();
}

}  // namespace

// A negative `by` enlarges the rectangle, which MakeBrush uses.
RectF Inset(const RectF& r, float by) { return RectF(r.X + by, r.Y + by, r.Width - 2 * by, r.Height - 2 * by); }

CKitCanvas::CKitCanvas(int width, int height)
    : m_width(width), m_height(height), m_bitmap(std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB)) {
  m_graphics.reset(Gdiplus::Graphics::FromImage(m_bitmap.get()));
  m_graphics->Clear(Color(0, 0, 0, 0));
  m_graphics->SetSmoothingMode(SmoothingModeAntiAlias);
  m_graphics->SetPixelOffsetMode(PixelOffsetModeHalf);
}

std::unique_ptr<Brush> CKitCanvas::MakeBrush(const RectF& r, const KitFill& fill) const {
  if (fill.top == fill.bottom) return std::make_unique<SolidBrush>(Color(fill.top));
  // One pixel of room either way keeps the gradient's end colours off the edge pixels.
  const RectF span = Inset(r, -1);
  return std::make_unique<LinearGradientBrush>(
      span, Color(fill.top), Color(fill.bottom), fill.across ? LinearGradientModeHorizontal : LinearGradientModeVertical);
}

void CKitCanvas::RoundBox(const RectF& r, float radius, const KitFill& fill, ARGB border, float borderWidth) {
  GraphicsPath outer;
  AddRoundRect(outer, r, radius);
  if (borderWidth <= 0) {
    m_graphics->FillPath(MakeBrush(r, fill).get(), &outer);
    return;
  }
  // The border colour fills the whole box first, so a translucent fill would mix with it.
  SolidBrush borderBrush{Color(border)};
  m_graphics->FillPath(&borderBrush, &outer);
  GraphicsPath inner;
  const RectF inside = Inset(r, borderWidth);
  // Reducing the radius by the border width keeps the ring even around the corners: radius 4 with
  // a border of 1 leaves 3 inside.
  AddRoundRect(inner, inside, std::max(0.0f, radius - borderWidth));
  m_graphics->FillPath(MakeBrush(inside, fill).get(), &inner);
}

void CKitCanvas::Circle(const RectF& r, const KitFill& fill, ARGB border, float borderWidth) {
  if (borderWidth > 0) {
    SolidBrush borderBrush{Color(border)};
    m_graphics->FillEllipse(&borderBrush, r);
  }
  // Without a border the inset is 0 and the fill covers the full circle.
  const RectF inside = Inset(r, borderWidth);
  m_graphics->FillEllipse(MakeBrush(inside, fill).get(), inside);
}

void CKitCanvas::Polygon(std::initializer_list<PointF> points, ARGB fill) {
  SolidBrush brush{Color(fill)};
  std::vector<PointF> corners(points);
  m_graphics->FillPolygon(&brush, corners.data(), static_cast<INT>(corners.size()));
}

void CKitCanvas::Line(float x1, float y1, float x2, float y2, ARGB colour, float width) {
  Pen pen(Color(colour), width);
  pen.SetLineCap(LineCapRound, LineCapRound, DashCapRound);
  m_graphics->DrawLine(&pen, x1, y1, x2, y2);
}

void CKitCanvas::Arc(const RectF& r, float start, float sweep, ARGB colour, float width) {
  Pen pen(Color(colour), width);
  pen.SetLineCap(LineCapRound, LineCapRound, DashCapRound);
  m_graphics->DrawArc(&pen, r, start, sweep);
}

void CKitCanvas::Box(const RectF& r, ARGB colour) {
  SolidBrush brush{Color(colour)};
  m_graphics->FillRectangle(&brush, r);
}

void CKitCanvas::Text(const RectF& r, const char16_t* text, float size, ARGB colour, bool bold, bool centred) {
  // UnitPixel makes `size` a pixel count, independent of the bitmap's resolution.
  const Font font(u"DejaVu Sans", size, bold ? FontStyleBold : FontStyleRegular, UnitPixel);
  StringFormat format(StringFormatFlagsNoWrap);
  format.SetAlignment(centred ? StringAlignmentCenter : StringAlignmentNear);
  format.SetLineAlignment(StringAlignmentCenter);
  SolidBrush brush{Color(colour)};
  m_graphics->SetTextRenderingHint(TextRenderingHintAntiAlias);
  m_graphics->DrawString(text, -1, &font, r, &format, &brush);
}

std::vector<BYTE> CKitCanvas::Png() {
  // Drawing may still be pending in the Graphics, so it is finished before the bitmap is read.
  m_graphics->Flush();
  return COM_GUI_EX::EncodeImage(m_bitmap.get(), u"image/png");
}

std::vector<BYTE> CKitCanvas::Bmp() {
  m_graphics->Flush();
  return COM_GUI_EX::EncodeImage(m_bitmap.get(), u"image/bmp");
}
