/*
 * Gives a frame's edge bars their shared behaviour: joining and leaving the frame, negotiating a
 * size, painting the non-client edge and passing on unhandled messages. A derived bar calls
 * JoinFrame once its window exists, which sets m_pDockSite; idle updates and message forwarding
 * then use that pointer until OnDestroy clears it. In a layout pass the bars share one
 * AFX_SIZEPARENTPARAMS, and each shrinks its free rectangle for the next. m_dwStyle drives
 * alignment, borders and gripper alike, so the order in which bars answer and the bits they carry
 * decide the result.
 */
#include "platform/framework/ControlBar.h"

#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/framework/DockBar.h"
#include "platform/framework/FrameWnd.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/WindowDC.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
  ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
  ON_MESSAGE(WM_NCPAINT, OnNcPaintMessage)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kGripperColor = RGB(160, 160, 160);
constexpr COLORREF kBorderColor = RGB(210, 210, 210);

}  // namespace

// Destroyed while still a bar, so the frame and the dock bar forget it.
CControlBar::~CControlBar() {
  // The permanent map must still name this object for the handle, so a window that now belongs to
  // another object is left alone. OnDestroy then unlinks the bar while its CControlBar fields are
  // still valid.
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
}

void CControlBar::JoinFrame(CWnd* parent) {
  // A null parent leaves the bar without a dock site: WindowProc then falls back to DefWindowProc,
  // and idle updates look up the parent frame each time.
  m_pDockSite = parent ? AfxFindParentFrame(parent->m_hWnd) : nullptr;
  if (m_pDockSite) m_pDockSite->AddControlBar(this);
}

void CControlBar::OnDestroy() {
  // Both lists hold raw pointers to the bar, so it leaves them before its own links are cleared
  // and before the base class finishes the destruction.
  if (m_pDockBar) m_pDockBar->RemoveControlBar(this);
  if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
  m_pDockBar = nullptr;
  m_pDockSite = nullptr;
  CWnd::OnDestroy();
}

void CControlBar::PostNcDestroy() {
  // Only a bar with m_bAutoDelete set frees itself here. Such a bar must come from new, and
  // nothing may touch it after its window is gone.
  if (m_bAutoDelete) delete this;
}

void CControlBar::SetBarStyle(DWORD style) {
  const DWORD old = m_dwStyle;
  // Bits outside CBRS_ALL, such as WS_VISIBLE, are dropped before the comparison, so a call that
  // differs only in those does not trigger OnBarStyleChange. The new style is already stored when
  // that method runs.
  m_dwStyle = style & CBRS_ALL;
  if (old != m_dwStyle) OnBarStyleChange(old, m_dwStyle);
}

void CControlBar::OnBarStyleChange(DWORD, DWORD) {
  // Borders and the gripper live in the non-client area, which the new style may change.
  if (m_hWnd)
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CControlBar::SetBorders(int left, int top, int right, int bottom) {
  // Negative widths become 0, so a border can never widen the inside rectangle. Nothing is laid
  // out or redrawn here; the new widths count from the next calculation or paint.
  m_cxLeftBorder = std::max(left, 0);
  m_cyTopBorder = std::max(top, 0);
  m_cxRightBorder = std::max(right, 0);
  m_cyBottomBorder = std::max(bottom, 0);
}

CSize CControlBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
  // 32767 stands for "as long as there is room": OnSizeParent cuts it down to the free area.
  // Across the bar the size is 0, so a derived class must supply its own thickness.
  return CSize(stretch && horz ? 32767 : 0, stretch && !horz ? 32767 : 0);
}

CSize CControlBar::CalcDynamicLayout(int, DWORD mode) {
  // The length is ignored and the mode reduced to its stretch and horizontal flags, so a bar with
  // one fixed size need only override CalcFixedLayout.
  return CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZ) != 0);
}

