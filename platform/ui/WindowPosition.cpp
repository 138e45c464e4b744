// Moving, sizing, showing and stacking windows.
#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/PeerWindows.h"
#include "platform/ui/PresenterHooks.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowInternals.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/WindowSurface.h"
#include "platform/ui/WindowTable.h"
#include "platform/win/Display.h"
#include "platform/win/Geometry.h"
#include "platform/win/Thread.h"

using platform::ui::CWindowTable;
using platform::ui::WindowPtr;

namespace {

// A copy of a window's geometry and style, taken so that changes can be compared and messages sent
// without holding the table's lock.
struct Placement {
  RECT window{};
  RECT client{};  // in the parent's client coordinates
  DWORD style = 0;
  HWND parent = nullptr;
};

bool ReadPlacement(HWND hwnd, Placement& placement) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = platform::ui::LookupWindow(hwnd);
  if (!window) return false;
  placement.window = window->windowRect;
  placement.client = window->clientRect;
  // The record keeps the client area relative to the window; shifted by the window's place, it
  // shares the coordinates of `window`, so a pure move shows up as a client move too.
  OffsetRect(&placement.client, window->windowRect.left, window->windowRect.top);
  placement.style = window->style;
  placement.parent = window->parent;
  return true;
}

bool IsTopmost(CWindowTable& table, HWND hwnd) {
  const WindowPtr window = table.Find(hwnd);
  return window && (window->exStyle & WS_EX_TOPMOST);
}

// Non-topmost windows stay below every topmost one.
std::size_t FirstBelowTopmost(CWindowTable& table, const std::vector<HWND>& list) {
  // The topmost windows form the front of the list, so the count of leading ones is the insertion
  // index: with two of them it is 2.
  std::size_t index = 0;
  while (index < list.size() && IsTopmost(table, list[index])) ++index;
  return index;
}

// Takes the window out of its list of siblings and puts it back at the place asked for. The front
// of a list is the top of the stack. Top-level windows share the table's list; children are in
// their parent's.
void StackWindow(HWND hwnd, HWND insertAfter) {
  CWindowTable& table = CWindowTable::Instance();
  auto lock = table.Lock();
  const WindowPtr window = table.Find(hwnd);
  if (!window) return;
  std::vector<HWND>* list = &table.TopLevel();
  if (window->parent) {
    const WindowPtr parent = table.Find(window->parent);
    if (!parent) return;
    list = &parent->children;
  }
  const bool topLevel = !window->parent;
  // The removal comes before any index or iterator is worked out, as it shifts the entries behind
  // it.
  std::erase(*list, hwnd);
  if (insertAfter == HWND_TOPMOST && topLevel) {
    window->exStyle |= WS_EX_TOPMOST;
    list->insert(list->begin(), hwnd);
  } else if (insertAfter == HWND_NOTOPMOST || (insertAfter == HWND_TOP && !(window->exStyle & WS_EX_TOPMOST))) {
    if (insertAfter == HWND_NOTOPMOST) window->exStyle &= ~WS_EX_TOPMOST;
    // Only top-level windows respect the topmost group; a child goes straight to the front of its
    // siblings.
    const std::size_t at = topLevel ? FirstBelowTopmost(table, *list) : 0;
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), hwnd);
  } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST) {
    // Reached by a topmost window asked to the top, which may go above the other topmost ones, and
    // by a child given HWND_TOPMOST, which is raised without gaining the style.
    list->insert(list->begin(), hwnd);
  } else if (insertAfter == HWND_BOTTOM) {
    // At the bottom the window would lie below non-topmost ones, so it cannot keep the topmost
    // style.
    window->exStyle &= ~WS_EX_TOPMOST;
    list->push_back(hwnd);
  } else {
    // The window goes directly below the named sibling, or to the bottom when that one is not in
    // the list.
    auto it = std::find(list->begin(), list->end(), insertAfter);
    list->insert(it == list->end() ? list->end() : it + 1, hwnd);
  }
}

