/*
 * Gives a window a wide mode by setting one flag in its record, which the text functions then read
 * to choose a path. For a flagged window, UTF-16 pointers travel in the ordinary text messages
 * through SendMessageA. For an unflagged one, the wide functions call the ANSI functions and
 * convert through the code page. The conversion helpers read the whole text first and leave
 * cutting it to the copy into the caller's buffer.
 */
#include "platform/ui/WideWindow.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/ui/ControlSupport.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/WindowTable.h"
#include "platform/win/CodePage.h"
#include "platform/win/LastError.h"

namespace {

using platform::ui::CWindowTable;

bool IsHighSurrogate(WCHAR unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// Marks the new window before its first message, so that WM_NCCREATE already finds it wide.
void MarkUnicode(void*, HWND hwnd) {
  auto lock = CWindowTable::Instance().Lock();
  if (const auto window = CWindowTable::Instance().Find(hwnd)) window->unicode = true;
}

std::u16string UnicodeWindowText(HWND hwnd) {
  // A window procedure may answer with a negative number; raising it to 0 keeps the cast from
  // turning it into a huge size.
  const auto length = static_cast<std::size_t>(std::max<LRESULT>(0, SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0)));
  // WM_GETTEXT counts the terminator in its size, hence the extra unit: for "abc" the length is 3,
  // the buffer holds 4 units, and the resize below trims it back to 3.
  std::u16string text(length + 1, u'\0');
  const auto copied = SendMessageA(hwnd, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(std::clamp<LRESULT>(copied, 0, static_cast<LRESULT>(length))));
  return text;
}

std::u16string AnsiWindowText(HWND hwnd) {
  const int length = GetWindowTextLengthA(hwnd);
  // Even an empty or failed length gives one byte, so the call below has room for its terminator.
  std::vector<char> buffer(static_cast<std::size_t>(std::max(length, 0)) + 1);
  const int copied = GetWindowTextA(hwnd, buffer.data(), static_cast<int>(buffer.size()));
  return platform::AnsiToWide(std::string_view(buffer.data(), static_cast<std::size_t>(std::max(copied, 0))));
}

}  // namespace

namespace platform::ui {

LRESULT CopyWideText(const std::u16string& text, WPARAM size, LPARAM buffer) {
  WCHAR* out = reinterpret_cast<WCHAR*>(buffer);
  if (!out || size == 0) return 0;
  // The size includes the terminator. For 'a', a surrogate pair and 'b' (4 units), size 3 first
  // gives count 2, which ends on the high half, so only 'a' is copied and 1 is returned.
  std::size_t count = std::min(text.size(), static_cast<std::size_t>(size - 1));
  // Half a surrogate pair is no character: a cut pair loses both halves.
  if (count > 0 && count < text.size() && IsHighSurrogate(text[count - 1])) --count;
  std::memcpy(out, text.data(), count * sizeof(WCHAR));
  out[count] = u'\0';
  return static_cast<LRESULT>(count);
}

std::string UnicodeWindowTextAsAnsi(HWND hwnd) { return platform::WideToAnsi(UnicodeWindowText(hwnd)); }

}  // namespace platform::ui

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter) {
  if (!className) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  const std::string ansiClass = platform::WideToAnsi(className);
  // The hook waits in a slot of this thread and is used up by the first window made, so windows
  // created inside its message handlers are not marked.
  platform::ui::SetCreationHook(MarkUnicode, nullptr);
  // No name is passed here, so WM_CREATE sees a null name; the text follows below as UTF-16,
  // without going through the code page.
  const HWND hwnd = CreateWindowExA(exStyle, ansiClass.c_str(), nullptr, style, x, y, width, height, parent, menu,
                                    instance, parameter);
  // A failed lookup before the window existed leaves the hook unused.
  platform::ui::SetCreationHook(nullptr, nullptr);
  if (hwnd && windowName && *windowName) SetWindowTextW(hwnd, windowName);
  return hwnd;
}

BOOL IsWindowUnicode(HWND hwnd) {
  auto lock = CWindowTable::Instance().Lock();
  const auto window = CWindowTable::Instance().Find(hwnd);
  return window && window->unicode ? TRUE : FALSE;
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessageA(hwnd, message, wParam, lParam);
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (!IsWindowUnicode(hwnd)) return SetWindowTextA(hwnd, platform::WideToAnsi(text ? text : u"").c_str());
  return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u"")) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size) {
  if (buffer && size > 0) buffer[0] = u'\0';
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (!buffer || size <= 0) return 0;
  if (!IsWindowUnicode(hwnd))
    return static_cast<int>(platform::ui::CopyWideText(AnsiWindowText(hwnd), static_cast<WPARAM>(size),
                                                       reinterpret_cast<LPARAM>(buffer)));
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Counts the converted units, as the bytes of a multi-byte code page may outnumber them.
  if (!IsWindowUnicode(hwnd)) return static_cast<int>(AnsiWindowText(hwnd).size());
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}
