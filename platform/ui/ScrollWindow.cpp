/*
 * Scrolls a client area by moving pixels already in the window's surface, so that only what the
 * move uncovers needs painting. ScrollWindowEx works out the clipped rectangles in client
 * coordinates, then moves the pixels, the children if asked, and the pending update, and last
 * invalidates the uncovered part. ScrollWindow is the same path with fixed flags. The window's
 * place is read once under the table's lock, and the later steps work from that copy.
 */
#include "platform/ui/ScrollWindow.h"

#include <cstring>
#include <vector>

#include "platform/gdi/Surface.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/WindowSurface.h"
#include "platform/ui/WindowTable.h"
#include "platform/win/Geometry.h"
#include "platform/win/LastError.h"

using platform::ui::CWindowTable;
using platform::ui::WindowPtr;

namespace {

struct ClientPlace {
  POINT origin{};  // of the client area in the window's picture
  CRect area;      // the client area at (0, 0)
};

bool ReadClientPlace(HWND hwnd, ClientPlace& place) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = platform::ui::LookupWindow(hwnd);
  if (!window) return false;
  place.origin = POINT{window->clientRect.left, window->clientRect.top};
  place.area = CRect(0, 0, window->clientRect.right - window->clientRect.left,
                     window->clientRect.bottom - window->clientRect.top);
  return true;
}

// Copies the pixels of `target` - (dx, dy) to `target` (client coordinates), rows in the
// order that never reads a row already overwritten.
void MovePixels(HWND hwnd, const ClientPlace& place, const CRect& target, int dx, int dy) {
  if (platform::ui::IsHiddenChild(hwnd)) return;
  const std::shared_ptr<platform::CSurface> surface = platform::ui::WindowSurface(hwnd);
  if (!surface || target.IsRectEmpty()) return;
  const int width = target.right - target.left;
  const int x = place.origin.x + target.left;
  for (int i = 0; i < target.bottom - target.top; ++i) {
    // Moving down by 5 reads each row from 5 rows above, so the bottom row must go first; moving
    // up runs from the top.
    const int row = dy > 0 ? target.bottom - 1 - i : target.top + i;
    const int y = place.origin.y + row;
    // A row is skipped whole unless both ends of its source and of its destination lie on the
    // surface, because the copy itself checks no bounds.
    if (!surface->Contains(x, y) || !surface->Contains(x + width - 1, y) || !surface->Contains(x - dx, y - dy) ||
        !surface->Contains(x - dx + width - 1, y - dy))
      continue;
    // In a purely horizontal scroll source and destination overlap within one row, which memmove
    // allows and memcpy does not.
    std::memmove(surface->Row(y) + x, surface->Row(y - dy) + (x - dx), static_cast<std::size_t>(width) * 4);
  }
}

// The bounding rectangle of `area` less `covered` (both within the visible part).
CRect Uncovered(const CRect& area, const CRect& covered) {
  if (covered.IsRectEmpty()) return area;
  CRect result;
  const auto add = [&result](const RECT& strip) {
    CRect piece(strip);
    if (piece.IsRectEmpty()) return;
    if (result.IsRectEmpty()) result = piece;
    else result.UnionRect(result, piece);
  };
  // In a 100 by 100 area a scroll by (0, -10) leaves only the bottom strip, 90 to 100. A scroll by
  // (-10, -10) leaves a right and a bottom strip, whose bounding rectangle is the whole area.
  add(RECT{area.left, area.top, covered.left, area.bottom});
  add(RECT{covered.right, area.top, area.right, area.bottom});
  add(RECT{area.left, area.top, area.right, covered.top});
  add(RECT{area.left, covered.bottom, area.right, area.bottom});
  return result;
}

void MoveChildren(HWND hwnd, const RECT* scroll, int dx, int dy) {
  std::vector<HWND> children;
  // The list is complete before the first child moves, so SetWindowPos cannot disturb the walk
  // through the siblings.
  for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) children.push_back(child);
  for (HWND child : children) {
    RECT place{};
    GetWindowRect(child, &place);
    // SetWindowPos takes a child's place in the parent's client coordinates, while GetWindowRect
    // gives screen ones.
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&place), 2);
    CRect overlap;
    // A child that only partly overlaps the scrolled rectangle still moves as a whole.
    if (scroll && !overlap.IntersectRect(place, *scroll)) continue;
    SetWindowPos(child, nullptr, place.left + dx, place.top + dy, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  }
}

// What was waiting to be painted moves with the pixels it stood for.
void MovePendingUpdate(HWND hwnd, const CRect& area, int dx, int dy) {
  RECT pending{};
  if (!GetUpdateRect(hwnd, &pending, FALSE)) return;
  CRect moved(pending);
  moved.OffsetRect(dx, dy);
  CRect kept;
  // A pending rectangle that would land wholly outside the area stays pending at its old place.
  if (!kept.IntersectRect(moved, area)) return;
  CRect inside;
  // Without regions, a pending rectangle that reaches outside the moved part stays as it is.
  if (inside.IntersectRect(pending, area) && inside == CRect(pending)) ValidateRect(hwnd, nullptr);
  InvalidateRect(hwnd, &kept, FALSE);
}

}  // namespace

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, LPRECT updateRect,
                   UINT flags) {
  ClientPlace place;
  if (!ReadClientPlace(hwnd, place)) return ERROR_REGION;
  // Update regions are not supported: a caller that passes one gets an error before anything has
  // moved.
  if (update) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return ERROR_REGION;
  }
  CRect source(place.area);
  if (scroll && !source.IntersectRect(source, *scroll)) source.SetRectEmpty();
  CRect visible(place.area);
  if (clip && !visible.IntersectRect(visible, *clip)) visible.SetRectEmpty();
  // With a 100 by 100 client area and dy = -10, the source rows 0..100 shift to -10..90 and are
  // cut to 0..90, which leaves 90..100 uncovered.
  CRect target(source);
  target.OffsetRect(dx, dy);
  if (!target.IntersectRect(target, visible)) target.SetRectEmpty();
  MovePixels(hwnd, place, target, dx, dy);
  CRect uncovered;
  CRect reach;
  // Only pixels that were both scrolled and visible can be uncovered; if there are none, the
  // result stays empty.
  if (reach.IntersectRect(source, visible)) uncovered = Uncovered(reach, target);
  if (flags & SW_SCROLLCHILDREN) MoveChildren(hwnd, scroll, dx, dy);
  // This must precede the invalidation below: it may validate the whole window, which would
  // discard the newly uncovered strip, and would otherwise shift that strip too.
  MovePendingUpdate(hwnd, reach, dx, dy);
  if ((flags & SW_INVALIDATE) && !uncovered.IsRectEmpty()) InvalidateRect(hwnd, &uncovered, (flags & SW_ERASE) ? TRUE : FALSE);
  if (updateRect) *updateRect = uncovered;
  return uncovered.IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
  UINT flags = SW_INVALIDATE | SW_ERASE;
  if (!scroll) flags |= SW_SCROLLCHILDREN;
  // A scroll that uncovers nothing returns NULLREGION and still counts as success.
  return ScrollWindowEx(hwnd, dx, dy, scroll, clip, nullptr, nullptr, flags) != ERROR_REGION;
}
