// CWnd's painting members: fonts as CFont and DCs as CDC.
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Wnd.h"

// Puts CFont and CDC objects around the font and device-context calls that work on handles, with
// null passed through as null in both directions. The two message handlers return whatever
// Default() gives.
void CWnd::SetFont(CFont* font, BOOL redraw) { SetFont(font ? static_cast<HFONT>(*font) : nullptr, redraw); }

CFont* CWnd::GetFont() const {
  const HFONT font = GetFontHandle();
  return font ? CFont::FromHandle(font) : nullptr;
}

// A DC taken here goes back through ReleaseDC on the same window.
CDC* CWnd::GetDC() {
  const HDC dc = ::GetDC(m_hWnd);
  return dc ? CDC::FromHandle(dc) : nullptr;
}

CDC* CWnd::GetWindowDC() {
  const HDC dc = ::GetWindowDC(m_hWnd);
  return dc ? CDC::FromHandle(dc) : nullptr;
}

int CWnd::ReleaseDC(CDC* dc) { return dc ? ::ReleaseDC(m_hWnd, dc->GetSafeHdc()) : 0; }

BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }

HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
