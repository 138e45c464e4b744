// CWnd's members that wrap the window calls.
#include "platform/ui/ButtonControl.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Display.h"

// Forwards CWnd calls to the window API on m_hWnd, turning CWnd pointers into handles on the way
// in and returned handles into CWnd objects through FromHandle on the way out. Messages to a
// dialog item go through SendDlgItemMessage, which finds the child by its id. CenterWindow, the
// two style changers and the text readers do more than forward: they work out a position, a new
// style or a buffer length first.
void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags) {
  // The framework passes &CWnd::wndTop and friends; here a null object means the top.
  return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : HWND_TOP, x, y, width, height, flags);
}

// A RECT is laid out as two POINTs, top-left then bottom-right, hence the cast and the count of 2.
// The null window stands for the screen.
void CWnd::ClientToScreen(LPRECT rect) const { ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(rect), 2); }

void CWnd::ScreenToClient(LPRECT rect) const { ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(rect), 2); }

// A null target maps to screen coordinates.
void CWnd::MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const {
  ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, points, count);
}

void CWnd::MapWindowPoints(CWnd* to, LPRECT rect) const {
  ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}

// A child centres in its parent's client area; a top-level window over its owner (or the
// given window) when that is shown, else on the screen.
void CWnd::CenterWindow(CWnd* alternateOwner) {
  const bool child = (GetStyle() & WS_CHILD) != 0;
  const HWND parent = child ? ::GetParent(m_hWnd) : nullptr;
  // An explicit alternateOwner takes the place of the real owner; a child window ignores both.
  const HWND over = alternateOwner ? alternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
  // The whole primary screen is the fallback, kept when there is no owner or the owner is hidden
  // or minimised.
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // The client rectangle starts at 0,0 in the parent's own coordinates, which is also how
  // SetWindowPos reads a child's position, so no mapping is needed.
  if (child)
    ::GetClientRect(parent, &area);
  else if (over && ::IsWindowVisible(over) && !::IsIconic(over))
    ::GetWindowRect(over, &area);
  RECT own{};
  ::GetWindowRect(m_hWnd, &own);
  // Adding the edges before halving keeps the area's own offset. An area from 100 to 900 and a
  // window 300 wide give (1000 - 300) / 2 = 350, so both have their middle at 500. A window larger
  // than the area starts outside it.
  const LONG x = (area.left + area.right - (own.right - own.left)) / 2;
  const LONG y = (area.top + area.bottom - (own.bottom - own.top)) / 2;
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Returns the previous parent. A null newParent makes the desktop the parent.
CWnd* CWnd::SetParent(CWnd* newParent) { return FromHandle(::SetParent(m_hWnd, newParent ? newParent->m_hWnd : nullptr)); }

// The result is the id the window had before.
int CWnd::SetDlgCtrlID(int id) { return static_cast<int>(::SetWindowLongPtrA(m_hWnd, GWLP_ID, id)); }

void CWnd::GetWindowText(CString& text) const {
  const int length = ::GetWindowTextLengthA(m_hWnd);
  char* buffer = text.GetBufferSetLength(length);
  ::GetWindowTextA(m_hWnd, buffer, length + 1);
  text.ReleaseBuffer(length);
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
  const DWORD style = GetStyle();
  // Bits are removed before others are added, so a bit named in both ends up set. Style 6 with
  // remove 2 and add 1 becomes 5.
  const DWORD changed = (style & ~remove) | add;
  // FALSE means nothing had to change, in which case flags is ignored as well.
  if (changed == style) return FALSE;
  ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(changed));
  // Size, position, order and activation stay as they are; the call is there for what the caller
  // adds, such as SWP_FRAMECHANGED to have the frame worked out again. With zero flags this step
  // is skipped.
  if (flags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  return TRUE;
}

// Works as ModifyStyle does, on the extended style.
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
  const DWORD style = GetExStyle();
  const DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(changed));
  if (flags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  return TRUE;
}

void CWnd::SetFont(HFONT font, BOOL redraw) { SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw); }

HFONT CWnd::GetFontHandle() const { return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)); }

int CWnd::GetDlgItemText(int id, CString& text) const {
  // Emptied first, so a missing control leaves an empty text to go with the 0 result.
  text.Empty();
  HWND item = ::GetDlgItem(m_hWnd, id);
  if (!item) return 0;
  FromHandle(item)->GetWindowText(text);
  return text.GetLength();
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
  return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
}

void CWnd::CheckDlgButton(int id, UINT check) { SendDlgItemMessage(id, BM_SETCHECK, check); }

UINT CWnd::IsDlgButtonChecked(int id) const { return static_cast<UINT>(SendDlgItemMessage(id, BM_GETCHECK)); }

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageA(::GetDlgItem(m_hWnd, id), message, wParam, lParam);
}

BOOL CWnd::RedrawWindow(LPCRECT rect, CRgn*, UINT flags) { return ::RedrawWindow(m_hWnd, rect, nullptr, flags); }

CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }

int CWnd::GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }
int CWnd::SetScrollPos(int bar, int position, BOOL redraw) { return ::SetScrollPos(m_hWnd, bar, position, redraw); }

BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) {
  // The mask argument replaces whatever fMask held; the other fields, cbSize among them, stay the
  // caller's to set.
  info->fMask = mask;
  return ::GetScrollInfo(m_hWnd, bar, info);
}

BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw) {
  ::SetScrollInfo(m_hWnd, bar, info, redraw);
  // The API returns the scroll box position, which may rightly be 0, so it is not passed on as
  // success or failure.
  return TRUE;
}

void CWnd::SetScrollRange(int bar, int minimum, int maximum, BOOL redraw) {
  ::SetScrollRange(m_hWnd, bar, minimum, maximum, redraw);
}

void CWnd::GetScrollRange(int bar, int* minimum, int* maximum) const {
  ::GetScrollRange(m_hWnd, bar, minimum, maximum);
}
