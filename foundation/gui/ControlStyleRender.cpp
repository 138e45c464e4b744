// Rendering a style into its cache: background or parent pixels, picture by layout mode,
// border with its optional bevel, and the control's text.
#include <memory>

#include "foundation/gui/ControlStyle.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/ui/Wnd.h"
#include "platform/win/CodePage.h"

using namespace Gdiplus;

namespace COM_GUI_EX {

namespace {

// COLORREF carries no alpha, so full opacity is supplied.
Color Opaque(COLORREF colour) { return Color(255, GetRValue(colour), GetGValue(colour), GetBValue(colour)); }

// Left wins when both bits are set, and neither bit centres, so the default alignment of 0 centres
// the text.
StringAlignment Horizontal(int align) {
  if (align & GUIEX_ALIGN_LEFT) return StringAlignmentNear;
  if (align & GUIEX_ALIGN_RIGHT) return StringAlignmentFar;
  return StringAlignmentCenter;
}

StringAlignment Vertical(int align) {
  if (align & GUIEX_ALIGN_TOP) return StringAlignmentNear;
  if (align & GUIEX_ALIGN_BOTTOM) return StringAlignmentFar;
  return StringAlignmentCenter;
}

std::unique_ptr<Font> MakeFont(const std::string& face, int points) {
  const std::u16string name = platform::AnsiToWide(face.c_str());
  auto font = std::make_unique<Font>(name.c_str(), static_cast<REAL>(points),
                                     FontStyleRegular, UnitPoint);
  // A face that is not installed still yields a Font object, so it has to be tested; the fallback
  // is the generic sans serif at the same point size.
  if (font->IsAvailable() && font->GetLastStatus() == Ok) return font;
  return std::make_unique<Font>(FontFamily::GenericSansSerif(), static_cast<REAL>(points), FontStyleRegular, UnitPoint);
}

}  // namespace

void CControlStyle::Render(CDC* target, CWnd* control, const CRect& client) {
  // The cache has to be rebuilt first, because the Graphics object draws into its new device
  // context. Later steps paint over earlier ones, so the text ends up on top.
  MakeCache(target, client);
  Graphics graphics(m_pCacheDC->GetSafeHdc());
  if (m_bTransparent)
    CopyParentPixels(control);
  else
    graphics.Clear(Opaque(m_crBackground));
  graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  DrawImage(graphics, client);
  // Anti-aliasing is switched off again so that the thin border lines stay sharp.
  graphics.SetSmoothingMode(SmoothingModeNone);
  if (m_nBorderStyle != BORDER_NONE) DrawBorder(graphics, client);
  DrawText(graphics, control, client);
}

void CControlStyle::DrawImage(Graphics& graphics, const CRect& client) {
  if (!m_pImage) return;
  const int iw = static_cast<int>(m_pImage->GetWidth());
  const int ih = static_cast<int>(m_pImage->GetHeight());
  const int w = client.Width(), h = client.Height();
  CSize size;
  switch (m_nImageMode) {
    case IMAGE_MODE_NORMAL: size = CSize(iw, ih); break;
    case IMAGE_MODE_COVER:
    case IMAGE_MODE_COVER_TILED: size = CoverSize(iw, ih, w, h); break;
    case IMAGE_MODE_STRETCH:
    case IMAGE_MODE_STRETCH_TILED: size = CSize(w, h); break;
    case IMAGE_MODE_CONTAIN:
    case IMAGE_MODE_CONTAIN_TILED: size = ContainSize(iw, ih, w, h); break;
    default: return;
  }
  // The mode decides only the size; the corner comes from SetImagePos and nothing is centred. A
  // 200 × 100 picture covering 100 × 100 at 0, 0 is drawn 200 wide, and the bitmap's edge cuts off
  // its right half.
  const Rect dest(m_nImageX, m_nImageY, size.cx, size.cy);
  // Relies on the enum order: the three mirrored modes are numbered after the plain ones.
  if (m_nImageMode < IMAGE_MODE_COVER_TILED) {
    graphics.DrawImage(m_pImage.get(), dest);
    return;
  }
  // Mirrored edges keep a scaled picture's border pixels from blending with nothing.
  ImageAttributes attributes;
  attributes.SetWrapMode(WrapModeTileFlipXY, Color(255, 0, 0, 0));
  graphics.DrawImage(m_pImage.get(), dest, 0, 0, iw, ih, UnitPixel, &attributes);
}

void CControlStyle::DrawBorder(Graphics& graphics, const CRect& client) {
  if (m_nBorderStyle != BORDER_FLAT && m_nBorderStyle != BORDER_BEVEL) return;
  const Pen pen(Opaque(m_crBorder), static_cast<REAL>(m_nBorderWidth));
  // DrawRectangle includes the far edge, so the size is one less than the client's: a width of 100
  // gives w = 99 and a one-pixel line in columns 0 and 99.
  const int w = client.right - 1 - client.left;
  const int h = client.bottom - 1 - client.top;
  graphics.DrawRectangle(&pen, static_cast<INT>(client.left), static_cast<INT>(client.top), w, h);
  if (m_nBorderStyle != BORDER_BEVEL) return;
  const int g = m_nBorderWidth;
  // Two L-shaped bands as wide as the border, the light one along the top and left, the dark one
  // along the bottom and right, meeting on the corner diagonals. With w = 99, h = 49 and g = 1,
  // the light band's inner corners are (98, 1), (1, 1) and (1, 48). The points start from 0, 0,
  // which is where a client rectangle begins.
  const Point light[] = {{0, 0}, {w, 0}, {w - g, g}, {g, g}, {g, h - g}, {0, h}};
  const Point dark[] = {{0, h}, {w, h}, {w, 0}, {w - g, g}, {w - g, h - g}, {g, h - g}};
  // Alpha 0x50 is 80 of 255, about a third, so the border colour drawn before shows through the
  // bevel.
  const SolidBrush lightBrush(Color(0x50, 255, 255, 255));
  const SolidBrush darkBrush(Color(0x50, 0, 0, 0));
  graphics.FillPolygon(&lightBrush, light, 6);
  graphics.FillPolygon(&darkBrush, dark, 6);
}

// The offset moves the layout box without shrinking it, so offset text may run past the
// client area and is cut at its edge.
void CControlStyle::DrawText(Graphics& graphics, CWnd* control, const CRect& client) {
  CString text;
  // The text is read only while rendering, so a changed window text appears once the style has
  // been marked modified.
  control->GetWindowText(text);
  if (text.IsEmpty()) return;
  const std::u16string wide = platform::AnsiToWide(text.GetString());
  const std::unique_ptr<Font> font = MakeFont(m_strFace, m_nFontSize);
  // GenericTypographic returns a format shared by the whole process, so a clone is taken before
  // its alignment is changed; the unique_ptr frees the clone.
  std::unique_ptr<StringFormat> format(StringFormat::GenericTypographic()->Clone());
  format->SetAlignment(Horizontal(m_nAlign));
  format->SetLineAlignment(Vertical(m_nAlign));
  const RectF box(static_cast<REAL>(client.left + m_nTextOffsetX), static_cast<REAL>(client.top + m_nTextOffsetY),
                  static_cast<REAL>(client.Width()), static_cast<REAL>(client.Height()));
  const SolidBrush brush(Opaque(m_crText));
  graphics.SetTextRenderingHint(TextRenderingHintAntiAliasGridFit);
  // The length of -1 tells GDI+ that the string ends at its terminating null.
  graphics.DrawString(wide.c_str(), -1, font.get(), box, format.get(), &brush);
}

}  // namespace COM_GUI_EX
