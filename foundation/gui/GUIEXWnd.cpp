/*
 * Paints a child window off-screen and copies it out in one blit, over white or over a saved
 * picture of the parent behind it. OnPaint passes its DC to OnDraw, which lays down the
 * background, calls DrawContent (empty here) and blits. Both scroll bars share Scroll, which ends
 * in UpdateScroll to move the contents and tell the parent.
 */
#include "foundation/gui/GUIEXWnd.h"

#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIKit.h"
#include "platform/ui/PaintDC.h"

namespace COM_GUI_EX {

BEGIN_MESSAGE_MAP(CGUIEXWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CGUIEXWnd::~CGUIEXWnd() { m_pParentSnapshot.reset(); }

BOOL CGUIEXWnd::Create(const RECT* rect, CWnd* parent, UINT id, HINSTANCE) {
  if (!rect) return FALSE;
  return CreateEx(WS_EX_TOOLWINDOW, kKitWindowClass, "", WS_CHILD | WS_VISIBLE, *rect, parent, id);
}

void CGUIEXWnd::OnPaint() {
  CWnd* parent = GetParent();
  if (!parent || parent->IsIconic()) {
    // Nothing is drawn; validating keeps the queue from handing out this paint again.
    ValidateRect(nullptr);
    return;
  }
  CPaintDC dc(this);
  OnDraw(&dc);
}

// No erasing is needed, because OnDraw covers the whole client area.
BOOL CGUIEXWnd::OnEraseBkgnd(CDC*) { return FALSE; }

void CGUIEXWnd::OnDraw(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CGUIEXDC surface(dc, client.Width(), client.Height());
  if (m_bParentBackground)
    DrawBackground(&surface, &client);
  else
    surface.Clear(RGB(255, 255, 255));
  DrawContent(&surface, &client);
  surface.BltTo(dc, 0, 0);
}

void CGUIEXWnd::DrawBackground(CGUIEXDC* surface, const RECT*) {
  // The snapshot is taken on first use and then reused by later paints.
  if (!m_pParentSnapshot) TakeParentSnapshot();
  if (m_pParentSnapshot && surface) m_pParentSnapshot->BltTo(surface->GetDC(), 0, 0);
}

void CGUIEXWnd::DrawContent(CGUIEXDC*, const RECT*) {}

void CGUIEXWnd::TakeParentSnapshot() {
  CWnd* parent = GetParent();
  if (!parent) return;
  m_pParentSnapshot.reset();
  CRect place;
  GetWindowRect(&place);
  // The parent's DC counts from its client origin, so the screen rectangle has to be converted
  // before it can serve as the blit source.
  parent->ScreenToClient(&place);
  CDC* own = GetDC();
  m_pParentSnapshot = std::make_unique<CGUIEXDC>(own, place.Width(), place.Height());
  ReleaseDC(own);
  CDC* parentDC = parent->GetDC();
  if (!parentDC) return;
  if (CDC* snapshot = m_pParentSnapshot->GetDC())
    snapshot->BitBlt(0, 0, place.Width(), place.Height(), parentDC, place.left, place.top, SRCCOPY);
  parent->ReleaseDC(parentDC);
}

void CGUIEXWnd::OnHScroll(UINT code, UINT position, CScrollBar*) { Scroll(SB_HORZ, code, position); }
void CGUIEXWnd::OnVScroll(UINT code, UINT position, CScrollBar*) { Scroll(SB_VERT, code, position); }

void CGUIEXWnd::Scroll(int bar, UINT code, UINT position) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  GetScrollInfo(bar, &info);
  switch (code) {
    case SB_LINEUP: info.nPos -= 1; break;
    case SB_LINEDOWN: info.nPos += 1; break;
    case SB_PAGEUP: info.nPos -= static_cast<int>(info.nPage); break;
    case SB_PAGEDOWN: info.nPos += static_cast<int>(info.nPage); break;
    case SB_THUMBPOSITION: info.nPos = static_cast<int>(position); break;
    case SB_TOP: info.nPos = info.nMin; break;
    case SB_BOTTOM: info.nPos = info.nMax; break;
    default: break;  // thumb tracking waits for the final position
  }
  // SetScrollInfo clamps the position, so the cases above need no range checks. With range 0 to
  // 99, page 20 and position 75, a page down asks for 95 and gets 80; UpdateScroll reads that back
  // and scrolls by -5.
  SetScrollInfo(bar, &info, TRUE);
  UpdateScroll();
}

void CGUIEXWnd::UpdateScroll() {
  const int x = m_bHScroll ? GetScrollPos(SB_HORZ) : 0;
  const int y = m_bVScroll ? GetScrollPos(SB_VERT) : 0;
  if (x == m_nScrollX && y == m_nScrollY) return;
  ScrollWindow(m_nScrollX - x, m_nScrollY - y);
  // The offsets are stored before the message goes out, since SendMessage runs the parent's
  // handler at once.
  m_nScrollX = x;
  m_nScrollY = y;
  if (CWnd* parent = GetParent()) parent->SendMessage(UWM_KIT_SCROLLED, 0, 0);
}

}  // namespace COM_GUI_EX
