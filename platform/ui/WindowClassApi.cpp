// Registering window classes and the values every window of a class shares.
#include <cstring>

#include "platform/ui/ControlClasses.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/WindowTable.h"
#include "platform/win/LastError.h"

using platform::ui::ClassPtr;
using platform::ui::CWindowClass;
using platform::ui::CWindowTable;
using platform::ui::WindowPtr;

namespace {

// Both public register functions end here. The class is built as a shared object, which the table
// and the windows of the class then hold together.
ATOM Register(const WNDCLASSEXA& info) {
  // Negative sizes are refused because the casts to size_t would make them huge. The upper limits
  // are inclusive: 40 class bytes and 1024 window bytes still pass.
  if (!info.lpszClassName || !info.lpfnWndProc || info.cbClsExtra < 0 || info.cbWndExtra < 0 ||
      info.cbClsExtra > 40 || info.cbWndExtra > 1024) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The built-in classes must be in the table before the duplicate check, so that a clash with one
  // of their names is found.
  platform::ui::EnsureSystemClasses();
  CWindowTable& table = CWindowTable::Instance();
  auto lock = table.Lock();
  // The search and AddClass share one lock; otherwise two threads could both find the name free
  // and both add it.
  if (table.FindClass(info.lpszClassName)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto windowClass = std::make_shared<CWindowClass>();
  // An integer resource in place of a name is a number, not an address of text, so it must not be
  // read as a string.
  windowClass->name = IS_INTRESOURCE(info.lpszClassName) ? "" : info.lpszClassName;
  windowClass->style = info.style;
  windowClass->procedure = info.lpfnWndProc;
  // Only a size here: MakeRecord allocates this many zeroed bytes for each window. The class bytes
  // below exist once and are shared.
  windowClass->windowExtraBytes = info.cbWndExtra;
  windowClass->classExtraBytes.assign(static_cast<std::size_t>(info.cbClsExtra), 0);
  windowClass->instance = info.hInstance;
  windowClass->icon = info.hIcon;
  windowClass->smallIcon = info.hIconSm;
  windowClass->cursor = info.hCursor;
  windowClass->background = info.hbrBackground;
  if (info.lpszMenuName && !IS_INTRESOURCE(info.lpszMenuName)) windowClass->menuName = info.lpszMenuName;
  return table.AddClass(windowClass);
}

bool HasWindowsOfClass(CWindowTable& table, const ClassPtr& windowClass) {
  // Compares the class objects themselves, not their names. The caller holds the table lock, so
  // the list cannot change during the search.
  for (const WindowPtr& window : table.AllWindows())
    if (window->windowClass == windowClass) return true;
  return false;
}

bool ReadClassValue(const CWindowClass& windowClass, int index, ULONG_PTR& value) {
  switch (index) {
    case GCLP_HCURSOR: value = reinterpret_cast<ULONG_PTR>(windowClass.cursor); return true;
    case GCLP_HICON: value = reinterpret_cast<ULONG_PTR>(windowClass.icon); return true;
    case GCLP_HICONSM: value = reinterpret_cast<ULONG_PTR>(windowClass.smallIcon); return true;
    case GCLP_HBRBACKGROUND: value = reinterpret_cast<ULONG_PTR>(windowClass.background); return true;
    case GCLP_HMODULE: value = reinterpret_cast<ULONG_PTR>(windowClass.instance); return true;
    case GCLP_WNDPROC: value = reinterpret_cast<ULONG_PTR>(windowClass.procedure); return true;
    case GCL_STYLE: value = windowClass.style; return true;
    case GCL_CBWNDEXTRA: value = static_cast<ULONG_PTR>(windowClass.windowExtraBytes); return true;
    case GCL_CBCLSEXTRA: value = windowClass.classExtraBytes.size(); return true;
    default: break;
  }
  // Indexes from 0 up are byte offsets into the class bytes, and the whole value must fit: with 40
  // bytes and an 8-byte LONG_PTR the last good offset is 32. Negative ones are refused first,
  // before the cast could wrap them.
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > windowClass.classExtraBytes.size()) return false;
  LONG_PTR extra = 0;
  std::memcpy(&extra, windowClass.classExtraBytes.data() + index, sizeof(extra));
  value = static_cast<ULONG_PTR>(extra);
  return true;
}

// Takes fewer indexes than ReadClassValue: the two byte counts, GCL_CBWNDEXTRA and GCL_CBCLSEXTRA,
// have no case here. They fall through to the offset test, which refuses them as negative, so the
// counts stay true to the storage.
bool WriteClassValue(CWindowClass& windowClass, int index, LONG_PTR value) {
  switch (index) {
    case GCLP_HCURSOR: windowClass.cursor = reinterpret_cast<HCURSOR>(value); return true;
    case GCLP_HICON: windowClass.icon = reinterpret_cast<HICON>(value); return true;
    case GCLP_HICONSM: windowClass.smallIcon = reinterpret_cast<HICON>(value); return true;
    case GCLP_HBRBACKGROUND: windowClass.background = reinterpret_cast<HBRUSH>(value); return true;
    case GCLP_HMODULE: windowClass.instance = reinterpret_cast<HINSTANCE>(value); return true;
    // Affects windows made from now on. MakeRecord copies the procedure into each record, so
    // existing windows keep the one they have.
    case GCLP_WNDPROC: windowClass.procedure = reinterpret_cast<WNDPROC>(value); return true;
    case GCL_STYLE: windowClass.style = static_cast<UINT>(value); return true;
    default: break;
  }
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > windowClass.classExtraBytes.size()) return false;
  std::memcpy(windowClass.classExtraBytes.data() + index, &value, sizeof(value));
  return true;
}

