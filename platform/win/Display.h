// Screen metrics and the monitor calls, answered from the display model (DisplayModel.h).
#pragma once

#include "platform/win/WinTypes.h"

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYMENU = 15;
constexpr int SM_XVIRTUALSCREEN = 76;
constexpr int SM_YVIRTUALSCREEN = 77;
constexpr int SM_CXVIRTUALSCREEN = 78;
constexpr int SM_CYVIRTUALSCREEN = 79;
constexpr int SM_CMONITORS = 80;

// Screen and virtual-screen sizes follow the display model; frame parts are the platform's
// values at 96 DPI. An index this layer does not know gives 0, as the platform does.
int GetSystemMetrics(int index);

constexpr DWORD DISPLAY_DEVICE_ATTACHED_TO_DESKTOP = 0x00000001;
constexpr DWORD DISPLAY_DEVICE_PRIMARY_DEVICE = 0x00000004;

struct DISPLAY_DEVICEA {
  DWORD cb;  // set to sizeof(DISPLAY_DEVICEA) by the caller
  CHAR DeviceName[32];
  CHAR DeviceString[128];
  DWORD StateFlags;
  CHAR DeviceID[128];
  CHAR DeviceKey[128];
};
using DISPLAY_DEVICE = DISPLAY_DEVICEA;

// With no device, enumerates the displays ("\\.\DISPLAY1" …); with a display's name,
// enumerates its one monitor.
BOOL EnumDisplayDevicesA(LPCSTR device, DWORD index, DISPLAY_DEVICEA* info, DWORD flags);
inline BOOL EnumDisplayDevices(LPCSTR device, DWORD index, DISPLAY_DEVICEA* info, DWORD flags) {
  return EnumDisplayDevicesA(device, index, info, flags);
}

constexpr DWORD ENUM_CURRENT_SETTINGS = static_cast<DWORD>(-1);
constexpr DWORD ENUM_REGISTRY_SETTINGS = static_cast<DWORD>(-2);
constexpr DWORD DM_POSITION = 0x00000020;
constexpr DWORD DM_BITSPERPEL = 0x00040000;
constexpr DWORD DM_PELSWIDTH = 0x00080000;
constexpr DWORD DM_PELSHEIGHT = 0x00100000;
constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000;

struct POINTL {
  LONG x;
  LONG y;
};

// The display fields of a device mode (printer fields are not used by the system).
struct DEVMODEA {
  CHAR dmDeviceName[32];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;
  POINTL dmPosition;
  DWORD dmDisplayOrientation;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  DWORD dmDisplayFlags;
  DWORD dmDisplayFrequency;
};
using DEVMODE = DEVMODEA;

// A display has one mode, its current one: ENUM_CURRENT_SETTINGS, ENUM_REGISTRY_SETTINGS and
// mode 0 give it; higher mode numbers end the list. A null device is the primary display.
BOOL EnumDisplaySettingsA(LPCSTR deviceName, DWORD modeNumber, DEVMODEA* mode);
inline BOOL EnumDisplaySettings(LPCSTR deviceName, DWORD modeNumber, DEVMODEA* mode) {
  return EnumDisplaySettingsA(deviceName, modeNumber, mode);
}

constexpr DWORD MONITOR_DEFAULTTONULL = 0;
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
constexpr DWORD MONITORINFOF_PRIMARY = 1;

struct MONITORINFO {
  DWORD cbSize;  // sizeof(MONITORINFO) or sizeof(MONITORINFOEXA)
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;
};
struct MONITORINFOEXA : MONITORINFO {
  CHAR szDevice[32];
};
using MONITORINFOEX = MONITORINFOEXA;

HMONITOR MonitorFromPoint(POINT point, DWORD flags);
// The work area leaves out the desktop's panels where the display says where they are.
BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info);
inline BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info) { return GetMonitorInfoA(monitor, info); }
