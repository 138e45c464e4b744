/*
 * Keeps the process's monitor list behind one mutex and answers from it for layout, DPI, device
 * names and capabilities. A new layout is validated in full before it replaces the old one, so
 * readers see either the previous list or the new one. Queries lock briefly and return values or
 * copies, never references into the list. The first entry serves as the primary monitor, and the
 * list never becomes empty.
 */
#include "platform/win/DisplayModel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

std::vector<DisplayMonitor> DefaultMonitors() { return {DisplayMonitor{{0, 0, 1920, 1080}, 96, 96}}; }

struct Model {
  std::mutex mutex;
  std::vector<DisplayMonitor> monitors = DefaultMonitors();
};

Model& TheModel() {
  // Never deleted, so the model and its mutex stay valid while other statics are destroyed at
  // exit.
  static Model* model = new Model;  // the presenter may still read it while statics go
  return *model;
}

// Rejects empty or inverted rectangles and a zero DPI. The work rectangle is not checked.
bool IsUsable(const DisplayMonitor& monitor) {
  return monitor.rect.right > monitor.rect.left && monitor.rect.bottom > monitor.rect.top && monitor.dpiX > 0 &&
         monitor.dpiY > 0;
}

constexpr char kDevicePrefix[] = "\\\\.\\DISPLAY";

}  // namespace

bool SetDisplay(const std::vector<DisplayMonitor>& monitors) {
  // Other code calls front() on the list without testing for empty, so an empty layout must be
  // refused here.
  if (monitors.empty() || monitors.front().rect.left != 0 || monitors.front().rect.top != 0) return false;
  for (const DisplayMonitor& monitor : monitors)
    if (!IsUsable(monitor)) return false;
  Model& model = TheModel();
  // Locked only after every monitor has passed, so a refused layout leaves the stored one
  // untouched.
  std::lock_guard<std::mutex> lock(model.mutex);
  model.monitors = monitors;
  return true;
}

void ResetDisplay() { SetDisplay(DefaultMonitors()); }

std::vector<DisplayMonitor> DisplayMonitors() {
  Model& model = TheModel();
  std::lock_guard<std::mutex> lock(model.mutex);
  return model.monitors;
}

UINT InterfaceDpi() {
  Model& model = TheModel();
  std::lock_guard<std::mutex> lock(model.mutex);
  // Reads the vertical DPI and raises anything lower to 96, so 72 gives 96 and 144 stays 144.
  return std::max<UINT>(model.monitors.front().dpiY, 96);
}

int ScaledToDesktop(int pixelsAt96) {
  // Widened to 64 bits before multiplying, so a large size cannot overflow. Adding half of 96 with
  // the matching sign rounds halves away from zero: 15 at 144 DPI is 2160, plus 48 is 2208, giving
  // 23; -15 gives -23.
  const long long scaled = static_cast<long long>(pixelsAt96) * InterfaceDpi();
  return static_cast<int>((scaled + (scaled >= 0 ? 48 : -48)) / 96);
}

void DisplayDeviceName(int index, char (&name)[32]) {
  std::snprintf(name, sizeof name, "%s%d", kDevicePrefix, index + 1);
}

int DisplayIndexOfDevice(LPCSTR deviceName) {
  if (!deviceName) return -1;
  const std::size_t prefixLength = std::strlen(kDevicePrefix);
  if (std::strncmp(deviceName, kDevicePrefix, prefixLength) != 0) return -1;
  const char* digits = deviceName + prefixLength;
  int number = 0;
  for (const char* digit = digits; *digit; ++digit) {
    // The bound is tested before the next digit is added, so number stays below 10010 and cannot
    // overflow on a long digit string.
    if (*digit < '0' || *digit > '9' || number > 1000) return -1;
    number = number * 10 + (*digit - '0');
  }
  // A bare prefix and number 0 are both unknown, since device numbers start at 1: "\\.\DISPLAY2"
  // gives index 1.
  if (digits[0] == '\0' || number < 1) return -1;
  return number - 1;
}

bool GetDisplayCaps(LPCSTR deviceName, DisplayCaps* caps) {
  if (!caps) return false;
  const bool primary = !deviceName || std::strcmp(deviceName, "DISPLAY") == 0;
  const int index = primary ? 0 : DisplayIndexOfDevice(deviceName);
  // Works on a copy, so the bounds check and the read see the same layout even if SetDisplay runs
  // meanwhile.
  const std::vector<DisplayMonitor> monitors = DisplayMonitors();
  if (index < 0 || static_cast<std::size_t>(index) >= monitors.size()) return false;
  const DisplayMonitor& monitor = monitors[static_cast<std::size_t>(index)];
  *caps = {monitor.dpiX, monitor.dpiY, monitor.rect.right - monitor.rect.left, monitor.rect.bottom - monitor.rect.top};
  return true;
}

}  // namespace platform
