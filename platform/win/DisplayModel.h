// The one display model of the process: the monitors, their rectangles on the desktop and
// their DPI. Headless it is one 1920×1080 monitor at 96 DPI; tests set other layouts, and
// the presenter sets the real display once it runs. Screen metrics, the monitor calls and
// the drawing layer's device capabilities all answer from here.
#pragma once

#include <vector>

#include "platform/win/WinTypes.h"

namespace platform {

struct DisplayMonitor {
  RECT rect;  // on the virtual desktop
  UINT dpiX = 96;
  UINT dpiY = 96;
  RECT work{};  // what windows may cover (not the desktop's panels); empty: the whole monitor
};

struct DisplayCaps {
  UINT dpiX;     // LOGPIXELSX
  UINT dpiY;     // LOGPIXELSY
  LONG width;    // HORZRES
  LONG height;   // VERTRES
};

// The first monitor is the primary one and, as on the desktop platform, has its top left
// corner at (0, 0). Refuses (false) an empty list, an empty rectangle, a zero DPI or a
// primary monitor away from the origin, and keeps the previous layout.
bool SetDisplay(const std::vector<DisplayMonitor>& monitors);
// Back to the headless default.
void ResetDisplay();
std::vector<DisplayMonitor> DisplayMonitors();

// A size of the interface's own parts (frames, captions, menus, their fonts) given for 96 DPI,
// at the primary screen's resolution; never smaller than at 96 DPI.
int ScaledToDesktop(int pixelsAt96);
// The primary screen's vertical resolution, at least 96: what point sizes of the interface's
// fonts are measured at.
UINT InterfaceDpi();

// The device "\\.\DISPLAYn" (n from 1) of a monitor index, and back (-1 when unknown).
void DisplayDeviceName(int index, char (&name)[32]);
int DisplayIndexOfDevice(LPCSTR deviceName);

// The capabilities of a display by device name; null or "DISPLAY" means the primary one.
bool GetDisplayCaps(LPCSTR deviceName, DisplayCaps* caps);

}  // namespace platform
