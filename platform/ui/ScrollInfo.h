// The scroll bars of a window (WS_HSCROLL, WS_VSCROLL): range, page and position as the
// window's owner sets them. The window scrolls its own contents on WM_HSCROLL/WM_VSCROLL.
#pragma once

#include "platform/ui/WindowTypes.h"

// Only the window's own bars (SB_HORZ, SB_VERT): no scroll-bar control is used.
// The position is kept within [min, max - max(page - 1, 0)]; returns the new position.
// A new range or page shows the bar when there is something to scroll and hides it when
// there is not, or with SIF_DISABLENOSCROLL keeps it in view without a thumb. While the
// user drags the thumb, SIF_TRACKPOS reads where it is.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum);
// SB_HORZ, SB_VERT or SB_BOTH: adds or removes WS_HSCROLL/WS_VSCROLL and lays out the
// frame again, so the client area grows or shrinks by the bar.
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