// A child's place among its siblings (0 the top); -1 for a top-level window.
std::ptrdiff_t ChildStackIndex(HWND hwnd) {
  CWindowTable& table = CWindowTable::Instance();
  auto lock = table.Lock();
  const WindowPtr window = table.Find(hwnd);
  const WindowPtr parent = window && window->parent ? table.Find(window->parent) : nullptr;
  if (!parent) return -1;
  return std::find(parent->children.begin(), parent->children.end(), hwnd) - parent->children.begin();
}

enum class Restacked { kSame, kRaised, kLowered };

// Whether a child came above a sibling it was below, or went below one: where the two overlap,
// the picture on the screen is still the one that was on top, so the one now on top paints.
Restacked ApplyZOrder(HWND hwnd, HWND insertAfter) {
  const std::ptrdiff_t before = ChildStackIndex(hwnd);
  StackWindow(hwnd, insertAfter);
  const std::ptrdiff_t after = ChildStackIndex(hwnd);
  // Top-level windows have index -1 and so always count as unchanged. For children a smaller index
  // is higher: from 2 to 0 is raised.
  if (before < 0 || after < 0 || after == before) return Restacked::kSame;
  return after < before ? Restacked::kRaised : Restacked::kLowered;
}

void StoreRectAndVisibility(HWND hwnd, const RECT& rect, UINT flags) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = CWindowTable::Instance().Find(hwnd);
  if (!window) return;
  // The comparison needs the old size, so it comes before windowRect is overwritten.
  const bool sized = rect.right - rect.left != window->Width() || rect.bottom - rect.top != window->Height();
  window->windowRect = rect;
  if (sized) {
    // Until WM_NCCALCSIZE answers, the frame keeps its widths.
    window->clientRect = platform::ui::DefaultClientRect(window->style, window->exStyle,
                                                         RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top});
  }
  if (flags & SWP_SHOWWINDOW) window->style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) window->style &= ~WS_VISIBLE;
}

