/*
 * Answers the desktop platform's display queries from the monitor list that
 * platform::DisplayMonitors returns, fetched afresh by each call that needs it. The position in
 * that list ties the answers together: index 0 is treated as the primary monitor, device names are
 * turned into an index and back, and a monitor handle is the index plus one. A handle or index
 * therefore means the same monitor only while the list keeps its order.
 */
#include "platform/win/Display.h"

#include <cstdio>
#include <cstring>

#include "platform/win/DisplayModel.h"
#include "platform/win/LastError.h"

namespace {

using platform::DisplayMonitor;

// Frame parts of the platform's default theme at 96 DPI.
constexpr int kScrollBarWidth = 17;
constexpr int kCaptionHeight = 22;
constexpr int kBorder = 1;
constexpr int kDialogFrame = 3;
constexpr int kMenuHeight = 20;

// The smallest rectangle around all monitors. It starts from the first one, so the list must not
// be empty. Monitors spanning 0 to 1920 and -1280 to 0 across give left -1280 and right 1920, a
// virtual width of 3200.
RECT VirtualScreen(const std::vector<DisplayMonitor>& monitors) {
  RECT bounds = monitors.front().rect;
  for (const DisplayMonitor& monitor : monitors) {
    if (monitor.rect.left < bounds.left) bounds.left = monitor.rect.left;
    if (monitor.rect.top < bounds.top) bounds.top = monitor.rect.top;
    if (monitor.rect.right > bounds.right) bounds.right = monitor.rect.right;
    if (monitor.rect.bottom > bounds.bottom) bounds.bottom = monitor.rect.bottom;
  }
  return bounds;
}

int ScreenMetric(int index, const std::vector<DisplayMonitor>& monitors) {
  const RECT& primary = monitors.front().rect;
  const RECT virtualScreen = VirtualScreen(monitors);
  switch (index) {
    case SM_CXSCREEN: return primary.right - primary.left;
    case SM_CYSCREEN: return primary.bottom - primary.top;
    case SM_XVIRTUALSCREEN: return virtualScreen.left;
    case SM_YVIRTUALSCREEN: return virtualScreen.top;
    case SM_CXVIRTUALSCREEN: return virtualScreen.right - virtualScreen.left;
    case SM_CYVIRTUALSCREEN: return virtualScreen.bottom - virtualScreen.top;
    case SM_CMONITORS: return static_cast<int>(monitors.size());
    // A metric not handled here reads as 0, with no error set.
    default: return 0;
  }
}

void CopyText(char* out, std::size_t size, const char* text) { std::snprintf(out, size, "%s", text); }

bool FillAdapter(DWORD index, std::size_t count, DISPLAY_DEVICEA* info) {
  if (index >= count) return false;
  platform::DisplayDeviceName(static_cast<int>(index), info->DeviceName);
  CopyText(info->DeviceString, sizeof info->DeviceString, "Tavolex Display Adapter");
  info->StateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | (index == 0 ? DISPLAY_DEVICE_PRIMARY_DEVICE : 0);
  info->DeviceID[0] = '\0';
  info->DeviceKey[0] = '\0';
  return true;
}

// An adapter has one monitor, so any index but 0 ends the caller's enumeration.
bool FillMonitor(LPCSTR adapter, DWORD index, std::size_t count, DISPLAY_DEVICEA* info) {
  const int adapterIndex = platform::DisplayIndexOfDevice(adapter);
  if (adapterIndex < 0 || static_cast<std::size_t>(adapterIndex) >= count || index != 0) return false;
  std::snprintf(info->DeviceName, sizeof info->DeviceName, "%s\\Monitor0", adapter);
  CopyText(info->DeviceString, sizeof info->DeviceString, "Generic Monitor");
  info->StateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | (adapterIndex == 0 ? DISPLAY_DEVICE_PRIMARY_DEVICE : 0);
  info->DeviceID[0] = '\0';
  info->DeviceKey[0] = '\0';
  return true;
}

// Shifted by one so that the first monitor's handle is not null, which stands for no monitor.
HMONITOR MonitorHandle(std::size_t index) { return reinterpret_cast<HMONITOR>(index + 1); }

// Zero when the point is inside. The right and bottom edges lie outside the rectangle, hence the +
// 1: with left at 0 and right at 1920, x 1919 is inside and x 1920 is 1 away.
long long DistanceSquared(const RECT& rect, POINT point) {
  const long long dx = point.x < rect.left ? rect.left - point.x : (point.x >= rect.right ? point.x - rect.right + 1 : 0);
  const long long dy = point.y < rect.top ? rect.top - point.y : (point.y >= rect.bottom ? point.y - rect.bottom + 1 : 0);
  return dx * dx + dy * dy;
}

}  // namespace

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return platform::ScaledToDesktop(kScrollBarWidth);
    case SM_CYCAPTION: return platform::ScaledToDesktop(kCaptionHeight);
    case SM_CXBORDER:
    case SM_CYBORDER: return platform::ScaledToDesktop(kBorder);
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return platform::ScaledToDesktop(kDialogFrame);
    case SM_CYMENU: return platform::ScaledToDesktop(kMenuHeight);
    // Not scaled here, unlike the frame parts: these come from the monitor rectangles as they
    // stand.
    default: return ScreenMetric(index, platform::DisplayMonitors());
  }
}

