// The scroll bars of a window (WS_HSCROLL, WS_VSCROLL): range, page and position as the
// window's owner sets them. The window scrolls its own contents on WM_HSCROLL/WM_VSCROLL.
#pragma once

#include "platform/ui/WindowTypes.h"

// Only the window's own bars (SB_HORZ, SB_VERT): no scroll-bar control is used.
// The position is kept within [min, max - max(page - 1, 0)]; returns the new position.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum);

// Moves the pixels of the client area (or of `rect`, inside `clip`) by (dx, dy) and
// invalidates what they uncover; without `rect` the children move along.
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* rect, const RECT* clip);
