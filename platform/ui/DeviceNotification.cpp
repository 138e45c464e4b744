/*
 * Checks requests for device notifications and hands them to the shared notifier, which delivers
 * the events to the registered windows. A registration also makes sure that the watcher is
 * running. Node paths are sorted into device kinds by their names alone, without opening the
 * device. An injected event goes straight to the notifier and does not need the watcher.
 */
#include "platform/ui/DeviceNotification.h"

#include <cctype>
#include <string_view>

#include "platform/ui/DeviceNotifier.h"
#include "platform/ui/DeviceWatcher.h"
#include "platform/ui/Window.h"
#include "platform/win/LastError.h"

using platform::ui::CDeviceNotifier;

namespace {

// At least one digit must follow the prefix, and nothing else: "ttyS0" matches, "ttyS" and
// "ttySAC0" do not.
bool StartsWithNumbered(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return false;
  for (char c : name.substr(prefix.size()))
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

HDEVNOTIFY RegisterDeviceNotificationA(HANDLE recipient, LPVOID filter, DWORD flags) {
  const auto* header = static_cast<const DEV_BROADCAST_DEVICEINTERFACE_A*>(filter);
  if ((flags & DEVICE_NOTIFY_SERVICE_HANDLE) || !header || header->dbcc_devicetype != DBT_DEVTYP_DEVICEINTERFACE ||
      header->dbcc_size < sizeof(DEV_BROADCAST_DEVICEINTERFACE_A)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HWND window = static_cast<HWND>(recipient);
  if (!IsWindow(window)) return nullptr;
  const bool allClasses = (flags & DEVICE_NOTIFY_ALL_INTERFACE_CLASSES) != 0;
  HDEVNOTIFY handle = CDeviceNotifier::Instance().Register(window, header->dbcc_classguid, allClasses);
  // Started after the registration, so that the window is already listed when the first change is
  // found.
  platform::ui::CDeviceWatcher::Instance().EnsureStarted();
  return handle;
}

BOOL UnregisterDeviceNotification(HDEVNOTIFY handle) {
  if (CDeviceNotifier::Instance().Unregister(handle)) return TRUE;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

namespace platform::ui {

bool DeviceKindOfNode(const std::string& node, DeviceKind& kind) {
  // The folder decides for USB nodes, since their last part is only a number such as "004".
  if (node.find("/bus/usb/") != std::string::npos) {
    kind = DeviceKind::kUsbDevice;
    return true;
  }
  // Without a slash, rfind gives npos, and adding 1 wraps to 0, so the whole text is the name.
  const std::string_view name = std::string_view(node).substr(node.rfind('/') + 1);
  if (StartsWithNumbered(name, "hidraw")) {
    kind = DeviceKind::kHid;
    return true;
  }
  for (std::string_view prefix : {"ttyUSB", "ttyACM", "ttyS", "ttyAMA"}) {
    if (!StartsWithNumbered(name, prefix)) continue;
    kind = DeviceKind::kSerialPort;
    return true;
  }
  return false;
}

void InjectDeviceChange(const DeviceEvent& event) { CDeviceNotifier::Instance().Deliver(event); }

void UseInjectedDevicesOnly() { CDeviceWatcher::Instance().Disable(); }

}  // namespace platform::ui
