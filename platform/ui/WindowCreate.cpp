// Creating and destroying windows, in the order of messages the desktop platform keeps.
#include <algorithm>

#include "platform/ui/ControlClasses.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/PeerWindows.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WindowInternals.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/WindowSurface.h"
#include "platform/ui/WindowTable.h"
#include "platform/win/Display.h"
#include "platform/win/LastError.h"
#include "platform/win/Thread.h"

using platform::ui::ClassPtr;
using platform::ui::CWindowRecord;
using platform::ui::CWindowTable;
using platform::ui::WindowPtr;

namespace platform::ui {

namespace {

// Holds at most one pending hook; setting another replaces it, and setting null clears it.
struct CreationHookSlot {
  CreationHook hook = nullptr;
  void* context = nullptr;
};
// One slot per thread, so a hook set for a window made here cannot catch a window that another
// thread is creating.
thread_local CreationHookSlot t_creationHook;

void RunCreationHook(HWND hwnd) {
  const CreationHookSlot slot = t_creationHook;
  // Emptied before the hook runs, so a window created from inside the hook or from a later message
  // handler does not trigger it again.
  t_creationHook = {};
  if (slot.hook) slot.hook(slot.context, hwnd);
}

}  // namespace

void SetCreationHook(CreationHook hook, void* context) { t_creationHook = {hook, context}; }

}  // namespace platform::ui

namespace {

// Overlapped windows always have a caption; a default position or size for a top-level
// window cascades from the primary screen's corner.
RECT InitialRect(DWORD style, int x, int y, int width, int height) {
  const bool topLevel = !(style & WS_CHILD);
  // A default x decides for both: y becomes 0 too, whatever the caller passed.
  if (x == CW_USEDEFAULT) x = y = 0;
  // A default width likewise overrides the height. On a 1920 by 1080 screen a top-level window
  // gets 960 by 540, a child 0 by 0.
  if (width == CW_USEDEFAULT) {
    width = topLevel ? GetSystemMetrics(SM_CXSCREEN) / 2 : 0;
    height = topLevel ? GetSystemMetrics(SM_CYSCREEN) / 2 : 0;
  }
  // A negative size gives an empty rectangle, not one with its right edge left of its left: x 10
  // and width -5 end at 10.
  return RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
}

DWORD AdjustedStyle(DWORD style) {
  if (!(style & (WS_CHILD | WS_POPUP))) style |= WS_CAPTION | WS_CLIPSIBLINGS;
  // The window starts hidden whatever was asked. CreateWindowExA looks at the caller's style again
  // and calls ShowWindow once the creation messages are done.
  return style & ~WS_VISIBLE;
}

// An owner has to be a top-level window, so a control given as parent is replaced by the window it
// sits in: a button in a dialog leads to the dialog. The style test ends the climb there, even if
// GetParent would go on to name that window's own owner. This runs while CreateWindowExA holds the
// table lock, and GetWindowLongA takes it again, so the lock must stay re-entrant.
HWND OwnerFor(HWND parent) {
  HWND root = parent;
  while (HWND up = GetParent(root)) {
    if (!(GetWindowLongA(root, GWL_STYLE) & WS_CHILD)) break;
    root = up;
  }
  return root;
}

WindowPtr MakeRecord(const ClassPtr& windowClass, DWORD exStyle, DWORD style, const RECT& rect, HWND parent,
                     HMENU menu, HINSTANCE instance) {
  auto window = std::make_shared<CWindowRecord>();
  window->threadId = GetCurrentThreadId();
  window->windowClass = windowClass;
  // Copied, not looked up through the class, so replacing the procedure of one window leaves the
  // others alone.
  window->procedure = windowClass->procedure;
  window->style = AdjustedStyle(style);
  window->exStyle = exStyle;
  window->instance = instance;
  window->windowRect = rect;
  // A first guess in which the client area fills the window; CalculateClientRect replaces it after
  // WM_NCCREATE.
  window->clientRect = RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top};
  window->extraBytes.assign(static_cast<std::size_t>(windowClass->windowExtraBytes), 0);
  if (style & WS_CHILD) {
    window->parent = parent;
    window->id = reinterpret_cast<UINT_PTR>(menu);
  } else {
    window->owner = parent ? OwnerFor(parent) : nullptr;
    window->id = reinterpret_cast<UINT_PTR>(menu);
  }
  return window;
}

