// The mouse on a window's scroll bar: a press on an arrow or the track scrolls by a line or
// a page, a press on the thumb drags it. The window (the bar's owner) hears WM_HSCROLL or
// WM_VSCROLL and moves the position itself, as on the desktop platform. While the button
// is down the bar holds the capture and takes the mouse messages before the window sees
// them. Not for use outside platform/ui.
#pragma once

#include "platform/ui/WindowTypes.h"

namespace platform::ui {

// DefWindowProc's answer to a left press on HTHSCROLL or HTVSCROLL (`bar` SB_HORZ/SB_VERT).
void BeginScrollBarTracking(HWND hwnd, int bar, POINT screen);
// Called by DispatchMessage: true when the message belonged to a bar being tracked.
bool RouteToScrollBarTracking(const MSG& message);

}  // namespace platform::ui
