/*
 * Keeps the table of windows registered per device class and turns one device event into
 * WM_DEVICECHANGE messages. Deliver builds an interface record, picks the matching windows under
 * the mutex and sends with the lock released, so a window's handler can register or unregister
 * while it runs. A serial port then goes out again as a port record to the enumerated top-level
 * windows. The records live just as long as Deliver runs, so a receiver has to copy what it wants
 * to keep.
 */
#include "platform/ui/DeviceNotifier.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "platform/ui/PeerWindows.h"
#include "platform/win/CodePage.h"

namespace platform::ui {

namespace {

const GUID& ClassOf(DeviceKind kind) {
  switch (kind) {
    case DeviceKind::kSerialPort: return GUID_DEVINTERFACE_COMPORT;
    case DeviceKind::kHid: return GUID_DEVINTERFACE_HID;
    case DeviceKind::kUsbDevice: break;
  }
  return GUID_DEVINTERFACE_USB_DEVICE;
}

// A record of `headerSize` bytes of header followed by the name and its terminator, in
// storage aligned for the header's fields.
std::vector<DWORD> BroadcastStorage(std::size_t headerSize, const std::string& name, std::size_t& size) {
  // For "/dev/ttyUSB0" behind the 28-byte interface header this is 28 + 12 + 1 = 41 bytes, stored
  // in 11 DWORDs. A very short name is raised to the full struct size, so writing through the
  // struct stays within the storage.
  size = std::max(headerSize + name.size() + 1, sizeof(DEV_BROADCAST_DEVICEINTERFACE_A));
  // The zero fill also supplies the name's terminator and the reserved field, which nothing writes
  // later.
  std::vector<DWORD> storage((size + sizeof(DWORD) - 1) / sizeof(DWORD), 0);
  std::memcpy(reinterpret_cast<char*>(storage.data()) + headerSize, name.data(), name.size());
  return storage;
}

std::vector<DWORD> InterfaceBroadcast(const GUID& interfaceClass, const std::string& name) {
  std::size_t size = 0;
  std::vector<DWORD> storage = BroadcastStorage(offsetof(DEV_BROADCAST_DEVICEINTERFACE_A, dbcc_name), name, size);
  auto* record = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_A*>(storage.data());
  record->dbcc_size = static_cast<DWORD>(size);
  record->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  record->dbcc_classguid = interfaceClass;
  return storage;
}

std::vector<DWORD> PortBroadcast(const std::string& name) {
  std::size_t size = 0;
  std::vector<DWORD> storage = BroadcastStorage(offsetof(DEV_BROADCAST_PORT_A, dbcp_name), name, size);
  auto* record = reinterpret_cast<DEV_BROADCAST_PORT_A*>(storage.data());
  // The shared helper's size can be the larger interface struct's, so the port record counts its
  // own: 12 + 12 + 1 = 25 for "/dev/ttyUSB0", where the helper gives 32.
  record->dbcp_size = static_cast<DWORD>(offsetof(DEV_BROADCAST_PORT_A, dbcp_name) + name.size() + 1);
  record->dbcp_devicetype = DBT_DEVTYP_PORT;
  return storage;
}

BOOL CollectTopLevel(HWND hwnd, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
  return TRUE;
}

void SendBroadcast(const std::vector<HWND>& windows, WPARAM eventType, std::vector<DWORD>& record) {
  // The list was collected earlier, and a handler run by a previous send may have destroyed a
  // window in it.
  for (HWND hwnd : windows)
    if (IsWindow(hwnd)) SendMessageA(hwnd, WM_DEVICECHANGE, eventType, reinterpret_cast<LPARAM>(record.data()));
}

}  // namespace

CDeviceNotifier& CDeviceNotifier::Instance() {
  // Never deleted, so the detached watcher thread can still deliver while the process shuts down.
  static auto* notifier = new CDeviceNotifier;
  return *notifier;
}

HDEVNOTIFY CDeviceNotifier::Register(HWND window, const GUID& interfaceClass, bool allClasses) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Ids start at 1, so the first handles differ from the null that signals failure. A handle is a
  // map key, not a pointer, and an unknown one simply erases nothing.
  const std::uintptr_t id = m_next++;
  m_registrations[id] = {window, interfaceClass, allClasses};
  return reinterpret_cast<HDEVNOTIFY>(id);
}

bool CDeviceNotifier::Unregister(HDEVNOTIFY handle) {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_registrations.erase(reinterpret_cast<std::uintptr_t>(handle)) == 1;
}

std::vector<HWND> CDeviceNotifier::WindowsForClass(const GUID& interfaceClass) {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<HWND> windows;
  for (const auto& [id, registration] : m_registrations) {
    if (!registration.allClasses && !(registration.interfaceClass == interfaceClass)) continue;
    // A window with several matching registrations gets the event once.
    if (std::find(windows.begin(), windows.end(), registration.window) == windows.end())
      windows.push_back(registration.window);
  }
  return windows;
}

void CDeviceNotifier::Deliver(const DeviceEvent& event) {
  const WPARAM eventType = event.arrived ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE;
  const std::string name = Utf8ToAnsi(event.node);
  const GUID& interfaceClass = ClassOf(event.kind);
  std::vector<DWORD> record = InterfaceBroadcast(interfaceClass, name);
  SendBroadcast(WindowsForClass(interfaceClass), eventType, record);
  // A top-level window that also registered for the serial class gets two messages, the interface
  // record first.
  if (event.kind != DeviceKind::kSerialPort) return;
  std::vector<HWND> topLevel;
  platform::ui::EnumLocalWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&topLevel));
  std::vector<DWORD> port = PortBroadcast(name);
  SendBroadcast(topLevel, eventType, port);
}

}  // namespace platform::ui