// New children go to the bottom of their siblings, so that creation order is tab order;
// new top-level windows go on top.
bool Link(CWindowTable& table, const WindowPtr& window) {
  // MakeRecord leaves the handle unset, so the record must go through Add before its handle can
  // enter a list.
  if (!table.Add(window)) return false;
  if (!window->parent) {
    table.TopLevel().insert(table.TopLevel().begin(), window->handle);
    platform::ui::StartPeerListener();
    return true;
  }
  // The lookup is not tested: CreateWindowExA has already found the parent under the same lock,
  // which is still held.
  table.Find(window->parent)->children.push_back(window->handle);
  return true;
}

// The caller must hold its own reference to the record, because the table gives up its entry at
// the end.
void Unlink(CWindowTable& table, const CWindowRecord& window) {
  std::vector<HWND>* siblings = &table.TopLevel();
  if (window.parent) {
    const WindowPtr parent = table.Find(window.parent);
    // The parent may already be gone; then there is no list to clean and only the table entry is
    // removed.
    siblings = parent ? &parent->children : nullptr;
  }
  if (siblings) std::erase(*siblings, window.handle);
  table.Remove(window.handle);
}

}  // namespace

namespace platform::ui {

void CalculateClientRect(HWND hwnd) {
  RECT rect{};
  {
    auto lock = CWindowTable::Instance().Lock();
    const WindowPtr window = CWindowTable::Instance().Find(hwnd);
    if (!window) return;
    rect = window->windowRect;
  }
  RECT client = rect;
  // Sent without the lock, as the handler may do anything, even destroy the window. That is why
  // the record is looked up again below instead of being kept.
  SendMessageA(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = CWindowTable::Instance().Find(hwnd);
  if (!window) return;
  // Stored relative to the window's corner. A window at (100, 50) to (500, 350) with a client area
  // from (104, 80) to (496, 346) stores (4, 30) to (396, 296).
  window->clientRect = RECT{client.left - rect.left, client.top - rect.top, client.right - rect.left,
                            client.bottom - rect.top};
}

}  // namespace platform::ui

namespace {

void SendInitialSizeAndMove(HWND hwnd) {
  RECT client{};
  POINT origin{};
  {
    auto lock = CWindowTable::Instance().Lock();
    const WindowPtr window = CWindowTable::Instance().Find(hwnd);
    if (!window) return;
    client = window->clientRect;
    // WM_MOVE reports the corner of the client area, not of the window: a window at (100, 50) with
    // client offset (4, 30) gives (104, 80).
    origin = POINT{window->windowRect.left + client.left, window->windowRect.top + client.top};
  }
  SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED,
               MAKELPARAM(static_cast<WORD>(client.right - client.left), static_cast<WORD>(client.bottom - client.top)));
  // Each coordinate keeps its low 16 bits, so -1 travels as 0xFFFF and the receiver must read it
  // as signed.
  SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
}

void FreeWindow(HWND hwnd) {
  if (auto queue = platform::ui::CMessageQueue::CurrentIfAny()) queue->KillTimersOf(hwnd);
  platform::ui::ForgetWindowInInput(hwnd);
  platform::ui::DestroyMenusOfWindow(hwnd);
  CWindowTable& table = CWindowTable::Instance();
  // Declared outside the locked block, so the control state is destroyed when the function
  // returns, after the lock has been released.
  std::unique_ptr<platform::ui::CControlState> state;
  {
    auto lock = table.Lock();
    const WindowPtr window = table.Find(hwnd);
    if (!window) return;
    state = std::move(window->controlState);
    Unlink(table, *window);
  }
}

// Returns a copy, so callers can walk it while handlers add or destroy children and FreeWindow
// removes them from the real list.
std::vector<HWND> ChildrenOf(HWND hwnd) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = CWindowTable::Instance().Find(hwnd);
  return window ? window->children : std::vector<HWND>{};
}

std::vector<HWND> OwnedBy(HWND hwnd) {
  CWindowTable& table = CWindowTable::Instance();
  auto lock = table.Lock();
  std::vector<HWND> owned;
  for (HWND top : table.TopLevel())
    if (const WindowPtr window = table.Find(top); window && window->owner == hwnd) owned.push_back(top);
  return owned;
}

