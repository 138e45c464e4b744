/*
 * Renders a control's look into a memory bitmap and copies that bitmap on each paint. Most setters
 * go through Change, which marks the style modified only when the value differs; the next Draw
 * then calls Render, which rebuilds the cache. The cache is a device context and bitmap that live
 * as a pair, made by MakeCache and taken apart by DeleteCache.
 */
#include "foundation/gui/ControlStyle.h"

#include "foundation/gui/GUIEXImageHelpers.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiplusBitmap.h"
#include "platform/ui/Wnd.h"

namespace COM_GUI_EX {

const char* const CControlStyle::kDefaultFace = "\xCB\xCE\xCC\xE5";

CControlStyle::CControlStyle() : m_strFace(kDefaultFace) {}

CControlStyle::~CControlStyle() { DeleteCache(); }

void CControlStyle::Draw(CDC* dc, CWnd* control) {
  if (!dc || !control || !control->GetSafeHwnd()) return;
  CRect client;
  control->GetClientRect(&client);
  // The client size is not compared with the cache, so after a resize SetParams or SetModified has
  // to mark the style, or the bitmap of the old size is copied.
  if (!m_pCacheDC || m_bModified) {
    Render(dc, control, client);
    m_bModified = 0;
  }
  dc->BitBlt(client.left, client.top, client.Width(), client.Height(), m_pCacheDC.get(), 0, 0, SRCCOPY);
}

void CControlStyle::SetParams(int a, int b, int c) {
  // The first values that replace the unset ones are only recorded. After (0, 100, 50), a call
  // with (0, 120, 50) differs and causes a new render, while a repeat of the same values does not.
  const bool unset = m_nParamA == kUnsetParam && m_nParamB == kUnsetSize && m_nParamC == kUnsetSize;
  const bool differs = a != m_nParamA || b != m_nParamB || c != m_nParamC;
  m_nParamA = a;
  m_nParamB = b;
  m_nParamC = c;
  if (!unset && differs) m_bModified = 1;
}

Gdiplus::Bitmap* CControlStyle::LoadImage(UINT id, LPCSTR type, HINSTANCE module) {
  // The old picture goes first, so a failed load leaves the style without one and returns null.
  // The returned pointer stays owned by the style and is valid until the next load.
  m_pImage.reset();
  Gdiplus::Bitmap* loaded = nullptr;
  if (LoadResourceImage(module, id, type, &loaded)) m_pImage.reset(loaded);
  m_bModified = 1;
  return m_pImage.get();
}

void CControlStyle::SetImagePos(int x, int y) {
  Change(m_nImageX, x);
  Change(m_nImageY, y);
}

void CControlStyle::SetImageMode(int mode) { Change(m_nImageMode, mode); }
void CControlStyle::SetBkColor(COLORREF colour) { Change(m_crBackground, colour); }

void CControlStyle::SetTransparent(int flag) {
  m_bTransparent = flag;
  m_bModified = 1;
}

void CControlStyle::SetBorderColor(COLORREF colour) { Change(m_crBorder, colour); }
void CControlStyle::SetBorderStyle(int style) { Change(m_nBorderStyle, style); }
void CControlStyle::SetTextAlign(int bits) { Change(m_nAlign, bits); }
void CControlStyle::SetTextColor(COLORREF colour) { Change(m_crText, colour); }
// A null face becomes an empty string, since a std::string cannot be built from null.
void CControlStyle::SetFontFace(LPCSTR face) { Change(m_strFace, std::string(face ? face : "")); }
void CControlStyle::SetFontSize(int points) { Change(m_nFontSize, points); }

void CControlStyle::SetTextOffset(int x, int y) {
  Change(m_nTextOffsetX, x);
  Change(m_nTextOffsetY, y);
}

// Aspect-kept sizes, rounded to the nearest pixel on the scaled side.
CSize CControlStyle::CoverSize(int iw, int ih, int w, int h) {
  if (iw <= 0 || ih <= 0) return CSize(0, 0);
  // Cross-multiplied comparison of the two aspect ratios. A 200 × 100 picture in 100 × 100 gives
  // 10000 < 20000, so the height is fitted and the result is 200 × 100, which overflows sideways.
  if (static_cast<double>(ih) * w < static_cast<double>(h) * iw)
    return CSize(static_cast<int>(static_cast<double>(h) / ih * iw + 0.5), h);
  return CSize(w, static_cast<int>(ih * (static_cast<double>(w) / iw) + 0.5));
}

CSize CControlStyle::ContainSize(int iw, int ih, int w, int h) {
  if (iw <= 0 || ih <= 0) return CSize(0, 0);
  // The opposite choice to CoverSize: the same 200 × 100 picture in 100 × 100 fails this test, so
  // the width is fitted and the result is 100 × 50, wholly inside.
  if (static_cast<double>(ih) * w >= static_cast<double>(h) * iw)
    return CSize(static_cast<int>(static_cast<double>(h) / ih * iw + 0.5), h);
  return CSize(w, static_cast<int>(ih * (static_cast<double>(w) / iw) + 0.5));
}

void CControlStyle::MakeCache(CDC* target, const CRect& client) {
  DeleteCache();
  m_pCacheBitmap = std::make_unique<CBitmap>();
  m_pCacheBitmap->CreateCompatibleBitmap(target, client.Width(), client.Height());
  m_pCacheDC = std::make_unique<CDC>();
  m_pCacheDC->CreateCompatibleDC(target);
  m_hOldObject = ::SelectObject(m_pCacheDC->GetSafeHdc(), m_pCacheBitmap->GetSafeHandle());
}

void CControlStyle::DeleteCache() {
  // The original object is selected back first, so that the bitmap is free of the context when it
  // is deleted.
  if (m_pCacheDC && m_hOldObject) ::SelectObject(m_pCacheDC->GetSafeHdc(), m_hOldObject);
  m_hOldObject = nullptr;
  m_pCacheDC.reset();
  m_pCacheBitmap.reset();
}

// The parent's pixels under the window, window-rectangle sized, land at the cache's origin.
void CControlStyle::CopyParentPixels(CWnd* control) {
  CWnd* parent = control->GetParent();
  if (!parent) return;
  CRect place;
  control->GetWindowRect(&place);
  parent->ScreenToClient(&place);
  // The snapshot already begins at the control's corner, so it is read from 0, 0; the parent's own
  // context below has to be read at the control's place.
  if (m_pBackgroundDC) {
    m_pCacheDC->BitBlt(0, 0, place.Width(), place.Height(), m_pBackgroundDC, 0, 0, SRCCOPY);
    return;
  }
  CDC* parentDC = parent->GetDC();
  if (!parentDC) return;
  m_pCacheDC->BitBlt(0, 0, place.Width(), place.Height(), parentDC, place.left, place.top, SRCCOPY);
  parent->ReleaseDC(parentDC);
}

}  // namespace COM_GUI_EX