// What became visible or uncovered needs painting: the window itself, and the part of its
// parent it left.
void InvalidateAfterChange(HWND hwnd, const Placement& before, const Placement& after, UINT flags,
                           Restacked restacked) {
  // This holds back only the painting; MarkPlacesChanged still runs, because the composed picture
  // changes all the same.
  if (flags & SWP_NOREDRAW) return;
  const bool sized = (before.window.right - before.window.left != after.window.right - after.window.left) ||
                     (before.window.bottom - before.window.top != after.window.bottom - after.window.top);
  const bool moved = before.window.left != after.window.left || before.window.top != after.window.top;
  // A child that was shown nowhere has no picture yet: showing paints every child too (a child
  // that drew while it showed nowhere has its frame marked to be drawn again).
  const bool shown = (after.style & WS_VISIBLE) != 0;
  // Showing or raising redraws the children as well; a change of size or frame invalidates just
  // the window and its frame. A mere move asks for nothing here, as the window's own picture stays
  // valid.
  if ((flags & SWP_SHOWWINDOW) || (restacked == Restacked::kRaised && shown)) {
    platform::ui::InvalidateFrame(hwnd);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  } else if (sized || (flags & SWP_FRAMECHANGED)) {
    platform::ui::InvalidateFrame(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  // The old rectangle is already in the parent's client coordinates, so it can be passed on
  // unchanged.
  if (before.parent && ((flags & SWP_HIDEWINDOW) || moved || sized)) InvalidateRect(before.parent, &before.window, TRUE);
  // A lowered child may now lie under its siblings, so the parent redraws that area with all its
  // children.
  if (before.parent && restacked == Restacked::kLowered && shown)
    RedrawWindow(before.parent, &before.window, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The display shows the windows' pictures put together: a child that moved, changed its size,
// showed or hid changes what shows where it was and where it is now, whether or not anything
// paints there (a move without redrawing leaves the parent's pixels as they were).
void MarkPlacesChanged(const Placement& before, const Placement& after, UINT flags) {
  // Visibility before or after is enough: a child being hidden still leaves a place behind that
  // must change.
  if (!before.parent || !((before.style | after.style) & WS_VISIBLE)) return;
  const RECT& was = before.window;
  const RECT& now = after.window;
  const bool same = was.left == now.left && was.top == now.top && was.right == now.right && was.bottom == now.bottom;
  // Showing or hiding changes the picture even when the rectangle stays the same.
  if (same && !(flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))) return;
  POINT origin{0, 0};
  ClientToScreen(before.parent, &origin);
  RECT outer{};
  GetWindowRect(before.parent, &outer);
  for (RECT place : {before.window, after.window}) {
    // Turns the parent's client coordinates into coordinates from the corner of its window. With
    // the client origin at 104, 130 and the window at 100, 100 on the screen, the place moves by
    // 4, 30.
    OffsetRect(&place, origin.x - outer.left, origin.y - outer.top);
    platform::ui::NotifyPictureChanging(before.parent, place);
  }
}

// Compares client areas rather than windows, so a frame change that shifts or shrinks the client
// area is noticed even if the window's rectangle stays put.
UINT ClientChangeFlags(const Placement& before, const Placement& after) {
  UINT flags = 0;
  if (before.client.left == after.client.left && before.client.top == after.client.top)
    flags |= platform::ui::SWP_NOCLIENTMOVE;
  if (before.client.right - before.client.left == after.client.right - after.client.left &&
      before.client.bottom - before.client.top == after.client.bottom - after.client.top)
    flags |= platform::ui::SWP_NOCLIENTSIZE;
  return flags;
}

// Packs the width into the low word and the height into the high word, as WM_SIZE carries them.
LPARAM SizeParam(const RECT& rect) {
  return MAKELPARAM(static_cast<WORD>(rect.right - rect.left), static_cast<WORD>(rect.bottom - rect.top));
}

// The window manager's frame, as it reports it (left, top, right, bottom in the fields).
std::atomic<LONG> g_managerFrame[4] = {0, 0, 0, 0};

// A maximised child fills its parent's client area. A top-level window fills the work area less
// the manager's frame: a work area of 0, 0, 1920, 1040 with frame widths of 2, 30, 2, 2 gives 2,
// 30, 1918, 1038.
RECT MaximisedRect(const Placement& placement) {
  if (placement.parent) {
    RECT client{};
    GetClientRect(placement.parent, &client);
    return client;
  }
  // The screen the window is on, less what the desktop keeps for its panels and docks (the
  // work area); a manager's frame goes round the window: together they fill that.
  const RECT now = placement.window;
  MONITORINFO monitor{};
  // GetMonitorInfoA needs the structure's size filled in before the call.
  monitor.cbSize = sizeof monitor;
  // The whole screen is the fallback when the monitor's work area cannot be read.
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // The window's centre picks the monitor, so one that straddles two maximises on the one holding
  // its middle.
  const POINT centre{(now.left + now.right) / 2, (now.top + now.bottom) / 2};
  if (GetMonitorInfoA(MonitorFromPoint(centre, MONITOR_DEFAULTTOPRIMARY), &monitor)) work = monitor.rcWork;
  const RECT frame = platform::ui::ManagerFrameExtents();
  return RECT{work.left + frame.left, work.top + frame.top, work.right - frame.right, work.bottom - frame.bottom};
}

// Keeps the flags, the style bits and the saved normal rectangle in step. Going from normal to
// maximised saves the rectangle; minimising from there sets restoreToMaximised; maximising again
// keeps the rectangle saved at first.
void SetSizeState(HWND hwnd, bool minimised, bool maximised) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = CWindowTable::Instance().Find(hwnd);
  if (!window) return;
  // Has to be read before the flags it depends on are overwritten below.
  const bool returningToMaximised = window->minimised && window->restoreToMaximised;
  // Only the step from normal to maximised saves windowRect. In the other cases it already holds
  // the maximised rectangle, and saving it would lose the normal one.
  if (maximised && !window->maximised && !returningToMaximised) window->normalRect = window->windowRect;
  // Minimising a window that is already minimised keeps the mark; every change to a state that is
  // not minimised clears it.
  window->restoreToMaximised = minimised && (window->maximised || returningToMaximised);
  window->minimised = minimised;
  window->maximised = maximised;
  window->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
  if (minimised) window->style |= WS_MINIMIZE;
  if (maximised) window->style |= WS_MAXIMIZE;
}

// False for a window minimised from maximised, because minimising clears `maximised`; Restore
// covers that case with RestoresToMaximised.
bool WasMaximised(HWND hwnd, RECT& normal) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = CWindowTable::Instance().Find(hwnd);
  if (!window || !window->maximised) return false;
  normal = window->normalRect;
  return true;
}

void Minimise(HWND hwnd, UINT showFlags) {
  SetSizeState(hwnd, true, false);
  // The rectangle is left alone, so a restore to normal need not move the window. SWP_NOACTIVATE
  // is added here for every minimise command.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, showFlags | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageA(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
}

void Maximise(HWND hwnd, const Placement& placement, UINT showFlags) {
  // The state comes first, while windowRect is still the normal rectangle that SetSizeState has to
  // save.
  SetSizeState(hwnd, false, true);
  const RECT rect = MaximisedRect(placement);
  SetWindowPos(hwnd, HWND_TOP, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, showFlags);
  RECT client{};
  // Read back after SetWindowPos, since the window's procedure may have changed the size or the
  // client area on the way.
  GetClientRect(hwnd, &client);
  SendMessageA(hwnd, WM_SIZE, SIZE_MAXIMIZED, SizeParam(client));
}

bool NormalRect(HWND hwnd, RECT& normal) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = CWindowTable::Instance().Find(hwnd);
  if (!window) return false;
  normal = window->normalRect;
  return true;
}