void SendDestroy(HWND hwnd) {
  {
    auto lock = CWindowTable::Instance().Lock();
    const WindowPtr window = CWindowTable::Instance().Find(hwnd);
    if (!window) return;
    // Set before the message, so a handler that calls DestroyWindow on this window gets TRUE at
    // once and does not start a second round.
    window->destroying = true;
  }
  SendMessageA(hwnd, WM_DESTROY, 0, 0);
  // The list is read after the parent's handler has run, so children destroyed there are not
  // visited.
  for (HWND child : ChildrenOf(hwnd)) SendDestroy(child);
}

void SendNcDestroy(HWND hwnd) {
  for (HWND child : ChildrenOf(hwnd)) SendNcDestroy(child);
  SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
  // Freed last, so the handle and its record can still be used while WM_NCDESTROY is handled.
  FreeWindow(hwnd);
}

HWND FailCreation(HWND hwnd) {
  // The procedure may have destroyed the window itself before refusing it. A window that still
  // exists goes through the full destruction, so its handler gets WM_DESTROY even when WM_CREATE
  // failed.
  if (IsWindow(hwnd)) DestroyWindow(hwnd);
  return nullptr;
}

}  // namespace

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter) {
  platform::ui::EnsureSystemClasses();
  platform::ui::EnsureWindowDcProvider();
  platform::ui::CMessageQueue::Current();
  CWindowTable& table = CWindowTable::Instance();
  HWND hwnd = nullptr;
  {
    // One lock from the class lookup to Link, so that neither the class nor the parent can vanish
    // in between. It is released before the first message.
    auto lock = table.Lock();
    const ClassPtr windowClass = table.FindClass(className);
    if (!windowClass) {
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    if (parent && !table.Find(parent)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    if ((style & WS_CHILD) && !parent) {
      SetLastError(ERROR_TLW_WITH_WSCHILD);
      return nullptr;
    }
    const RECT rect = InitialRect(style, x, y, width, height);
    const WindowPtr window = MakeRecord(windowClass, exStyle, style, rect, parent, menu, instance);
    if (!Link(table, window)) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    hwnd = window->handle;
  }
  platform::ui::RunCreationHook(hwnd);
  // Carries the caller's own values, so a handler may see CW_USEDEFAULT and WS_VISIBLE here
  // although the record holds the adjusted ones. The fields go by position: height before width, y
  // before x.
  CREATESTRUCTA create{parameter, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                       className, exStyle};
  if (!SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) return FailCreation(hwnd);
  {
    auto lock = table.Lock();
    if (const WindowPtr window = table.Find(hwnd)) window->created = true;
  }
  // Done before WM_CREATE, so a handler that lays out its children there already finds the real
  // client area.
  platform::ui::CalculateClientRect(hwnd);
  // The two creation messages refuse in different ways: WM_NCCREATE with 0, WM_CREATE with -1.
  if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) return FailCreation(hwnd);
  // A handler can destroy the window and still report success, so its existence is checked here
  // and again after it is shown.
  if (!IsWindow(hwnd)) return nullptr;
  SendInitialSizeAndMove(hwnd);
  if (style & WS_VISIBLE) ShowWindow(hwnd, (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
  return IsWindow(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
  DWORD owner = 0;
  {
    auto lock = CWindowTable::Instance().Lock();
    const WindowPtr window = platform::ui::LookupWindow(hwnd);
    if (!window) return FALSE;
    if (window->destroying) return TRUE;
    owner = window->threadId;
  }
  // A window can be destroyed only by the thread that made it.
  if (owner != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Each owned window goes through the whole function, so windows that it owns in turn are gone
  // before it. The list is a copy, as every call shortens the real one.
  for (HWND owned : OwnedBy(hwnd)) DestroyWindow(owned);
  // Read again after the owned windows have gone, because their handlers may have hidden this one
  // meanwhile. Hiding comes before WM_DESTROY.
  const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
  if ((style & WS_VISIBLE) && (style & WS_CHILD))
    ShowWindow(hwnd, SW_HIDE);
  else if (style & WS_VISIBLE)
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  else
    // A window that never showed may still hold the activation and the keys (a dialog that
    // ended while it was being made): they go back to its owner as from a shown one.
    platform::ui::OnWindowHidden(hwnd);
  SendDestroy(hwnd);
  SendNcDestroy(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  // A foreign window has its own test for being alive and is asked first; the others are looked up
  // among this process's records.
  if (platform::ui::IsForeignWindow(hwnd)) return platform::ui::IsForeignWindowAlive(hwnd);
  return platform::ui::FindWindowRecord(hwnd) ? TRUE : FALSE;
}
