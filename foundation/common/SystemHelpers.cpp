/*
 * Wraps small jobs of the Windows API and keeps no state between calls. The two monitor functions
 * belong together: FindMonitorIndex has EnumMonitorRects collect the rectangles afresh on each
 * call and searches them in that order, so its result counts only displays that have current
 * settings.
 */
#include "foundation/common/SystemHelpers.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win/CodePage.h"
#include "platform/win/Com.h"
#include "platform/win/Display.h"
#include "platform/win/DisplayModel.h"
#include "platform/win/Guid.h"
#include "platform/win/Ime.h"
#include "platform/win/String.h"
#include "platform/win/SystemInfo.h"

void FormatGuid(LPSTR out) {
  if (!out) return;
  const HRESULT initialised = CoInitialize(nullptr);
  GUID guid = {};
  if (CoCreateGuid(&guid) == S_OK) {
    // The fixed widths keep leading zeros (Data1 of 0x1A2B prints as 00001A2B), so 32 digits, 4
    // dashes and the NUL fill exactly 37 bytes.
    std::snprintf(out, 37, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", guid.Data1, guid.Data2, guid.Data3,
                  guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                  guid.Data4[6], guid.Data4[7]);
  }
  if (initialised == S_OK) CoUninitialize();
}

BOOL IsVistaOrLater() {
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionExA(&version)) return FALSE;
  // Windows XP reports 5.1 and fails the test; Vista reports 6.0 and passes.
  return version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion > 5 ? TRUE : FALSE;
}

void SetImeOpen(HWND window, BOOL open) {
  HIMC context = ImmGetContext(window);
  if (!context) return;
  const BOOL isOpen = ImmGetOpenStatus(context);
  if (open && !isOpen) ImmSetOpenStatus(context, TRUE);
  if (!open && isOpen) ImmSetOpenStatus(context, FALSE);
  ImmReleaseContext(window, context);
}

void EnumMonitorRects(std::vector<RECT>& settings, std::vector<RECT>& device) {
  DISPLAY_DEVICEA display = {};
  display.cb = sizeof display;
  for (DWORD index = 0; EnumDisplayDevicesA(nullptr, index, &display, 0); ++index) {
    DEVMODEA mode = {};
    mode.dmSize = sizeof mode;
    // A display that is not part of the desktop has no current settings; it goes into neither list
    // and takes up no index.
    if (!EnumDisplaySettingsA(display.DeviceName, ENUM_CURRENT_SETTINGS, &mode)) continue;
    const LONG left = mode.dmPosition.x;
    const LONG top = mode.dmPosition.y;
    settings.push_back(RECT{left, top, left + static_cast<LONG>(mode.dmPelsWidth),
                            top + static_cast<LONG>(mode.dmPelsHeight)});
    platform::DisplayCaps caps = {};
    if (platform::GetDisplayCaps(display.DeviceName, &caps))
      device.push_back(RECT{0, 0, caps.width, caps.height});
  }
}

int FindMonitorIndex(int x, int y) {
  std::vector<RECT> settings;
  std::vector<RECT> device;
  EnumMonitorRects(settings, device);
  for (std::size_t i = 0; i < settings.size(); ++i) {
    RECT area = settings[i];
    // A display without its own resolution is tested by its desktop rectangle alone.
    if (i < device.size()) {
      const LONG settingsWidth = area.right - area.left;
      const LONG settingsHeight = area.bottom - area.top;
      const LONG deviceWidth = device[i].right - device[i].left;
      const LONG deviceHeight = device[i].bottom - device[i].top;
      if (settingsWidth > 0 && settingsHeight > 0 && (settingsWidth != deviceWidth || settingsHeight != deviceHeight)) {
        // Converts the edges to the display's own pixels. With 1920 desktop pixels against 2560 of
        // its own, edges 1920 and 3840 become 2560 and 5120. Multiplying first keeps the integer
        // division from losing the ratio.
        area.left = area.left * deviceWidth / settingsWidth;
        area.right = area.right * deviceWidth / settingsWidth;
        area.top = area.top * deviceHeight / settingsHeight;
        area.bottom = area.bottom * deviceHeight / settingsHeight;
      }
    }
    // The right and bottom edges are outside, so a point where two rectangles adjoin belongs to
    // one only.
    if (x >= area.left && x < area.right && y >= area.top && y < area.bottom) return static_cast<int>(i);
  }
  return -1;
}

void WideToAnsiString(LPCWSTR text, CString& out) {
  if (!text) return;
  const std::size_t length = platform::WideLength(text);
  // The conversion is given an explicit length and so writes no terminator; the extra zero byte
  // ends the text.
  std::string buffer(length * 2 + 1, '\0');
  if (length > 0)
    WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), buffer.data(), static_cast<int>(buffer.size()),
                        nullptr, nullptr);
  out = buffer.c_str();
}
