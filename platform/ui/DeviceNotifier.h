// The windows registered for device notifications, and the delivery of one event to them
// as WM_DEVICECHANGE broadcasts.
#pragma once

#include <map>
#include <mutex>
#include <vector>

#include "platform/ui/DeviceNotification.h"

namespace platform::ui {

class CDeviceNotifier {
 public:
  static CDeviceNotifier& Instance();

  HDEVNOTIFY Register(HWND window, const GUID& interfaceClass, bool allClasses);
  bool Unregister(HDEVNOTIFY handle);
  // Sends the event's broadcasts; each window gets them on its own thread.
  void Deliver(const DeviceEvent& event);

 private:
  struct Registration {
    HWND window = nullptr;
    GUID interfaceClass{};
    bool allClasses = false;
  };

  CDeviceNotifier() = default;
  std::vector<HWND> WindowsForClass(const GUID& interfaceClass);

  std::mutex m_mutex;
  std::map<std::uintptr_t, Registration> m_registrations;
  std::uintptr_t m_next = 1;
};

}  // namespace platform::ui
