#include "platform/ui/Cursor.h"

#include <map>
#include <mutex>

#include "platform/ui/Message.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowErrors.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/LastError.h"
#include "platform/win/ResourceName.h"
#include "platform/win/Resources.h"

namespace {

constexpr WORD kStandardIds[] = {32512, 32513, 32514, 32515, 32516, 32642, 32643,
                                 32644, 32645, 32646, 32648, 32649, 32650};

struct CursorObject {
  WORD id = 0;
  bool resource = false;
};

struct CursorState {
  std::mutex mutex;
  std::map<std::pair<bool, WORD>, HCURSOR> byId;
  std::map<HCURSOR, CursorObject> objects;
  UINT_PTR next = 0xC10000;
  HCURSOR current = nullptr;
  int showCount = 0;
};

CursorState& State() {
  static auto* state = new CursorState;
  return *state;
}

HCURSOR HandleFor(bool resource, WORD id) {
  CursorState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  const auto known = state.byId.find({resource, id});
  if (known != state.byId.end()) return known->second;
  state.next += 4;
  const HCURSOR handle = reinterpret_cast<HCURSOR>(state.next);
  state.byId.emplace(std::make_pair(resource, id), handle);
  state.objects.emplace(handle, CursorObject{id, resource});
  return handle;
}

bool IsStandard(WORD id) {
  for (WORD standard : kStandardIds)
    if (standard == id) return true;
  return false;
}

HCURSOR ClassCursor(HWND hwnd) { return reinterpret_cast<HCURSOR>(GetClassLongPtrA(hwnd, GCLP_HCURSOR)); }

}  // namespace

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  if (!instance) {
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
  return HandleFor(true, static_cast<WORD>(reinterpret_cast<UINT_PTR>(name)));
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

int ShowCursor(BOOL show) {
  CursorState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  return show ? ++state.showCount : --state.showCount;
}

namespace platform::ui {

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

LRESULT DefaultSetCursor(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // A busy program keeps its hourglass wherever the mouse goes.
  if (WaitCursorCount() > 0) {
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    return TRUE;
  }
  if (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) {
    if (SendMessageA(GetParent(hwnd), WM_SETCURSOR, wParam, lParam)) return TRUE;
  }
  // Asked on behalf of a child, the default leaves the choice to the child.
  if (reinterpret_cast<HWND>(wParam) != hwnd) return FALSE;
  if (static_cast<SHORT>(LOWORD(lParam)) != HTCLIENT) {
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    return FALSE;
  }
  const HCURSOR cursor = ClassCursor(hwnd);
  if (!cursor) return FALSE;
  SetCursor(cursor);
  return TRUE;
}

}  // namespace platform::ui
