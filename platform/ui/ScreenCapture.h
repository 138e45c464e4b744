// A picture of part of the screen as this process shows it: its visible top-level windows
// composed at their places, the lowest first, on black. That is what an eyedropper over the
// program's own windows must see, with a display or without one.
#pragma once

#include <memory>

#include "platform/win/WinTypes.h"

namespace platform {
class CSurface;
}

namespace platform::ui {

// Draws the screen rectangle `area` into `target` at (0, 0); windows in `skip` (may be null)
// are left out. False when the target is not a DC.
bool CaptureScreenArea(HDC target, const RECT& area, HWND skip);

// A presenter on a desktop whose pixels it can read (X11's root window) gives the screen
// rectangle's pixels, other programs' windows included; null when it cannot.
using DesktopReader = std::shared_ptr<CSurface> (*)(const RECT& area);
void SetDesktopReader(DesktopReader reader);

// What the desktop shows of `area`, other programs too, where a presenter reads it (the
// program's own windows as they were last shown there; `skip` is not shown yet); elsewhere,
// or when the reading fails, CaptureScreenArea.
bool CaptureDesktopArea(HDC target, const RECT& area, HWND skip);

}  // namespace platform::ui