void CControlBar::CalcInsideRect(CRect& rect, BOOL horz) const {
  const DWORD style = m_dwStyle;
  if (style & CBRS_BORDER_LEFT) rect.left += 1;
  if (style & CBRS_BORDER_TOP) rect.top += 1;
  if (style & CBRS_BORDER_RIGHT) rect.right -= 1;
  if (style & CBRS_BORDER_BOTTOM) rect.bottom -= 1;
  // A floating bar gets no gripper, even with CBRS_GRIPPER set; DrawGripper makes the same test,
  // so reserved space and drawing agree.
  const bool gripper = (style & (CBRS_GRIPPER | CBRS_FLOATING)) == CBRS_GRIPPER;
  if (horz) {
    // With the default borders of 2, a gripper and CBRS_BORDER_BOTTOM, a 200 by 30 rectangle at
    // the origin becomes left 2 + 8 = 10, top 2, right 198 and bottom 30 - 1 - 2 = 27.
    rect.left += m_cxLeftBorder + (gripper ? kBarGripperSize : 0);
    rect.top += m_cyTopBorder;
    rect.right -= m_cxRightBorder;
    rect.bottom -= m_cyBottomBorder;
    return;
  }
  // On a vertical bar the borders turn with it: the left border and the gripper apply at the top,
  // and the top border applies at the left.
  rect.left += m_cyTopBorder;
  rect.top += m_cxLeftBorder + (gripper ? kBarGripperSize : 0);
  rect.right -= m_cyBottomBorder;
  rect.bottom -= m_cxRightBorder;
}

void CControlBar::DoPaint(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
}

void CControlBar::DrawBorders(CDC* dc, CRect& rect) {
  const COLORREF color = kBorderColor;
  // Each edge is one pixel thick, the same amount CalcInsideRect takes off for that style bit.
  if (m_dwStyle & CBRS_BORDER_LEFT) dc->FillSolidRect(rect.left, rect.top, 1, rect.Height(), color);
  if (m_dwStyle & CBRS_BORDER_TOP) dc->FillSolidRect(rect.left, rect.top, rect.Width(), 1, color);
  if (m_dwStyle & CBRS_BORDER_RIGHT) dc->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), color);
  if (m_dwStyle & CBRS_BORDER_BOTTOM) dc->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, color);
}

// Two thin lines along the leading edge, across the bar.
void CControlBar::DrawGripper(CDC* dc, const CRect& rect) {
  if ((m_dwStyle & (CBRS_GRIPPER | CBRS_FLOATING)) != CBRS_GRIPPER) return;
  if (IsHorizontal()) {
    // With the default border of 2 the lines fall at 4 and 7 pixels from the edge, inside the 10
    // that CalcInsideRect reserves. They stop 4 pixels short of both sides, and a bar thinner than
    // 8 gets a length of 0 instead of a negative one.
    const int left = rect.left + m_cxLeftBorder + 2;
    for (int x : {left, left + 3}) dc->FillSolidRect(x, rect.top + 4, 1, std::max(rect.Height() - 8, 0), kGripperColor);
    return;
  }
  const int top = rect.top + m_cxLeftBorder + 2;
  for (int y : {top, top + 3}) dc->FillSolidRect(rect.left + 4, y, std::max(rect.Width() - 8, 0), 1, kGripperColor);
}

// Bars that keep their borders and gripper outside the client area (toolbars) paint them
// here; the others have no such area and nothing to paint.
LRESULT CControlBar::OnNcPaintMessage(WPARAM, LPARAM) {
  CRect window;
  GetWindowRect(&window);
  CRect inside;
  GetClientRect(&inside);
  ClientToScreen(&inside);
  // A window DC has its origin at the window's top left corner, so both rectangles are moved there
  // from screen coordinates. The client rectangle goes first because it needs the window's screen
  // position, which the next line resets to zero.
  inside.OffsetRect(-window.left, -window.top);
  window.OffsetRect(-window.left, -window.top);
  if (inside == window) return 0;
  CWindowDC dc(this);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  // Four strips around the client area are filled instead of the whole window, so the client's own
  // pixels are not painted over. Borders and gripper come afterwards, or the face colour would
  // cover them.
  dc.FillSolidRect(window.left, window.top, window.Width(), inside.top - window.top, face);
  dc.FillSolidRect(window.left, inside.bottom, window.Width(), window.bottom - inside.bottom, face);
  dc.FillSolidRect(window.left, window.top, inside.left - window.left, window.Height(), face);
  dc.FillSolidRect(inside.right, window.top, window.right - inside.right, window.Height(), face);
  DrawBorders(&dc, window);
  DrawGripper(&dc, window);
  return 0;
}

