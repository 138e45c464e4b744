// Device arrival and removal as WM_DEVICECHANGE, for windows that register for a device
// interface class (serial ports, HID, USB devices).
//
// The broadcast records have the desktop platform's layout: the class GUID at byte 12 of a
// DEV_BROADCAST_DEVICEINTERFACE, the name after it. The name is the device node
// ("/dev/ttyUSB0", "/dev/hidraw1", "/dev/bus/usb/001/004"). A serial port also goes out as
// a DEV_BROADCAST_PORT to every top-level window. Each window gets the message on its own
// thread. Events come from the udev monitor, else from watching /dev, and in tests from
// platform::ui::InjectDeviceChange.
#pragma once

#include <string>

#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowTypes.h"

using HDEVNOTIFY = void*;

constexpr WPARAM DBT_DEVICEARRIVAL = 0x8000;
constexpr WPARAM DBT_DEVICEREMOVECOMPLETE = 0x8004;
constexpr DWORD DBT_DEVTYP_PORT = 0x00000003;
constexpr DWORD DBT_DEVTYP_DEVICEINTERFACE = 0x00000005;
constexpr DWORD DEVICE_NOTIFY_WINDOW_HANDLE = 0x00000000;
constexpr DWORD DEVICE_NOTIFY_SERVICE_HANDLE = 0x00000001;
constexpr DWORD DEVICE_NOTIFY_ALL_INTERFACE_CLASSES = 0x00000004;

struct DEV_BROADCAST_HDR {
  DWORD dbch_size;
  DWORD dbch_devicetype;
  DWORD dbch_reserved;
};
using PDEV_BROADCAST_HDR = DEV_BROADCAST_HDR*;

struct DEV_BROADCAST_DEVICEINTERFACE_A {
  DWORD dbcc_size;
  DWORD dbcc_devicetype;
  DWORD dbcc_reserved;
  GUID dbcc_classguid;
  char dbcc_name[1];
};
using DEV_BROADCAST_DEVICEINTERFACE = DEV_BROADCAST_DEVICEINTERFACE_A;
using PDEV_BROADCAST_DEVICEINTERFACE = DEV_BROADCAST_DEVICEINTERFACE_A*;

struct DEV_BROADCAST_PORT_A {
  DWORD dbcp_size;
  DWORD dbcp_devicetype;
  DWORD dbcp_reserved;
  char dbcp_name[1];
};
using DEV_BROADCAST_PORT = DEV_BROADCAST_PORT_A;
using PDEV_BROADCAST_PORT = DEV_BROADCAST_PORT_A*;

// {A5DCBF10-6530-11D2-901F-00C04FB951ED}
inline constexpr GUID GUID_DEVINTERFACE_USB_DEVICE = {
    0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};
// {86E0D1E0-8089-11D0-9CE4-08003E301F73}
inline constexpr GUID GUID_DEVINTERFACE_COMPORT = {
    0x86E0D1E0, 0x8089, 0x11D0, {0x9C, 0xE4, 0x08, 0x00, 0x3E, 0x30, 0x1F, 0x73}};
// {4D1E55B2-F16F-11CF-88CB-001111000030}
inline constexpr GUID GUID_DEVINTERFACE_HID = {
    0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};

// `filter` is a DEV_BROADCAST_DEVICEINTERFACE naming the class (any class with
// DEVICE_NOTIFY_ALL_INTERFACE_CLASSES); the recipient is a window.
HDEVNOTIFY RegisterDeviceNotificationA(HANDLE recipient, LPVOID filter, DWORD flags);
inline HDEVNOTIFY RegisterDeviceNotification(HANDLE recipient, LPVOID filter, DWORD flags) {
  return RegisterDeviceNotificationA(recipient, filter, flags);
}
BOOL UnregisterDeviceNotification(HDEVNOTIFY handle);

namespace platform::ui {

enum class DeviceKind { kSerialPort, kHid, kUsbDevice };

struct DeviceEvent {
  DeviceKind kind = DeviceKind::kUsbDevice;
  bool arrived = true;
  std::string node;  // the device node's path
};

// The kind of device behind a node path; false for nodes nobody registers for.
bool DeviceKindOfNode(const std::string& node, DeviceKind& kind);
// Delivers an event as the watcher does, on the calling thread's turn.
void InjectDeviceChange(const DeviceEvent& event);
// Tests call this before registering: no watcher is started, only injected events arrive.
void UseInjectedDevicesOnly();

}  // namespace platform::ui
