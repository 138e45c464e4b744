// Parents, children, owners, the z-order, and finding windows by id, name or point.
#include <algorithm>

#include "platform/ui/ControlClasses.h"
#include "platform/ui/Message.h"
#include "platform/ui/PeerWindows.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WindowInternals.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/WindowTable.h"
#include "platform/win/CRuntime.h"
#include "platform/win/Display.h"
#include "platform/win/Geometry.h"
#include "platform/win/LastError.h"
#include "platform/win/Thread.h"

using platform::ui::CWindowRecord;
using platform::ui::CWindowTable;
using platform::ui::WindowPtr;

namespace {

// Call with the table's lock held. The result is a copy that includes the window itself, and it is
// empty if the parent is no longer in the table.
std::vector<HWND> SiblingsLocked(CWindowTable& table, const CWindowRecord& window) {
  if (!window.parent) return table.TopLevel();
  const WindowPtr parent = table.Find(window.parent);
  return parent ? parent->children : std::vector<HWND>{};
}

// A null pattern matches any text, while an empty one matches only an empty text. Case is ignored.
bool TextMatches(const std::string& value, LPCSTR wanted) { return !wanted || _stricmp(value.c_str(), wanted) == 0; }

bool ClassMatches(const CWindowRecord& window, LPCSTR wanted) {
  if (!wanted) return true;
  // An atom passed as a name must be recognised before _stricmp, which would follow the number as
  // an address.
  if (IS_INTRESOURCE(wanted)) return window.windowClass->atom == static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(wanted));
  return _stricmp(window.windowClass->name.c_str(), wanted) == 0;
}

// Copies the list under the lock and releases the lock on return, so callers can send messages or
// run callbacks while they walk it. A handle in the copy may name a window destroyed since.
std::vector<HWND> Snapshot(HWND parent) {
  CWindowTable& table = CWindowTable::Instance();
  auto lock = table.Lock();
  if (!parent) return table.TopLevel();
  const WindowPtr window = table.Find(parent);
  return window ? window->children : std::vector<HWND>{};
}

// Each window comes before its own children and siblings keep their z-order: A with child A1, then
// B, gives A, A1, B.
void CollectDescendants(HWND parent, std::vector<HWND>& out) {
  for (HWND child : Snapshot(parent)) {
    out.push_back(child);
    CollectDescendants(child, out);
  }
}

// PtInRect leaves out the right and bottom edges, so of two windows that touch at x = 100 only the
// right-hand one contains that column.
bool ContainsScreenPoint(HWND hwnd, POINT point) {
  RECT rect{};
  return GetWindowRect(hwnd, &rect) && PtInRect(&rect, point);
}

