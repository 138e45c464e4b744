/*
 * Keeps each window's invalid rectangle and its erase and frame flags in the window records, and
 * turns them into WM_PAINT. Invalidation grows the rectangle under the window table's lock and
 * wakes the owning threads' queues once the lock is released. FindWindowToPaint then picks a
 * window for a thread, and TakePaintRequest hands out the rectangle and clears the state.
 * UpdateWindow and RedrawWindow can send WM_PAINT directly instead. Functions ending in Locked
 * need the caller to hold the lock.
 */
#include "platform/ui/Paint.h"

#include <vector>

#include "platform/ui/Message.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowInternals.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/WindowTable.h"
#include "platform/win/Geometry.h"

using platform::ui::CWindowRecord;
using platform::ui::CWindowTable;
using platform::ui::WindowPtr;

namespace {

RECT ClientArea(const CWindowRecord& window) {
  return RECT{0, 0, window.clientRect.right - window.clientRect.left, window.clientRect.bottom - window.clientRect.top};
}

void WakeOwner(DWORD threadId) {
  if (auto queue = platform::ui::CMessageQueue::OfThread(threadId)) queue->Wake();
}

// Called with the table's lock held; `rect` in the window's client coordinates.
void InvalidateLocked(CWindowTable& table, const WindowPtr& window, const RECT& rect, bool erase, bool children,
                      std::vector<DWORD>& threads) {
  CRect area;
  // An empty rectangle, or one wholly outside the client area, changes nothing and does not reach
  // the children either.
  if (!area.IntersectRect(ClientArea(*window), rect)) return;
  if (window->invalid) {
    CRect merged;
    // One bounding rectangle stands for all invalid parts: (0,0,10,10) joined with (20,20,30,30)
    // gives (0,0,30,30), so the space between is painted too.
    merged.UnionRect(window->invalidRect, area);
    window->invalidRect = merged;
  } else {
    window->invalidRect = area;
  }
  window->invalid = true;
  // A later invalidation without erase does not cancel an erase that is still pending.
  window->eraseBackground = window->eraseBackground || erase;
  threads.push_back(window->threadId);
  if (!children) return;
  for (HWND handle : window->children) {
    const WindowPtr child = table.Find(handle);
    if (!child) continue;
    CRect inChild(area);
    // Moves the area into the child's client coordinates. With the child's windowRect at (50,40)
    // and its clientRect at (2,2), the point (60,50) becomes (8,8).
    inChild.OffsetRect(-(child->windowRect.left + child->clientRect.left), -(child->windowRect.top + child->clientRect.top));
    InvalidateLocked(table, child, inChild, erase, !(child->style & WS_CLIPCHILDREN), threads);
  }
}

void ValidateLocked(CWindowTable& table, const WindowPtr& window, const RECT* rect, bool children) {
  if (rect && window->invalid) {
    CRect covered;
    // With (0,0,30,30) invalid, validating (0,0,30,20) covers only part of it, so the function
    // returns before touching the window or its children.
    covered.IntersectRect(window->invalidRect, *rect);
    // Without regions a partial validation keeps the whole rectangle invalid.
    if (covered != CRect(window->invalidRect)) return;
  }
  window->invalid = false;
  window->eraseBackground = false;
  window->invalidRect = RECT{};
  if (!children) return;
  for (HWND handle : window->children)
    if (const WindowPtr child = table.Find(handle)) ValidateLocked(table, child, nullptr, true);
}

bool Invalidate(HWND hwnd, const RECT* rect, bool erase, UINT childFlags) {
  CWindowTable& table = CWindowTable::Instance();
  std::vector<DWORD> threads;
  {
    auto lock = table.Lock();
    const WindowPtr window = platform::ui::LookupWindow(hwnd);
    if (!window) return false;
    bool children = !(window->style & WS_CLIPCHILDREN);
    if (childFlags & RDW_ALLCHILDREN) children = true;
    // Tested last, so RDW_NOCHILDREN wins when both child flags are given.
    if (childFlags & RDW_NOCHILDREN) children = false;
    InvalidateLocked(table, window, rect ? *rect : ClientArea(*window), erase, children, threads);
  }
  for (DWORD thread : threads) WakeOwner(thread);
  return true;
}

// An invalid window waits while it or an ancestor is hidden, minimised or has redrawing switched
// off; its rectangle is kept meanwhile.
bool NeedsPaintLocked(CWindowTable& table, const CWindowRecord& window) {
  if (!window.invalid) return false;
  for (const CWindowRecord* up = &window; up;) {
    if (!(up->style & WS_VISIBLE) || up->minimised || !up->redrawEnabled) return false;
    const WindowPtr parent = table.Find(up->parent);
    up = parent.get();
  }
  return true;
}

// Parents before their children, top-level windows in z-order.
HWND FindInTreeLocked(CWindowTable& table, HWND hwnd, DWORD threadId) {
  const WindowPtr window = table.Find(hwnd);
  if (!window) return nullptr;
  if (window->threadId == threadId && NeedsPaintLocked(table, *window)) return hwnd;
  // Children are searched even when this window belongs to another thread, since they may belong
  // to the one asked for.
  for (HWND child : window->children)
    if (HWND found = FindInTreeLocked(table, child, threadId)) return found;
  return nullptr;
}

// Copies the child list and releases the lock before sending, because a WM_PAINT handler may use
// the table or destroy windows. A child that is gone by its turn is caught by the lookup in its
// own call.
void UpdateTree(HWND hwnd) {
  bool paint = false;
  std::vector<HWND> children;
  {
    CWindowTable& table = CWindowTable::Instance();
    auto lock = table.Lock();
    const WindowPtr window = table.Find(hwnd);
    if (!window) return;
    paint = NeedsPaintLocked(table, *window);
    children = window->children;
  }
  if (paint) SendMessageA(hwnd, WM_PAINT, 0, 0);
  for (HWND child : children) UpdateTree(child);
}

}  // namespace

