// Scrolling a window's contents: the pixels already drawn move, and only the strip they
// uncover is invalidated, so a scrolled window repaints just what came into view.
#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollInfo.h"
#include "platform/ui/Window.h"
#include "platform/win/Geometry.h"

namespace {

void MovePixels(HWND hwnd, const CRect& area, int dx, int dy) {
  const HDC dc = GetDC(hwnd);
  if (!dc) return;
  const HDC copy = CreateCompatibleDC(dc);
  const HBITMAP bitmap = CreateCompatibleBitmap(dc, area.Width(), area.Height());
  const HGDIOBJ previous = SelectObject(copy, bitmap);
  BitBlt(copy, 0, 0, area.Width(), area.Height(), dc, area.left, area.top, SRCCOPY);
  CRect target = area;
  target.OffsetRect(dx, dy);
  CRect visible;
  if (visible.IntersectRect(target, area))
    BitBlt(dc, visible.left, visible.top, visible.Width(), visible.Height(), copy, visible.left - target.left,
           visible.top - target.top, SRCCOPY);
  SelectObject(copy, previous);
  DeleteObject(bitmap);
  DeleteDC(copy);
  ReleaseDC(hwnd, dc);
}

void InvalidateUncovered(HWND hwnd, const CRect& area, int dx, int dy) {
  if (dx > 0) {
    const RECT strip{area.left, area.top, area.left + dx, area.bottom};
    InvalidateRect(hwnd, &strip, TRUE);
  } else if (dx < 0) {
    const RECT strip{area.right + dx, area.top, area.right, area.bottom};
    InvalidateRect(hwnd, &strip, TRUE);
  }
  if (dy > 0) {
    const RECT strip{area.left, area.top, area.right, area.top + dy};
    InvalidateRect(hwnd, &strip, TRUE);
  } else if (dy < 0) {
    const RECT strip{area.left, area.bottom + dy, area.right, area.bottom};
    InvalidateRect(hwnd, &strip, TRUE);
  }
}

void MoveChildren(HWND hwnd, int dx, int dy) {
  for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT place{};
    GetWindowRect(child, &place);
    POINT corner{place.left, place.top};
    ScreenToClient(hwnd, &corner);
    SetWindowPos(child, nullptr, corner.x + dx, corner.y + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* rect, const RECT* clip) {
  if (!IsWindow(hwnd)) return FALSE;
  CRect area;
  GetClientRect(hwnd, &area);
  if (rect) area.IntersectRect(area, *rect);
  if (clip) area.IntersectRect(area, *clip);
  if (!area.IsRectEmpty() && (dx || dy)) {
    MovePixels(hwnd, area, dx, dy);
    InvalidateUncovered(hwnd, area, dx, dy);
  }
  // Only a scroll of the whole client area carries the children along.
  if (!rect) MoveChildren(hwnd, dx, dy);
  return TRUE;
}
