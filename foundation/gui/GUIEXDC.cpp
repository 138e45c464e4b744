// The surface's lifetime, transfers, drawing state and GDI shapes.
#include "foundation/gui/GUIEXDC.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/gui/GUIEXImageHelpers.h"
#include "foundation/gui/GrayMatrix.h"
#include "foundation/gui/PixelCapture.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/gdi/Pen.h"
#include "platform/win/CodePage.h"

using namespace Gdiplus;

namespace COM_GUI_EX {

// Keeps a bitmap selected into a memory DC, draws lines, rectangles and fills into it with GDI,
// and copies the result out by blits. The constructors and Resize go through CreateSurface, which
// sets m_pDC only once both the DC and its bitmap exist; drawing and transfers test that pointer
// and do nothing when it is null. The text brush, font and image attributes live outside the DC,
// so they outlast a Resize, while Restart puts them and the DC back to their starting state.
const char* const CGUIEXDC::kDefaultFace = "\xBA\xDA\xCC\xE5";

CGUIEXDC::CGUIEXDC(CDC* reference, int width, int height, Start start) {
  CreateSurface(reference, width, height, start);
  CreateDrawingState();
}

CGUIEXDC::CGUIEXDC(CDC* reference, const CGUIEXDC& source) {
  CreateSurface(reference, source.m_nWidth, source.m_nHeight, Start::kUnpainted);
  CreateDrawingState();
  // The bitmap was made unpainted, so when the source has no DC or the blit fails it is cleared to
  // black rather than left with undefined pixels.
  if (m_pDC && !(source.m_pDC && m_pDC->BitBlt(0, 0, m_nWidth, m_nHeight, source.m_pDC.get(), 0, 0, SRCCOPY)))
    Clear(RGB(0, 0, 0));
}

CGUIEXDC::CGUIEXDC(CDC* reference, HINSTANCE module, UINT resourceId, LPCSTR type) {
  Gdiplus::Bitmap* picture = nullptr;
  if (LoadResourceImage(module, resourceId, type, &picture)) {
    m_nWidth = static_cast<int>(picture->GetWidth());
    m_nHeight = static_cast<int>(picture->GetHeight());
    if (m_nWidth > 0 && m_nHeight > 0) {
      CreateSurface(reference, m_nWidth, m_nHeight);
      if (m_pDC) Graphics(Hdc()).DrawImage(picture, 0, 0, m_nWidth, m_nHeight);
    }
    delete picture;
  }
  CreateDrawingState();
}

CGUIEXDC::~CGUIEXDC() { DeleteSurface(); }

void CGUIEXDC::CreateSurface(CDC* reference, int width, int height, Start start) {
  m_nWidth = width;
  m_nHeight = height;
  auto dc = std::make_unique<CDC>();
  if (!dc->CreateCompatibleDC(reference)) return;
  CDC* compatible = reference ? reference : dc.get();
  const BOOL made = start == Start::kUnpainted ? m_bitmap.CreateUnclearedBitmap(compatible, width, height)
                                               : m_bitmap.CreateCompatibleBitmap(compatible, width, height);
  if (!made) return;
  // The bitmap goes in before SaveDC, so the saved state includes it and a later RestoreDC keeps
  // the surface's own bitmap selected.
  m_hOldBitmap = ::SelectObject(dc->GetSafeHdc(), m_bitmap.GetSafeHandle());
  m_nFirstState = ::SaveDC(dc->GetSafeHdc());
  m_pDC = std::move(dc);
}

void CGUIEXDC::DeleteSurface() {
  // GDI does not delete a bitmap that is still selected into a DC, so the original one goes back
  // first, then the bitmap is deleted and the DC last.
  if (m_pDC && m_hOldBitmap) ::SelectObject(m_pDC->GetSafeHdc(), m_hOldBitmap);
  m_hOldBitmap = nullptr;
  m_nFirstState = 0;
  m_bitmap.DeleteObject();
  m_pDC.reset();
}

// The font and the image attributes are made when first used: most surfaces (pages, control
// caches, pictures) never draw text or pictures through them.
void CGUIEXDC::CreateDrawingState() { m_pTextBrush = std::make_unique<SolidBrush>(Color(0xFF000000)); }

// The pointer is good only until the font is next replaced or reset; the surface keeps ownership.
Font* CGUIEXDC::TextFont() {
  if (!m_pFont) ReplaceFont(kDefaultFace, kDefaultFontPoints, FontStyleRegular);
  return m_pFont.get();
}

ImageAttributes* CGUIEXDC::PictureAttributes() {
  if (!m_pImageAttributes) m_pImageAttributes = std::make_unique<ImageAttributes>();
  return m_pImageAttributes.get();
}

bool CGUIEXDC::Restart() {
  const HDC dc = Hdc();
  if (!dc || m_nFirstState <= 0 || !::RestoreDC(dc, m_nFirstState)) return false;
  // RestoreDC removes the saved state it returns to, so the state is saved again for the next
  // Restart.
  m_nFirstState = ::SaveDC(dc);
  CreateDrawingState();
  m_pFont.reset();
  m_pImageAttributes.reset();
  m_pCapture.reset();
  return m_nFirstState > 0;
}

int CGUIEXDC::GetBitsPerPixel() const { return m_pDC ? ::GetDeviceCaps(Hdc(), BITSPIXEL) : 0; }

void CGUIEXDC::Resize(CDC* reference, int width, int height) {
  // The old pixels are dropped and the new surface starts black; nothing is copied across.
  DeleteSurface();
  CreateSurface(reference, width, height);
}

void CGUIEXDC::Clear(COLORREF colour) { FillRect(0, 0, m_nWidth, m_nHeight, colour); }

void CGUIEXDC::PaintTo(CDC* target) {
  if (!m_pDC || !target) return;
  target->BitBlt(0, 0, m_nWidth, m_nHeight, m_pDC.get(), 0, 0, SRCCOPY);
}

void CGUIEXDC::BltTo(CDC* target, int x, int y, int w, int h) {
  if (!m_pDC || !target) return;
  target->BitBlt(x, y, w == -1 ? m_nWidth : w, h == -1 ? m_nHeight : h, m_pDC.get(), 0, 0, SRCCOPY);
}

void CGUIEXDC::TransparentBltTo(CDC* target, const RECT* dest, COLORREF key) {
  if (!m_pDC || !target || !dest) return;
  // The source area has the destination's size and starts at the surface's corner, so nothing is
  // scaled: a destination from 10 to 60 takes the first 50 columns.
  const int w = dest->right - dest->left, h = dest->bottom - dest->top;
  target->TransparentBlt(dest->left, dest->top, w, h, m_pDC.get(), 0, 0, w, h, key);
}

void CGUIEXDC::CopyFrom(CDC* source) {
  if (!m_pDC || !source) return;
  m_pDC->BitBlt(0, 0, m_nWidth, m_nHeight, source, 0, 0, SRCCOPY);
}

void CGUIEXDC::SetBrushColor(COLORREF colour) {
  m_pTextBrush = std::make_unique<SolidBrush>(Color::FromCOLORREF(colour));
}

void CGUIEXDC::SetFont(LPCSTR face, int points) { ReplaceFont(face, static_cast<float>(points), FontStyleRegular); }
void CGUIEXDC::SetFontStyle(LPCSTR face, int points, int style) { ReplaceFont(face, static_cast<float>(points), style); }
void CGUIEXDC::SetFontF(LPCSTR face, float points, int style) { ReplaceFont(face, points, style); }
// Only drops the font; TextFont builds the default one when text next needs it.
void CGUIEXDC::SetDefaultFont() { m_pFont.reset(); }

void CGUIEXDC::ReplaceFont(LPCSTR face, float points, int style) {
  std::u16string name = platform::AnsiToWide(face ? face : "");
  auto font = std::make_unique<Font>(name.c_str(), points, style, UnitPoint);
  // A face that is not installed, or a font that fails to build, is replaced by the generic sans
  // serif at the same size and style.
  if (!font->IsAvailable() || font->GetLastStatus() != Ok)
    font = std::make_unique<Font>(FontFamily::GenericSansSerif(), points, style, UnitPoint);
  m_pFont = std::move(font);
}

void CGUIEXDC::SetGrayMode(bool on) {
  if (!on) {
    // Turning the mode off does not create attributes just to clear them, and a colour key held in
    // the same object stays.
    if (m_pImageAttributes) m_pImageAttributes->ClearColorMatrix();
    return;
  }
  ColorMatrix grey = GrayColorMatrix();
  PictureAttributes()->SetColorMatrix(&grey);
}

void CGUIEXDC::SetColorKey(bool on, COLORREF colour) {
  if (!on) {
    if (m_pImageAttributes) m_pImageAttributes->ClearColorKey();
    return;
  }
  const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
  // The key matches a range an eighth of the value either side, per channel: 200 gives 175 to 225.
  // Values below 8 shift to 0 and so match exactly.
  auto low = [](int v) { return static_cast<BYTE>(v - (v >> 3)); };
  // Without the cap, 240 + 30 = 270 would wrap to 14 in a byte and put the upper bound below the
  // lower.
  auto high = [](int v) { return static_cast<BYTE>(std::min(255, v + (v >> 3))); };
  PictureAttributes()->SetColorKey(Color(255, low(r), low(g), low(b)), Color(255, high(r), high(g), high(b)));
}

void CGUIEXDC::DrawLine(int x1, int y1, int x2, int y2, COLORREF colour, int width, int penStyle) {
  if (!m_pDC) return;
  CPen pen(penStyle, width, colour);
  HDC dc = Hdc();
  HGDIOBJ previous = ::SelectObject(dc, pen.GetSafeHandle());
  // Leaves the gaps of a dashed or dotted pen unpainted. The mode stays set on the DC afterwards.
  m_pDC->SetBkMode(TRANSPARENT);
  m_pDC->MoveTo(x1, y1);
  m_pDC->LineTo(x2, y2);
  ::SelectObject(dc, previous);
}

void CGUIEXDC::DrawRect(const RECT* r, COLORREF colour, int width) {
  if (!m_pDC || !r) return;
  CPen pen(PS_SOLID, width, colour);
  HDC dc = Hdc();
  HGDIOBJ previousPen = ::SelectObject(dc, pen.GetSafeHandle());
  // The null brush keeps Rectangle from painting over the inside. Both old objects are selected
  // back before the pen is destroyed at the end of the method.
  HGDIOBJ previousBrush = ::SelectObject(dc, GetStockObject(NULL_BRUSH));
  m_pDC->Rectangle(r);
  ::SelectObject(dc, previousBrush);
  ::SelectObject(dc, previousPen);
}

void CGUIEXDC::FillRect(int x, int y, int w, int h, COLORREF colour) {
  if (!m_pDC) return;
  m_pDC->FillSolidRect(x, y, w, h, colour);
}

void CGUIEXDC::FillSolidRect(const RECT* r, COLORREF colour) {
  if (!m_pDC || !r) return;
  m_pDC->FillSolidRect(r, colour);
}

void CGUIEXDC::FillFramedRect(const RECT* r, COLORREF border, COLORREF fill) {
  // The fill covers the whole rectangle, border pixels included, so the border has to be drawn
  // after it.
  FillSolidRect(r, fill);
  DrawRect(r, border, 1);
}

void CGUIEXDC::ReplaceColor(const RECT* r, COLORREF from, COLORREF to) {
  if (!m_pDC || !r) return;
  // Clamping keeps the loops on the surface: columns -5 to 20 on a surface 16 wide visit 0 to 15,
  // and an empty or inverted rectangle visits none.
  const int left = std::max<int>(r->left, 0), top = std::max<int>(r->top, 0);
  const int right = std::min<int>(r->right, m_nWidth), bottom = std::min<int>(r->bottom, m_nHeight);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (m_pDC->GetPixel(x, y) == from) m_pDC->SetPixel(x, y, to);
}

void GetScreenDpi(int* dpiX, int* dpiY) {
  HDC desktop = GetDC(nullptr);
  {
    // The inner block destroys the Graphics before the DC it was made on is released.
    Graphics graphics(desktop);
    if (dpiX) *dpiX = static_cast<int>(graphics.GetDpiX() + 0.5f);
    if (dpiY) *dpiY = static_cast<int>(graphics.GetDpiY() + 0.5f);
  }
  ReleaseDC(nullptr, desktop);
}

double PixelsToPoints(int pixels) {
  int dpiX = 96, dpiY = 96;
  GetScreenDpi(&dpiX, &dpiY);
  if (dpiY <= 0) return 0;
  // A point is 1/72 inch, so 16 pixels at 96 dpi give 12 points, and 15 give 11.25 because the
  // division is in floating point. The sign is dropped, so -16 also gives 12.
  return std::abs(pixels * 72) / static_cast<double>(dpiY);
}

}  // namespace COM_GUI_EX