// Only the window's own bits are read. The hit test checks every level on its way down, so a
// hidden or disabled parent already keeps its children out.
bool IsEnabledAndVisible(HWND hwnd) {
  const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// Runs the window's procedure, so the table's lock must not be held here. Each coordinate is cut
// to 16 bits: x = -5 travels as 0xFFFB, and the receiver has to sign-extend it.
LRESULT HitTest(HWND hwnd, POINT screen) {
  return SendMessageA(hwnd, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
}

// The deepest enabled, visible, non-transparent window under the point within `hwnd`.
HWND DescendToPoint(HWND hwnd, POINT screen, LRESULT& hitCode) {
  for (HWND child : Snapshot(hwnd)) {
    if (!IsEnabledAndVisible(child) || !ContainsScreenPoint(child, screen)) continue;
    LRESULT childHit = HitTest(child, screen);
    // A transparent child is passed over with its whole subtree, and the next sibling down the
    // z-order is asked.
    if (childHit == HTTRANSPARENT) continue;
    HWND found = DescendToPoint(child, screen, childHit);
    // The recursion has replaced childHit if a deeper window answered, so the code handed up
    // belongs to the window returned. If no child takes the point, the caller's own code stays.
    hitCode = childHit;
    return found;
  }
  return hwnd;
}

}  // namespace

namespace platform::ui {

// Follows parent links whatever the WS_CHILD bit says, and a window is not its own descendant.
// SetParent calls this with the lock already held, which the recursive mutex allows.
bool IsDescendant(HWND ancestor, HWND hwnd) {
  CWindowTable& table = CWindowTable::Instance();
  auto lock = table.Lock();
  WindowPtr window = table.Find(hwnd);
  while (window && window->parent) {
    if (window->parent == ancestor) return true;
    window = table.Find(window->parent);
  }
  return false;
}

HWND HitTestScreenPoint(POINT screen, LRESULT& hitCode) {
  // Set first so that the caller gets a defined code even if no window contains the point.
  hitCode = HTNOWHERE;
  for (HWND top : Snapshot(nullptr)) {
    if (!IsEnabledAndVisible(top) || !ContainsScreenPoint(top, screen)) continue;
    hitCode = HitTest(top, screen);
    if (hitCode == HTTRANSPARENT) continue;
    return DescendToPoint(top, screen, hitCode);
  }
  return nullptr;
}

}  // namespace platform::ui

HWND GetDesktopWindow() {
  // Made once, on the first call. Add gives the record a handle but does not put it in TopLevel,
  // so walks over the top-level list do not meet it. EnsureSystemClasses goes first because
  // FindClass returns null for a class not yet registered.
  static HWND desktop = [] {
    platform::ui::EnsureSystemClasses();
    CWindowTable& table = CWindowTable::Instance();
    auto lock = table.Lock();
    auto window = std::make_shared<CWindowRecord>();
    window->windowClass = table.FindClass("#32769");
    window->procedure = DefWindowProcA;
    window->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    window->created = true;
    return table.Add(window);
  }();
  // The desktop covers the display model's screen, whatever a test set it to.
  auto lock = CWindowTable::Instance().Lock();
  if (const WindowPtr window = CWindowTable::Instance().Find(desktop)) {
    window->windowRect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    window->clientRect = window->windowRect;
  }
  return desktop;
}

HWND GetParent(HWND hwnd) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = platform::ui::LookupWindow(hwnd);
  if (!window) return nullptr;
  // The style decides, not the stored links: a popup gives its owner, and an overlapped window
  // gives null even if it has one.
  if (window->style & WS_CHILD) return window->parent;
  return (window->style & WS_POPUP) ? window->owner : nullptr;
}

// For a button in dialog D, which is owned by frame F, GA_PARENT and GA_ROOT give D and
// GA_ROOTOWNER gives F. Flags other than GA_PARENT and GA_ROOTOWNER act as GA_ROOT.
HWND GetAncestor(HWND hwnd, UINT flags) {
  CWindowTable& table = CWindowTable::Instance();
  auto lock = table.Lock();
  WindowPtr window = platform::ui::LookupWindow(hwnd);
  if (!window) return nullptr;
  if (flags == GA_PARENT) return window->parent ? window->parent : GetDesktopWindow();
  while (window->parent) window = table.Find(window->parent);
  if (flags == GA_ROOTOWNER)
    while (WindowPtr owner = table.Find(window->owner)) window = owner;
  return window->handle;
}