CSize CControlBar::LayoutSize(BOOL stretch, BOOL horz) {
  if (m_dwStyle & CBRS_SIZE_DYNAMIC) {
    const DWORD mode = (stretch ? LM_STRETCH : 0) | (horz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK);
    // The length of -1 means that no particular length is asked for.
    return CalcDynamicLayout(-1, mode);
  }
  return CalcFixedLayout(stretch, horz);
}

// A visible bar aligned to an edge takes its strip there: top and left bars from the start
// of the free area, bottom and right ones from its end.
LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  const DWORD style = m_dwStyle;
  if (!layout || !(GetStyle() & WS_VISIBLE) || !(style & CBRS_ALIGN_ANY)) return 0;
  CRect rect(layout->rect);
  const CSize available = rect.Size();
  const bool horz = (style & CBRS_ORIENT_HORZ) != 0;
  CSize size = LayoutSize(layout->bStretch, horz);
  // The wanted size is held within the free area, and an area already used up counts as 0. In an
  // 800 by 600 area a stretched top bar asking for 32767 by 26 gets 800 by 26, and the next bar
  // starts at y = 26.
  size.cx = std::clamp<LONG>(size.cx, 0, std::max<LONG>(available.cx, 0));
  size.cy = std::clamp<LONG>(size.cy, 0, std::max<LONG>(available.cy, 0));
  if (horz) {
    // Thicknesses add up along the stacking direction while lengths only keep their maximum, which
    // gives the total size of the bars on an edge.
    layout->sizeTotal.cy += size.cy;
    layout->sizeTotal.cx = std::max(layout->sizeTotal.cx, size.cx);
    if (style & CBRS_ALIGN_TOP) {
      layout->rect.top += size.cy;
    } else {
      // A bottom bar is measured back from the end of the free area as it was on entry; a top bar
      // already has the right origin and only moves the free area's start.
      rect.top = rect.bottom - size.cy;
      layout->rect.bottom -= size.cy;
    }
  } else {
    layout->sizeTotal.cx += size.cx;
    layout->sizeTotal.cy = std::max(layout->sizeTotal.cy, size.cy);
    if (style & CBRS_ALIGN_LEFT) {
      layout->rect.left += size.cx;
    } else {
      rect.left = rect.right - size.cx;
      layout->rect.right -= size.cx;
    }
  }
  MoveWindow(rect.left, rect.top, size.cx, size.cy, TRUE);
  return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  // Hidden bars are skipped, so their items keep their old state until the first idle update after
  // they are shown.
  if (!IsVisible()) return 0;
  CFrameWnd* target = m_pDockSite ? m_pDockSite : AfxFindParentFrame(::GetParent(m_hWnd));
  if (target) OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
  return 0;
}

// What the bar's controls send and the bar does not handle belongs to its frame.
LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM: {
      LRESULT result = 0;
      // The bar's own message map goes first; a message handled there never reaches the frame.
      // Otherwise the frame's result is returned to the sender, which matters for WM_NOTIFY and
      // the owner-draw messages.
      if (OnWndMsg(message, wParam, lParam, &result)) return result;
      CWnd* owner = m_pDockSite;
      if (owner && owner->m_hWnd && owner != this) return owner->SendMessage(message, wParam, lParam);
      return DefWindowProc(message, wParam, lParam);
    }
    default: return CWnd::WindowProc(message, wParam, lParam);
  }
}
