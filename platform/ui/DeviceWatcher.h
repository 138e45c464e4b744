// The thread that watches for devices coming and going: the udev monitor where udev runs,
// else a look at /dev every second. Started by the first registration; it lives as long as
// the process.
#pragma once

#include <mutex>

namespace platform::ui {

class CDeviceWatcher {
 public:
  static CDeviceWatcher& Instance();

  void EnsureStarted();
  // Keeps the watcher from starting (tests inject their events).
  void Disable();

 private:
  CDeviceWatcher() = default;
  static void Run();
  static bool RunUdevMonitor();
  static void RunNodePolling();

  std::mutex m_mutex;
  bool m_started = false;
  bool m_disabled = false;
};

}  // namespace platform::ui