namespace platform::ui {

HWND FindWindowToPaint(DWORD threadId, HWND filter) {
  CWindowTable& table = CWindowTable::Instance();
  auto lock = table.Lock();
  // A real filter limits the search to that window and its descendants. The value -1 asks for
  // thread messages only, so it finds no window to paint.
  if (filter && filter != reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1))) return FindInTreeLocked(table, filter, threadId);
  if (filter) return nullptr;
  for (HWND top : table.TopLevel())
    if (HWND found = FindInTreeLocked(table, top, threadId)) return found;
  return nullptr;
}

// Only sets the flag: the window does not become invalid and no queue is woken, so the frame waits
// for the next paint.
void InvalidateFrame(HWND hwnd) {
  auto lock = CWindowTable::Instance().Lock();
  if (const WindowPtr window = LookupWindow(hwnd)) window->frameInvalid = true;
}

bool TakePaintRequest(HWND hwnd, PaintRequest& request) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = LookupWindow(hwnd);
  if (!window) return false;
  request.rect = window->invalid ? window->invalidRect : RECT{};
  request.eraseBackground = window->eraseBackground;
  request.frame = window->frameInvalid;
  // Reading and clearing share one lock, so an invalidation from another thread lands in this
  // request or in the next one.
  window->frameInvalid = false;
  window->invalid = false;
  window->eraseBackground = false;
  window->invalidRect = RECT{};
  return true;
}

}  // namespace platform::ui

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (hwnd) return Invalidate(hwnd, rect, erase != FALSE, 0) ? TRUE : FALSE;
  std::vector<HWND> tops;
  {
    auto lock = CWindowTable::Instance().Lock();
    tops = CWindowTable::Instance().TopLevel();
  }
  // Without a window, `rect` is ignored and every top-level window is invalidated whole, children
  // included.
  for (HWND top : tops) Invalidate(top, nullptr, erase != FALSE, RDW_ALLCHILDREN);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  CWindowTable& table = CWindowTable::Instance();
  auto lock = table.Lock();
  const WindowPtr window = platform::ui::LookupWindow(hwnd);
  if (!window) return FALSE;
  ValidateLocked(table, window, rect, false);
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  UpdateTree(hwnd);
  return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN, UINT flags) {
  if (!IsWindow(hwnd)) return FALSE;
  const UINT childFlags = flags & (RDW_ALLCHILDREN | RDW_NOCHILDREN);
  // Set before the invalidation below wakes the owner, which might otherwise paint without the
  // frame.
  if ((flags & RDW_INVALIDATE) && (flags & RDW_FRAME)) platform::ui::InvalidateFrame(hwnd);
  if (flags & RDW_INVALIDATE) Invalidate(hwnd, rect, (flags & RDW_ERASE) != 0, childFlags);
  if (flags & RDW_VALIDATE) {
    CWindowTable& table = CWindowTable::Instance();
    auto lock = table.Lock();
    if (const WindowPtr window = table.Find(hwnd)) ValidateLocked(table, window, rect, (flags & RDW_ALLCHILDREN) != 0);
  }
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateTree(hwnd);
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = platform::ui::LookupWindow(hwnd);
  if (!window) return FALSE;
  // Only looks: unlike TakePaintRequest it leaves the window invalid.
  if (rect) *rect = window->invalid ? window->invalidRect : RECT{};
  return window->invalid ? TRUE : FALSE;
}
