// A picture of part of the screen as this process shows it: its visible top-level windows
// composed at their places, the lowest first, on black. That is what an eyedropper over the
// program's own windows must see, with a display or without one.
#pragma once

#include "platform/win/WinTypes.h"

namespace platform::ui {

// Draws the screen rectangle `area` into `target` at (0, 0); windows in `skip` (may be null)
// are left out. False when the target is not a DC.
bool CaptureScreenArea(HDC target, const RECT& area, HWND skip);

}  // namespace platform::ui