bool RestoresToMaximised(HWND hwnd) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = CWindowTable::Instance().Find(hwnd);
  return window && window->minimised && window->restoreToMaximised;
}

// SW_RESTORE takes a window that was minimised from the maximised state back to maximised;
// SW_SHOWNORMAL takes it to its normal rectangle.
void Restore(HWND hwnd, const Placement& placement, UINT showFlags, bool backToMaximised) {
  // All three questions about the old state must be asked before SetSizeState clears it.
  const bool wasMaximisedBeforeMinimised = RestoresToMaximised(hwnd);
  if (wasMaximisedBeforeMinimised && backToMaximised) {
    Maximise(hwnd, placement, showFlags);
    return;
  }
  RECT normal{};
  // The saved rectangle is wanted if the window is maximised now or was so before it was
  // minimised; otherwise windowRect is still the normal one.
  const bool fromMaximised = WasMaximised(hwnd, normal) || (wasMaximisedBeforeMinimised && NormalRect(hwnd, normal));
  const bool fromMinimised = IsIconic(hwnd);
  SetSizeState(hwnd, false, false);
  if (fromMaximised) {
    SetWindowPos(hwnd, nullptr, normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top,
                 showFlags | SWP_NOZORDER);
  } else {
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, showFlags | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  }
  // A window that was already normal is only shown, so it gets no WM_SIZE from here.
  if (fromMinimised || fromMaximised) {
    RECT client{};
    GetClientRect(hwnd, &client);
    SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, SizeParam(client));
  }
}

}  // namespace

