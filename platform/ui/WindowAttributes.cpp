// A window's text, enabled state and the values of Get/SetWindowLongPtr.
#include <cstring>

#include "platform/ui/Input.h"
#include "platform/ui/ControlSupport.h"
#include "platform/ui/Message.h"
#include "platform/ui/WideWindow.h"
#include "platform/ui/PeerWindows.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowInternals.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/WindowTable.h"
#include "platform/win/CodePage.h"
#include "platform/win/LastError.h"

using platform::ui::CWindowRecord;
using platform::ui::CWindowTable;
using platform::ui::WindowPtr;

namespace {

// True when a whole LONG_PTR fits at this offset. With 16 extra bytes and an 8-byte LONG_PTR,
// offsets 0 to 8 pass and 9 fails. Negative indexes belong to the named values and never reach the
// bytes.
bool ExtraBytesFit(const CWindowRecord& window, int index) {
  return index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= window.extraBytes.size();
}

bool ReadLong(const CWindowRecord& window, int index, LONG_PTR& value) {
  switch (index) {
    case GWLP_WNDPROC: value = reinterpret_cast<LONG_PTR>(window.procedure); return true;
    case GWLP_HINSTANCE: value = reinterpret_cast<LONG_PTR>(window.instance); return true;
    // A child reports its parent, a top-level window its owner, or null when it has neither.
    case GWLP_HWNDPARENT: value = reinterpret_cast<LONG_PTR>(window.parent ? window.parent : window.owner); return true;
    case GWLP_ID: value = static_cast<LONG_PTR>(window.id); return true;
    // The cast through LONG makes a style with its top bit set, such as WS_POPUP, read as a
    // negative number.
    case GWL_STYLE: value = static_cast<LONG>(window.style); return true;
    case GWL_EXSTYLE: value = static_cast<LONG>(window.exStyle); return true;
    case GWLP_USERDATA: value = window.userData; return true;
    default: break;
  }
  if (!ExtraBytesFit(window, index)) return false;
  // The offset need not be aligned for a LONG_PTR, so the value is copied bytewise rather than
  // read through a cast pointer.
  std::memcpy(&value, window.extraBytes.data() + index, sizeof(value));
  return true;
}

bool WriteLong(CWindowRecord& window, int index, LONG_PTR value) {
  switch (index) {
    case GWLP_WNDPROC: window.procedure = reinterpret_cast<WNDPROC>(value); return true;
    case GWLP_HINSTANCE: window.instance = reinterpret_cast<HINSTANCE>(value); return true;
    case GWLP_HWNDPARENT:
      // Only the owner of a top-level window can be changed this way. For a child the refusal
      // surfaces as ERROR_INVALID_INDEX, and the parent's list of children stays in step with the
      // record.
      if (window.parent) return false;
      window.owner = reinterpret_cast<HWND>(value);
      return true;
    case GWLP_ID: window.id = static_cast<UINT_PTR>(value); return true;
    // Changes the stored bits and nothing else: no message is sent and the window is neither shown
    // nor hidden.
    case GWL_STYLE: window.style = static_cast<DWORD>(value); return true;
    case GWL_EXSTYLE: window.exStyle = static_cast<DWORD>(value); return true;
    case GWLP_USERDATA: window.userData = value; return true;
    default: break;
  }
  if (!ExtraBytesFit(window, index)) return false;
  std::memcpy(window.extraBytes.data() + index, &value, sizeof(value));
  return true;
}

}  // namespace

namespace platform::ui {

// The returned pointer is borrowed and the lock ends with the call. It stays good until the state
// is replaced or the window is freed, so don't keep it past either.
CControlState* GetControlState(HWND hwnd) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = CWindowTable::Instance().Find(hwnd);
  return window ? window->controlState.get() : nullptr;
}

void SetControlState(HWND hwnd, CControlState* state) {
  // Ownership is taken before the lookup, so the state is deleted even when the window no longer
  // exists. A state that it replaces is deleted while the table is locked.
  std::unique_ptr<CControlState> owned(state);
  auto lock = CWindowTable::Instance().Lock();
  if (const WindowPtr window = CWindowTable::Instance().Find(hwnd)) window->controlState = std::move(owned);
}

void* GetFrameworkObject(HWND hwnd) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = CWindowTable::Instance().Find(hwnd);
  return window ? window->frameworkObject : nullptr;
}

void SetFrameworkObject(HWND hwnd, void* object) {
  auto lock = CWindowTable::Instance().Lock();
  if (const WindowPtr window = CWindowTable::Instance().Find(hwnd)) window->frameworkObject = object;
}

// A Unicode window keeps its text as UTF-8 in the same place, so that nothing of it is lost.
LRESULT DefaultWideTextMessage(CWindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTEXT) {
    const WCHAR* text = reinterpret_cast<const WCHAR*>(lParam);
    window.text = platform::WideToUtf8(text ? text : u"");
    return TRUE;
  }
  // Converted back before measuring, because lengths count UTF-16 units: a stored "é" is two bytes
  // of UTF-8 but one unit.
  const std::u16string text = platform::Utf8ToWide(window.text);
  if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
  // Whatever is neither WM_SETTEXT nor WM_GETTEXTLENGTH is answered as WM_GETTEXT, so callers must
  // pass on just these three messages.
  return CopyWideText(text, wParam, lParam);
}