void FillClassInfo(const CWindowClass& windowClass, WNDCLASSEXA& info) {
  info.style = windowClass.style;
  info.lpfnWndProc = windowClass.procedure;
  info.cbClsExtra = static_cast<int>(windowClass.classExtraBytes.size());
  info.cbWndExtra = windowClass.windowExtraBytes;
  info.hInstance = windowClass.instance;
  info.hIcon = windowClass.icon;
  info.hIconSm = windowClass.smallIcon;
  info.hCursor = windowClass.cursor;
  info.hbrBackground = windowClass.background;
  info.lpszMenuName = windowClass.menuName.empty() ? nullptr : windowClass.menuName.c_str();
  // The name, like the menu name above, points into the class object and is not copied. The caller
  // must not use either pointer once the class is unregistered.
  info.lpszClassName = windowClass.name.c_str();
}

}  // namespace

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
  if (!windowClass) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The fields are filled by position, so their order must follow WNDCLASSEXA. The last one is the
  // small icon, which WNDCLASSA does not have.
  WNDCLASSEXA info{sizeof(WNDCLASSEXA), windowClass->style, windowClass->lpfnWndProc, windowClass->cbClsExtra,
                   windowClass->cbWndExtra, windowClass->hInstance, windowClass->hIcon, windowClass->hCursor,
                   windowClass->hbrBackground, windowClass->lpszMenuName, windowClass->lpszClassName, nullptr};
  return Register(info);
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
  // The caller must set cbSize to the exact size of the structure; any other value is refused
  // before the rest is read.
  if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Register(*windowClass);
}

// Classes are found by name alone, so the instance plays no part, here or in GetClassInfoExA.
BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
  CWindowTable& table = CWindowTable::Instance();
  auto lock = table.Lock();
  const ClassPtr windowClass = table.FindClass(className);
  // A built-in class gets the same answer as an unknown one, so it can't be removed.
  if (!windowClass || windowClass->system) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // The check and the removal share one lock. CreateWindowExA finds the class and links its window
  // under the same lock, so no window of the class can appear in between.
  if (HasWindowsOfClass(table, windowClass)) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  table.RemoveClass(className);
  return TRUE;
}

BOOL GetClassInfoExA(HINSTANCE, LPCSTR className, WNDCLASSEXA* info) {
  // Lets a caller ask about a built-in class before any window has been made.
  platform::ui::EnsureSystemClasses();
  CWindowTable& table = CWindowTable::Instance();
  auto lock = table.Lock();
  const ClassPtr windowClass = table.FindClass(className);
  if (!windowClass || !info) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  FillClassInfo(*windowClass, *info);
  return TRUE;
}

BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, WNDCLASSA* info) {
  WNDCLASSEXA full{};
  // Goes through the full structure and drops the size and the small icon, which WNDCLASSA cannot
  // hold. The two names still point into the class.
  if (!info || !GetClassInfoExA(instance, className, &full)) return FALSE;
  *info = WNDCLASSA{full.style, full.lpfnWndProc, full.cbClsExtra, full.cbWndExtra, full.hInstance, full.hIcon,
                    full.hCursor, full.hbrBackground, full.lpszMenuName, full.lpszClassName};
  return TRUE;
}

int GetClassNameA(HWND hwnd, LPSTR buffer, int size) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = platform::ui::LookupWindow(hwnd);
  if (!window || !buffer || size <= 0) return 0;
  const std::string& name = window->windowClass->name;
  // One byte is kept for the terminator: "Button" with size 4 gives "But" and returns 3.
  const std::size_t count = std::min(name.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, name.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

ULONG_PTR GetClassLongPtrA(HWND hwnd, int index) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = platform::ui::LookupWindow(hwnd);
  if (!window) return 0;
  ULONG_PTR value = 0;
  // A bad index leaves the value at 0 and sets the last error.
  if (!ReadClassValue(*window->windowClass, index, value)) SetLastError(ERROR_INVALID_INDEX);
  return value;
}

ULONG_PTR SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = platform::ui::LookupWindow(hwnd);
  if (!window) return 0;
  ULONG_PTR previous = 0;
  // Reading first yields the old value and tests the index. A byte count passes the read but fails
  // the write, so the call returns 0 with the class unchanged. A successful write is seen by every
  // window that shares the class.
  if (!ReadClassValue(*window->windowClass, index, previous) || !WriteClassValue(*window->windowClass, index, value)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return previous;
}
