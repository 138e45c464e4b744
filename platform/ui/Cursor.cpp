/*
 * Keeps the process's cursors as plain records: which handle stands for which id, which cursor is
 * current, and the show count, all in one state behind one mutex. LoadCursorA gets its handles
 * from HandleFor, and SetCursor only stores the handle and draws nothing. A resource cursor's
 * picture is decoded when ResourceCursorPicture is asked for it. DefaultSetCursor chooses the
 * cursor for a window from the wait count, its parent, the hit code and its class.
 */
#include "platform/ui/Cursor.h"

#include <map>
#include <mutex>

#include "platform/gdi/ImageCodecs.h"
#include "platform/gdi/PngCodec.h"
#include "platform/ui/Message.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowErrors.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/LastError.h"
#include "platform/win/ResourceName.h"
#include "platform/win/Resources.h"

namespace {

// The ids LoadCursorA accepts without a module; it refuses others with
// ERROR_RESOURCE_NAME_NOT_FOUND.
constexpr WORD kStandardIds[] = {32512, 32513, 32514, 32515, 32516, 32642, 32643,
                                 32644, 32645, 32646, 32648, 32649, 32650};

constexpr std::size_t kHotSpotSize = 4;

struct CursorObject {
  WORD id = 0;
  bool resource = false;
  HINSTANCE instance = nullptr;  // where a resource cursor was first loaded from
};

// The two maps are filled together in HandleFor and nothing is taken out, so a handle once given
// stays valid and the same id gets the same handle again.
struct CursorState {
  std::mutex mutex;
  std::map<std::pair<bool, WORD>, HCURSOR> byId;
  std::map<HCURSOR, CursorObject> objects;
  // Handles are counted numbers, not pointers to anything; the first one given is 0xC10004.
  UINT_PTR next = 0xC10000;
  HCURSOR current = nullptr;
  int showCount = 0;
};

CursorState& State() {
  // Never deleted, so it can still be used by code that runs while the process exits.
  static auto* state = new CursorState;
  return *state;
}

HCURSOR HandleFor(bool resource, WORD id, HINSTANCE instance = nullptr) {
  CursorState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // The flag in the key keeps a resource apart from a standard cursor with the same number.
  const auto known = state.byId.find({resource, id});
  if (known != state.byId.end()) return known->second;
  state.next += 4;
  const HCURSOR handle = reinterpret_cast<HCURSOR>(state.next);
  state.byId.emplace(std::make_pair(resource, id), handle);
  state.objects.emplace(handle, CursorObject{id, resource, instance});
  return handle;
}

bool IsStandard(WORD id) {
  for (WORD standard : kStandardIds)
    if (standard == id) return true;
  return false;
}

// Over the sizing border the cursor shows which way the window will size.
LPCSTR FrameCursor(LRESULT hitCode) {
  switch (hitCode) {
    case HTLEFT:
    case HTRIGHT: return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM: return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return IDC_SIZENESW;
    default: return IDC_ARROW;
  }
}

HCURSOR ClassCursor(HWND hwnd) { return reinterpret_cast<HCURSOR>(GetClassLongPtrA(hwnd, GCLP_HCURSOR)); }

}  // namespace

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  if (!instance) {
    // IS_INTRESOURCE has to come first: for a real string the cast would take the low 16 bits of
    // its address as an id.
    if (!IS_INTRESOURCE(name) || !IsStandard(static_cast<WORD>(reinterpret_cast<UINT_PTR>(name)))) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
    return HandleFor(false, static_cast<WORD>(reinterpret_cast<UINT_PTR>(name)));
  }
  // Cursor resources are named by number in this system.
  if (!IS_INTRESOURCE(name) || !FindResourceA(instance, name, RT_GROUP_CURSOR)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return HandleFor(true, static_cast<WORD>(reinterpret_cast<UINT_PTR>(name)), instance);
}

HCURSOR SetCursor(HCURSOR cursor) {
  CursorState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  const HCURSOR previous = state.current;
  state.current = cursor;
  return previous;
}

HCURSOR GetCursor() {
  CursorState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.current;
}

// Returns the new count, which starts at 0, so a first hide gives -1.
int ShowCursor(BOOL show) {
  CursorState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  return show ? ++state.showCount : --state.showCount;
}

namespace platform::ui {

// Gives 0 for null or a handle not made here.
WORD CursorId(HCURSOR cursor) {
  CursorState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  const auto it = state.objects.find(cursor);
  return it == state.objects.end() ? 0 : it->second.id;
}

bool IsResourceCursor(HCURSOR cursor) {
  CursorState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  const auto it = state.objects.find(cursor);
  return it != state.objects.end() && it->second.resource;
}

bool ResourceCursorPicture(HCURSOR cursor, CursorPicture& out) {
  CursorObject object;
  {
    CursorState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    const auto it = state.objects.find(cursor);
    if (it == state.objects.end() || !it->second.resource) return false;
    // Copied out so that the loading and decoding below run without the mutex.
    object = it->second;
  }
  const LPCSTR name = MAKEINTRESOURCE(object.id);
  const HRSRC resource = FindResourceA(object.instance, name, RT_GROUP_CURSOR);
  if (!resource) return false;
  const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(object.instance, resource)));
  const DWORD size = SizeofResource(object.instance, resource);
  // There must be at least one byte after the hot spot; this also keeps the subtraction below from
  // wrapping around.
  if (!bytes || size <= kHotSpotSize) return false;
  platform::DecodedImage decoded;
  if (platform::DecodePng(bytes + kHotSpotSize, size - kHotSpotSize, &decoded) != Gdiplus::Ok || decoded.frames.empty())
    return false;
  out.picture = decoded.frames.front().surface;
  // The resource starts with x and y as 16-bit values, low byte first: bytes 5, 0, 10, 0 give the
  // point (5, 10). The PNG data follows them.
  out.hotSpot = POINT{bytes[0] | (bytes[1] << 8), bytes[2] | (bytes[3] << 8)};
  return true;
}

LRESULT DefaultSetCursor(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // A busy program keeps its hourglass wherever the mouse goes.
  if (WaitCursorCount() > 0) {
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    return TRUE;
  }
  if (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) {
    // The parent is asked first and TRUE from it ends the matter. wParam still names the window
    // under the mouse, so a parent using this same default, with no busy cursor, comes to the test
    // below and returns FALSE.
    if (SendMessageA(GetParent(hwnd), WM_SETCURSOR, wParam, lParam)) return TRUE;
  }
  // Asked on behalf of a child, the default leaves the choice to the child.
  if (reinterpret_cast<HWND>(wParam) != hwnd) return FALSE;
  // Read as signed, because some hit codes are negative.
  const SHORT hitCode = static_cast<SHORT>(LOWORD(lParam));
  if (hitCode != HTCLIENT) {
    SetCursor(LoadCursorA(nullptr, FrameCursor(hitCode)));
    return FALSE;
  }
  const HCURSOR cursor = ClassCursor(hwnd);
  // Without a class cursor the current one stays as it is.
  if (!cursor) return FALSE;
  SetCursor(cursor);
  return TRUE;
}

}  // namespace platform::ui