// Style and rectangle keep their values, so the same coordinates now count from the new parent's
// client area.
HWND SetParent(HWND child, HWND newParent) {
  CWindowTable& table = CWindowTable::Instance();
  auto lock = table.Lock();
  const WindowPtr window = platform::ui::LookupWindow(child);
  if (!window) return nullptr;
  // Top-level windows are stored with a null parent, so the desktop's handle becomes null before
  // any link is written.
  if (newParent == GetDesktopWindow()) newParent = nullptr;
  const WindowPtr parent = newParent ? platform::ui::LookupWindow(newParent) : nullptr;
  // A window put under itself or its own descendant would close a loop of parent links, and walks
  // up the tree would never end. Checking before the first change leaves both lists intact on
  // refusal.
  if (newParent && (!parent || newParent == child || platform::ui::IsDescendant(child, newParent))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const HWND previous = window->parent;
  if (previous) {
    if (const WindowPtr old = table.Find(previous)) std::erase(old->children, child);
  } else {
    std::erase(table.TopLevel(), child);
  }
  window->parent = newParent;
  // The child goes to the top of the z-order, even when the parent stays the same.
  if (parent)
    parent->children.insert(parent->children.begin(), child);
  else
    table.TopLevel().insert(table.TopLevel().begin(), child);
  // A window that was top-level reports the desktop, which leaves null to mean failure.
  return previous ? previous : GetDesktopWindow();
}

HWND GetWindow(HWND hwnd, UINT command) {
  CWindowTable& table = CWindowTable::Instance();
  auto lock = table.Lock();
  const WindowPtr window = platform::ui::LookupWindow(hwnd);
  if (!window) return nullptr;
  if (command == GW_OWNER) return window->owner;
  if (command == GW_CHILD) return window->children.empty() ? nullptr : window->children.front();
  const std::vector<HWND> siblings = SiblingsLocked(table, *window);
  const auto at = std::find(siblings.begin(), siblings.end(), hwnd);
  // A window in no list, such as the desktop, has no siblings to give.
  if (at == siblings.end()) return nullptr;
  // With siblings A, B, C from the top, B gives C as next and A as previous, while C has no next
  // and gives null.
  switch (command) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return at + 1 == siblings.end() ? nullptr : *(at + 1);
    case GW_HWNDPREV: return at == siblings.begin() ? nullptr : *(at - 1);
    default: SetLastError(ERROR_INVALID_GW_COMMAND); return nullptr;
  }
}

HWND GetTopWindow(HWND hwnd) {
  if (!hwnd) {
    auto lock = CWindowTable::Instance().Lock();
    const std::vector<HWND>& tops = CWindowTable::Instance().TopLevel();
    return tops.empty() ? nullptr : tops.front();
  }
  return GetWindow(hwnd, GW_CHILD);
}

HWND GetDlgItem(HWND dialog, int id) {
  // Windows of other processes are not in this table, so they must be sorted out before
  // LookupWindow rejects the handle.
  if (platform::ui::IsForeignWindow(dialog)) return platform::ui::GetForeignDlgItem(dialog, id);
  CWindowTable& table = CWindowTable::Instance();
  auto lock = table.Lock();
  const WindowPtr window = platform::ui::LookupWindow(dialog);
  if (!window) return nullptr;
  // Only direct children are searched, top first, so the higher of two equal ids wins. Ids are
  // compared as int: one stored as 0xFFFFFFFF is found by -1.
  for (HWND child : window->children)
    if (const WindowPtr record = table.Find(child); record && static_cast<int>(record->id) == id) return child;
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = platform::ui::LookupWindow(hwnd);
  // An id of 0 and a bad handle both give 0; only the bad handle sets the last error.
  return window ? static_cast<int>(window->id) : 0;
}

// Unlike IsDescendant, the climb stops at the first window without WS_CHILD. A bad handle gives
// FALSE and leaves the last error alone.
BOOL IsChild(HWND parent, HWND hwnd) {
  CWindowTable& table = CWindowTable::Instance();
  auto lock = table.Lock();
  WindowPtr window = table.Find(hwnd);
  while (window && (window->style & WS_CHILD) && window->parent) {
    if (window->parent == parent) return TRUE;
    window = table.Find(window->parent);
  }
  return FALSE;
}

HWND WindowFromPoint(POINT point) {
  LRESULT hitCode = 0;
  return platform::ui::HitTestScreenPoint(point, hitCode);
}

// Takes client coordinates and looks at direct children only. Hidden, disabled and transparent
// ones count too, since neither styles nor WM_NCHITTEST are consulted.
HWND ChildWindowFromPoint(HWND parent, POINT point) {
  RECT client{};
  if (!GetClientRect(parent, &client) || !PtInRect(&client, point)) return nullptr;
  POINT screen = point;
  ClientToScreen(parent, &screen);
  for (HWND child : Snapshot(parent))
    if (ContainsScreenPoint(child, screen)) return child;
  return parent;
}

