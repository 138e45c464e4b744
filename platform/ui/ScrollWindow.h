// Scrolling a window's contents: the pixels already drawn move by (dx, dy) in the window's
// picture, the part they leave is invalidated for the window to paint, and children can
// move along with them.
#pragma once

#include "platform/ui/Paint.h"

constexpr UINT SW_SCROLLCHILDREN = 0x0001;
constexpr UINT SW_INVALIDATE = 0x0002;
constexpr UINT SW_ERASE = 0x0004;

constexpr int ERROR_REGION = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;

// `scroll` limits the part that moves and `clip` where moved pixels may land (client
// coordinates, null for the whole client area). `updateRect` receives the uncovered part;
// update regions come with the drawing layer's regions, so `update` must be null. Returns
// NULLREGION when nothing was uncovered, SIMPLEREGION otherwise, ERROR_REGION on failure.
int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, LPRECT updateRect,
                   UINT flags);
// Invalidates (and erases) what it uncovers; without a `scroll` rectangle the children move.
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);