// The default handling of the text messages (DefWindowProc).
LRESULT DefaultTextMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The lock is held through the copy, so another thread that takes it cannot change the text
  // halfway.
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = CWindowTable::Instance().Find(hwnd);
  if (!window) return 0;
  if (window->unicode) return DefaultWideTextMessage(*window, message, wParam, lParam);
  if (message == WM_SETTEXT) {
    const char* text = reinterpret_cast<const char*>(lParam);
    window->text = text ? text : "";
    return TRUE;
  }
  if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(window->text.size());
  char* buffer = reinterpret_cast<char*>(lParam);
  if (!buffer || wParam == 0) return 0;
  // The size in wParam counts the terminator: "hello" with size 4 copies "hel" and returns 3. Size
  // 0 was turned away above, as the subtraction would wrap round.
  const std::size_t count = std::min(window->text.size(), static_cast<std::size_t>(wParam - 1));
  std::memcpy(buffer, window->text.data(), count);
  buffer[count] = '\0';
  return static_cast<LRESULT>(count);
}

}  // namespace platform::ui

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // SetWindowTextW sends WM_SETTEXT itself for a Unicode window, so the call does not come back
  // here.
  if (IsWindowUnicode(hwnd)) return SetWindowTextW(hwnd, platform::AnsiToWide(text ? text : "").c_str());
  return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
  // Asked first because IsWindow also accepts a living foreign window, which has to be read by its
  // own route.
  if (platform::ui::IsForeignWindow(hwnd)) return platform::ui::GetForeignWindowText(hwnd, buffer, size);
  // The buffer is emptied before the checks, so the caller holds a terminated string even when the
  // call fails.
  if (buffer && size > 0) buffer[0] = '\0';
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (!buffer || size <= 0) return 0;
  if (IsWindowUnicode(hwnd))
    return static_cast<int>(platform::ui::CopyText(platform::ui::UnicodeWindowTextAsAnsi(hwnd), static_cast<WPARAM>(size),
                                                   reinterpret_cast<LPARAM>(buffer)));
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // The text must really be converted to be measured: its length in code page bytes can differ
  // from its number of UTF-16 units.
  if (IsWindowUnicode(hwnd)) return static_cast<int>(platform::ui::UnicodeWindowTextAsAnsi(hwnd).size());
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
  if (platform::ui::IsForeignWindow(hwnd)) return platform::ui::GetForeignWindowLong(hwnd, index);
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = platform::ui::LookupWindow(hwnd);
  if (!window) return 0;
  LONG_PTR value = 0;
  // On a bad index the value stays 0, which can also be a stored value. A successful read leaves
  // the last error alone, so a caller who must tell the two apart clears it beforehand.
  if (!ReadLong(*window, index, value)) SetLastError(ERROR_INVALID_INDEX);
  return value;
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  if (platform::ui::IsForeignWindow(hwnd)) return platform::ui::SetForeignWindowLong(hwnd, index, value);
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = platform::ui::LookupWindow(hwnd);
  if (!window) return 0;
  LONG_PTR previous = 0;
  // The read comes first to save the old value and to test the index. An index that can be read
  // but not written, such as GWLP_HWNDPARENT of a child, fails in the second half and leaves the
  // window as it was.
  if (!ReadLong(*window, index, previous) || !WriteLong(*window, index, value)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  // Clears the last error so that a previous value of 0 can be told from a failure.
  SetLastError(ERROR_SUCCESS);
  return previous;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  bool wasDisabled = false;
  {
    // The lock covers only the style change. The focus, capture and WM_ENABLE calls below run
    // handlers, which must not run while the table is locked.
    auto lock = CWindowTable::Instance().Lock();
    const WindowPtr window = platform::ui::LookupWindow(hwnd);
    if (!window) return FALSE;
    wasDisabled = (window->style & WS_DISABLED) != 0;
    // Nothing to do when the state already matches: enabling an enabled window compares false with
    // false and returns FALSE without sending WM_ENABLE.
    if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
    if (enable)
      window->style &= ~WS_DISABLED;
    else
      window->style |= WS_DISABLED;
  }
  if (!enable) {
    HWND focus = GetFocus();
    // Focus on a child counts too, since keys would otherwise still reach a control inside the
    // disabled window. Capture is dropped only when this very window holds it.
    if (focus == hwnd || IsChild(hwnd, focus)) SetFocus(nullptr);
    if (GetCapture() == hwnd) ReleaseCapture();
  }
  // Sent after the style bit has changed, so a handler that calls IsWindowEnabled gets the new
  // state. The result is the earlier state: TRUE if the window was disabled.
  SendMessageA(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = CWindowTable::Instance().Find(hwnd);
  // Tests the window's own bit alone; a disabled parent does not count. An unknown window is
  // reported as not enabled.
  return window && !(window->style & WS_DISABLED) ? TRUE : FALSE;
}
