// A few system helpers: GUID text, the platform version test, the input method switch of
// number fields, the monitor under a point and UTF-16 to ANSI conversion.
#pragma once

#include <vector>

#include "platform/win/WinTypes.h"

class CString;

// Writes a new GUID as "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" (36 upper-case hex characters and
// dashes, NUL-terminated) into a buffer of at least 37 bytes; leaves it unchanged when no GUID
// can be made.
void FormatGuid(LPSTR out);
BOOL IsVistaOrLater();
// Opens or closes the window's input method; number fields close it while they have focus.
void SetImeOpen(HWND window, BOOL open);
// Appends, for every display with current settings, its rectangle on the desktop to
// `settings` and its own resolution (0, 0, width, height) to `device`.
void EnumMonitorRects(std::vector<RECT>& settings, std::vector<RECT>& device);
// The index of the display that holds the point, -1 when none does.
int FindMonitorIndex(int x, int y);
// Converts UTF-16 text with the system ANSI code page.
void WideToAnsiString(LPCWSTR text, CString& out);