namespace platform::ui {
void BringToTop(HWND hwnd) { ApplyZOrder(hwnd, HWND_TOP); }

RECT ManagerFrameExtents() {
  return RECT{g_managerFrame[0].load(), g_managerFrame[1].load(), g_managerFrame[2].load(), g_managerFrame[3].load()};
}

// Takes the frame widths the window manager reports and fits this thread's maximised windows to
// them again. Maximise can run on a window that is already maximised, because its saved normal
// rectangle is then left untouched.
void SetManagerFrameExtents(const RECT& reported) {
  const RECT extents{std::max<LONG>(reported.left, 0), std::max<LONG>(reported.top, 0),
                     std::max<LONG>(reported.right, 0), std::max<LONG>(reported.bottom, 0)};
  const RECT before = ManagerFrameExtents();
  // An unchanged report ends here, so repeated ones do not resize windows and send their messages
  // again.
  if (before.left == extents.left && before.top == extents.top && before.right == extents.right &&
      before.bottom == extents.bottom)
    return;
  g_managerFrame[0].store(extents.left);
  g_managerFrame[1].store(extents.top);
  g_managerFrame[2].store(extents.right);
  g_managerFrame[3].store(extents.bottom);
  // The handles are gathered first and the windows sized afterwards, so no resizing message is
  // sent from inside the enumeration callback.
  std::vector<HWND> windows;
  EnumLocalWindows(
      [](HWND hwnd, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  // Only this thread's windows: sizing another thread's would send to it and wait.
  const DWORD self = GetCurrentThreadId();
  for (HWND hwnd : windows) {
    Placement placement;
    // Reading the placement again also skips a window that an earlier one's message handling has
    // destroyed.
    if (GetWindowThreadProcessId(hwnd, nullptr) == self && IsZoomed(hwnd) && !IsIconic(hwnd) &&
        ReadPlacement(hwnd, placement))
      Maximise(hwnd, placement, SWP_NOACTIVATE | SWP_NOZORDER);
  }
}
}  // namespace platform::ui

// The one path by which this layer's windows move, size, show, hide and restack. It asks the
// window with WM_WINDOWPOSCHANGING, stores the result, recalculates the client area, restacks,
// invalidates, activates and last reports with WM_WINDOWPOSCHANGED. The table's lock is not held
// here while messages go out, so the window may change or vanish in between.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  if (platform::ui::IsForeignWindow(hwnd))
    return platform::ui::SetForeignWindowPos(hwnd, insertAfter, x, y, width, height, flags);
  Placement before;
  if (!ReadPlacement(hwnd, before)) return FALSE;
  const bool wasVisible = (before.style & WS_VISIBLE) != 0;
  // Showing a visible window or hiding a hidden one is no change; dropping the flag spares the
  // repaint and the hiding steps below.
  if (wasVisible) flags &= ~SWP_SHOWWINDOW;
  if (!wasVisible) flags &= ~SWP_HIDEWINDOW;
  WINDOWPOS position{hwnd, insertAfter, x, y, width, height, flags};
  // The unused arguments are replaced by the current values, so the window's procedure sees a
  // complete rectangle.
  if (flags & SWP_NOMOVE) position.x = before.window.left, position.y = before.window.top;
  if (flags & SWP_NOSIZE) {
    position.cx = before.window.right - before.window.left;
    position.cy = before.window.bottom - before.window.top;
  }
  if (!(flags & SWP_NOSENDCHANGING)) SendMessageA(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
  // The procedure may have edited the structure, flags included, so from here on its fields count
  // and not the arguments.
  flags = position.flags;
  // A negative width or height becomes 0, which keeps right and bottom from falling before left
  // and top.
  const RECT rect{position.x, position.y, position.x + std::max(position.cx, 0), position.y + std::max(position.cy, 0)};
  StoreRectAndVisibility(hwnd, rect, flags);
  // Measured against the old placement, so a size changed by the procedure counts as well.
  const bool sized = rect.right - rect.left != before.window.right - before.window.left ||
                     rect.bottom - rect.top != before.window.bottom - before.window.top;
  // Follows the storing of the rectangle, as the client area is worked out from the new window
  // size.
  if (sized || (flags & SWP_FRAMECHANGED)) platform::ui::CalculateClientRect(hwnd);
  const Restacked restacked = (flags & SWP_NOZORDER) ? Restacked::kSame : ApplyZOrder(hwnd, position.hwndInsertAfter);
  Placement after;
  // The window can be gone after WM_NCCALCSIZE; nothing is left to paint or report then, and the
  // call still counts as done.
  if (!ReadPlacement(hwnd, after)) return TRUE;
  InvalidateAfterChange(hwnd, before, after, flags, restacked);
  MarkPlacesChanged(before, after, flags);
  if (flags & SWP_HIDEWINDOW) {
    platform::ui::OnWindowHidden(hwnd);
    platform::ui::DropHiddenPictures(hwnd);
  }
  // Only visible top-level windows are activated, and not before they have been stored as visible
  // and restacked.
  if (!before.parent && !(flags & SWP_NOACTIVATE) && (after.style & WS_VISIBLE)) platform::ui::ActivateWindow(hwnd);
  // The report carries the rectangle that was stored, with negative sizes already raised to 0.
  position.x = rect.left;
  position.y = rect.top;
  position.cx = rect.right - rect.left;
  position.cy = rect.bottom - rect.top;
  position.flags = flags | ClientChangeFlags(before, after);
  SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
  return TRUE;
}

// A move that neither restacks nor activates; without `repaint` the invalidation is skipped too.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Returns whether the window was visible before, not whether the call succeeded: showing a hidden
// window gives FALSE.
BOOL ShowWindow(HWND hwnd, int command) {
  if (platform::ui::IsForeignWindow(hwnd)) return platform::ui::ShowForeignWindow(hwnd, command);
  Placement placement;
  if (!ReadPlacement(hwnd, placement)) return FALSE;
  const bool wasVisible = (placement.style & WS_VISIBLE) != 0;
  const bool child = (placement.style & WS_CHILD) != 0;
  if (command == SW_HIDE) {
    if (!wasVisible) return FALSE;
    // The window hears of the hiding while it is still visible; SetWindowPos clears WS_VISIBLE
    // afterwards.
    SendMessageA(hwnd, WM_SHOWWINDOW, FALSE, 0);
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
  }
  if (!wasVisible) SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
  const bool noActivate = child || command == SW_SHOWNA || command == SW_SHOWNOACTIVATE ||
                          command == SW_SHOWMINNOACTIVE || command == SW_MINIMIZE;
  // Passed down to every state change, so the window becomes visible in the same SetWindowPos that
  // places it.
  const UINT showFlags = SWP_SHOWWINDOW | (noActivate ? SWP_NOACTIVATE : 0);
  switch (command) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: Minimise(hwnd, showFlags); break;
    case SW_SHOWMAXIMIZED: Maximise(hwnd, placement, showFlags); break;
    case SW_RESTORE: Restore(hwnd, placement, showFlags, true); break;
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT: Restore(hwnd, placement, showFlags, false); break;
    // The remaining commands show the window as it stands, keeping its size state and rectangle.
    default:
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, showFlags | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
      break;
  }
  return wasVisible ? TRUE : FALSE;
}

// A window counts as visible only if it and all its ancestors have WS_VISIBLE. The walk answers
// TRUE on reaching a visible window without a parent; an unknown window or a parent missing from
// the table ends the loop with FALSE.
BOOL IsWindowVisible(HWND hwnd) {
  CWindowTable& table = CWindowTable::Instance();
  auto lock = table.Lock();
  for (WindowPtr window = table.Find(hwnd); window; window = table.Find(window->parent)) {
    if (!(window->style & WS_VISIBLE)) return FALSE;
    if (!window->parent) return TRUE;
  }
  return FALSE;
}

BOOL IsIconic(HWND hwnd) {
  const WindowPtr window = platform::ui::FindWindowRecord(hwnd);
  auto lock = CWindowTable::Instance().Lock();
  return window && window->minimised ? TRUE : FALSE;
}

// FALSE for a window minimised from maximised, since its `maximised` flag is cleared until it is
// restored.
BOOL IsZoomed(HWND hwnd) {
  const WindowPtr window = platform::ui::FindWindowRecord(hwnd);
  auto lock = CWindowTable::Instance().Lock();
  return window && window->maximised ? TRUE : FALSE;
}
