// Wide (UTF-16) windows: edit and combo box windows for texts the ANSI code page cannot
// hold. A window made by CreateWindowExW is a Unicode window: its text messages (WM_SETTEXT,
// WM_GETTEXT, WM_GETTEXTLENGTH, WM_CHAR, EM_REPLACESEL, CB_ADDSTRING, CB_GETLBTEXT …) carry
// UTF-16 units, and lengths and positions count units. The ANSI text functions still work on
// it (they convert through the code page); the wide ones work on ANSI windows the same way.
#pragma once

#include <string>

#include "platform/ui/WindowTypes.h"

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter);
BOOL IsWindowUnicode(HWND hwnd);

// Messages go to the window procedure unchanged: the sender of a text message to a Unicode
// window passes UTF-16.
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
// Copies at most size - 1 units and a terminator (never a lone high surrogate at the end);
// returns the units copied.
int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size);
int GetWindowTextLengthW(HWND hwnd);

namespace platform::ui {
// Copies UTF-16 text into a caller's buffer of `size` units, as GetWindowTextW does.
LRESULT CopyWideText(const std::u16string& text, WPARAM size, LPARAM buffer);
// The text of a Unicode window through the ANSI code page (the ANSI text functions use it).
std::string UnicodeWindowTextAsAnsi(HWND hwnd);
}  // namespace platform::ui