BOOL EnumDisplayDevicesA(LPCSTR device, DWORD index, DISPLAY_DEVICEA* info, DWORD) {
  // The caller must set cb beforehand. This check sets the last error itself; an index past the
  // last device just returns FALSE.
  if (!info || info->cb < sizeof(DISPLAY_DEVICEA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::size_t count = platform::DisplayMonitors().size();
  return (device ? FillMonitor(device, index, count, info) : FillAdapter(index, count, info)) ? TRUE : FALSE;
}

BOOL EnumDisplaySettingsA(LPCSTR deviceName, DWORD modeNumber, DEVMODEA* mode) {
  // One mode is reported per monitor, so 0 is the current one and 1 already ends an enumeration.
  const bool current = modeNumber == ENUM_CURRENT_SETTINGS || modeNumber == ENUM_REGISTRY_SETTINGS || modeNumber == 0;
  const std::vector<DisplayMonitor> monitors = platform::DisplayMonitors();
  const int index = deviceName ? platform::DisplayIndexOfDevice(deviceName) : 0;
  if (!mode || !current || index < 0 || static_cast<std::size_t>(index) >= monitors.size()) return FALSE;
  const RECT& rect = monitors[static_cast<std::size_t>(index)].rect;
  // This clears the caller's dmSize too, so it is written again below.
  std::memset(mode, 0, sizeof *mode);
  platform::DisplayDeviceName(index, mode->dmDeviceName);
  mode->dmSize = sizeof(DEVMODEA);
  mode->dmFields = DM_POSITION | DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
  mode->dmPosition = {rect.left, rect.top};
  mode->dmBitsPerPel = 32;
  mode->dmPelsWidth = static_cast<DWORD>(rect.right - rect.left);
  mode->dmPelsHeight = static_cast<DWORD>(rect.bottom - rect.top);
  mode->dmDisplayFrequency = 60;
  return TRUE;
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
  const std::vector<DisplayMonitor> monitors = platform::DisplayMonitors();
  std::size_t nearest = 0;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const long long distance = DistanceSquared(monitors[i].rect, point);
    if (distance == 0) return MonitorHandle(i);
    // Strictly less, so of two equally near monitors the earlier one wins.
    if (distance < DistanceSquared(monitors[nearest].rect, point)) nearest = i;
  }
  if (flags == MONITOR_DEFAULTTOPRIMARY) return MonitorHandle(0);
  if (flags == MONITOR_DEFAULTTONEAREST) return MonitorHandle(nearest);
  // Reached with other flags, for a point on no monitor.
  return nullptr;
}

BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info) {
  const std::vector<DisplayMonitor> monitors = platform::DisplayMonitors();
  const std::uintptr_t number = reinterpret_cast<std::uintptr_t>(monitor);
  // The size tells which structure the caller passed, so it must be set before the call; the
  // device name is written only for the larger one.
  const bool sizeKnown = info && (info->cbSize == sizeof(MONITORINFO) || info->cbSize == sizeof(MONITORINFOEXA));
  if (!sizeKnown || number == 0 || number > monitors.size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::size_t index = number - 1;
  info->rcMonitor = monitors[index].rect;
  const RECT& work = monitors[index].work;
  // An empty work area falls back to the whole monitor.
  info->rcWork = (work.right > work.left && work.bottom > work.top) ? work : monitors[index].rect;
  info->dwFlags = index == 0 ? MONITORINFOF_PRIMARY : 0;
  if (info->cbSize == sizeof(MONITORINFOEXA))
    platform::DisplayDeviceName(static_cast<int>(index), static_cast<MONITORINFOEXA*>(info)->szDevice);
  return TRUE;
}