HWND FindWindowA(LPCSTR className, LPCSTR windowName) { return FindWindowExA(nullptr, nullptr, className, windowName); }

namespace {

// Sets afterFound when the search had a valid starting point, which tells FindWindowExA whether it
// may go on to other processes. With candidates A, B, C and childAfter A, matching starts at B.
HWND FindLocal(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName, bool& afterFound) {
  const std::vector<HWND> candidates = Snapshot(parent);
  auto it = candidates.begin();
  afterFound = !childAfter;
  if (childAfter) {
    it = std::find(candidates.begin(), candidates.end(), childAfter);
    if (it == candidates.end()) return nullptr;
    afterFound = true;
    ++it;
  }
  CWindowTable& table = CWindowTable::Instance();
  auto lock = table.Lock();
  for (; it != candidates.end(); ++it) {
    // The lock was free between the snapshot and here, so a candidate may be gone. Text is read
    // from the record, so no window procedure runs under the lock.
    const WindowPtr window = table.Find(*it);
    if (window && ClassMatches(*window, className) && TextMatches(window->text, windowName)) return *it;
  }
  return nullptr;
}

bool ForeignMatches(const platform::ui::ForeignWindowInfo& window, LPCSTR className, LPCSTR windowName) {
  // Other processes' classes are compared by name only, so an atom matches none of them.
  if (className && (IS_INTRESOURCE(className) || _stricmp(window.className.c_str(), className) != 0)) return false;
  return TextMatches(window.title, windowName);
}

}  // namespace

// Top-level windows are searched in one stable order: this process's own (top of the
// z-order first), then those of the other processes, so "next after" walks all of them.
HWND FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
  const bool afterForeign = platform::ui::IsForeignWindow(childAfter);
  if (!afterForeign) {
    bool afterFound = false;
    if (const HWND local = FindLocal(parent, childAfter, className, windowName, afterFound)) return local;
    // Only a top-level search with a valid start goes on. With local L1, L2 and foreign F1,
    // passing each result back as childAfter gives L1, L2, F1, then null.
    if (parent || !afterFound) return nullptr;
  }
  if (parent) return nullptr;
  const auto foreign = platform::ui::ListForeignTopLevelWindows();
  auto it = foreign.begin();
  if (afterForeign) {
    it = std::find_if(foreign.begin(), foreign.end(), [&](const auto& window) { return window.handle == childAfter; });
    if (it == foreign.end()) return nullptr;
    ++it;
  }
  for (; it != foreign.end(); ++it)
    if (ForeignMatches(*it, className, windowName)) return it->handle;
  return nullptr;
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM parameter) {
  // A null callback is refused inside this call, so the loop below can use it unchecked.
  if (!platform::ui::EnumLocalWindows(callback, parameter)) return FALSE;
  for (const auto& window : platform::ui::ListForeignTopLevelWindows())
    if (!callback(window.handle, parameter)) return FALSE;
  return TRUE;
}

BOOL platform::ui::EnumLocalWindows(WNDENUMPROC callback, LPARAM parameter) {
  if (!callback) return FALSE;
  // No lock is held during the callback, which may destroy windows; IsWindow skips those. Windows
  // created meanwhile are not visited.
  for (HWND top : Snapshot(nullptr))
    if (IsWindow(top) && !callback(top, parameter)) return FALSE;
  return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM parameter) {
  if (!callback) return FALSE;
  // The whole tree is gathered before the first callback, so changes made by callbacks cannot
  // disturb the walk.
  std::vector<HWND> all;
  CollectDescendants(parent, all);
  for (HWND child : all)
    if (IsWindow(child) && !callback(child, parameter)) return FALSE;
  return TRUE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  if (platform::ui::IsForeignWindow(hwnd)) return platform::ui::GetForeignWindowThreadProcessId(hwnd, processId);
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = platform::ui::LookupWindow(hwnd);
  // On failure the caller's processId is left unwritten.
  if (!window) return 0;
  if (processId) *processId = GetCurrentProcessId();
  return window->threadId;
}
