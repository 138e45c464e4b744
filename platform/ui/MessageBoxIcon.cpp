/*
 * Draws a message box's picture with GDI+ shapes on a 32 by 32 grid. The type's icon bits are
 * checked first, so a type without a picture leaves the device context untouched. Otherwise the
 * origin moves to the caller's corner and one painter runs, filling its background before the mark
 * because later shapes cover earlier ones.
 */
#include "platform/ui/MessageBoxIcon.h"

#include "platform/gdi/Gdiplus.h"
#include "platform/ui/MessageBox.h"

namespace {

using Gdiplus::Color;
using Gdiplus::Graphics;
using Gdiplus::Pen;
using Gdiplus::PointF;
using Gdiplus::REAL;
using Gdiplus::SolidBrush;

constexpr REAL kSide = static_cast<REAL>(platform::ui::kMessageBoxIconSide);

const Color kErrorRed(255, 209, 52, 56);
const Color kWarningAmber(255, 252, 185, 0);
const Color kAccentBlue(255, 0, 120, 215);
const Color kWhite(255, 255, 255, 255);
const Color kMarkDark(255, 40, 40, 40);

void DrawStroke(Graphics& graphics, const Color& color, REAL width, PointF from, PointF to) {
  Pen pen(color, width);
  pen.SetLineCap(Gdiplus::LineCapRound, Gdiplus::LineCapRound, Gdiplus::DashCapFlat);
  graphics.DrawLine(&pen, from, to);
}

void DrawError(Graphics& graphics) {
  SolidBrush disc(kErrorRed);
  // The last two arguments are width and height: starting at 1 with 32 - 2 = 30, the disc ends at
  // 31 and keeps a pixel free for its smoothed edge.
  graphics.FillEllipse(&disc, 1.0f, 1.0f, kSide - 2, kSide - 2);
  DrawStroke(graphics, kWhite, 3.2f, {11.0f, 11.0f}, {21.0f, 21.0f});
  DrawStroke(graphics, kWhite, 3.2f, {21.0f, 11.0f}, {11.0f, 21.0f});
}

void DrawWarning(Graphics& graphics) {
  SolidBrush triangle(kWarningAmber);
  const PointF corners[] = {{16.0f, 2.0f}, {31.0f, 29.0f}, {1.0f, 29.0f}};
  graphics.FillPolygon(&triangle, corners, 3);
  DrawStroke(graphics, kMarkDark, 3.0f, {16.0f, 11.0f}, {16.0f, 19.5f});
  SolidBrush dot(kMarkDark);
  graphics.FillEllipse(&dot, 14.2f, 22.5f, 3.6f, 3.6f);
}

void DrawInformation(Graphics& graphics) {
  SolidBrush disc(kAccentBlue);
  graphics.FillEllipse(&disc, 1.0f, 1.0f, kSide - 2, kSide - 2);
  SolidBrush dot(kWhite);
  graphics.FillEllipse(&dot, 14.0f, 7.0f, 4.0f, 4.0f);
  DrawStroke(graphics, kWhite, 3.2f, {16.0f, 14.5f}, {16.0f, 24.0f});
}

void DrawQuestion(Graphics& graphics) {
  SolidBrush disc(kAccentBlue);
  graphics.FillEllipse(&disc, 1.0f, 1.0f, kSide - 2, kSide - 2);
  // The hook of the mark: an arc over the top and a short stroke down to the middle.
  Pen hook(kWhite, 3.0f);
  hook.SetLineCap(Gdiplus::LineCapRound, Gdiplus::LineCapRound, Gdiplus::DashCapFlat);
  // Angles run clockwise from the right: starting at 180 (11, 11.5) and sweeping 270 ends at the
  // bottom (16, 16), where the stroke below starts.
  graphics.DrawArc(&hook, 11.0f, 7.0f, 10.0f, 9.0f, 180.0f, 270.0f);
  DrawStroke(graphics, kWhite, 3.0f, {16.0f, 16.0f}, {16.0f, 19.0f});
  SolidBrush dot(kWhite);
  graphics.FillEllipse(&dot, 14.2f, 22.0f, 3.6f, 3.6f);
}

}  // namespace

namespace platform::ui {

bool HasMessageBoxIcon(UINT type) {
  // Compared as a whole value, not bit by bit: warning (0x30) contains the bits of both error
  // (0x10) and question (0x20).
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
    case MB_ICONQUESTION:
    case MB_ICONWARNING:
    case MB_ICONINFORMATION: return true;
    default: return false;
  }
}

void DrawMessageBoxIcon(HDC dc, int left, int top, UINT type) {
  if (!HasMessageBoxIcon(type)) return;
  Graphics graphics(dc);
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  graphics.TranslateTransform(static_cast<REAL>(left), static_cast<REAL>(top));
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR: DrawError(graphics); break;
    case MB_ICONQUESTION: DrawQuestion(graphics); break;
    case MB_ICONWARNING: DrawWarning(graphics); break;
    // Only information can get here, since the check at the top has turned away the other values.
    default: DrawInformation(graphics); break;
  }
}

}  // namespace platform::ui
