// Finds device arrivals and removals by comparing the device nodes under a folder ("/dev")
// from one look to the next: serial ports, HID nodes and USB devices.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/ui/DeviceNotification.h"

namespace platform::ui {

class CDeviceNodeScanner {
 public:
  explicit CDeviceNodeScanner(std::string root) : m_root(std::move(root)) {}

  // The changes since the previous look; the first look only takes stock.
  std::vector<DeviceEvent> Scan();

 private:
  std::set<std::string> CurrentNodes() const;

  std::string m_root;
  std::set<std::string> m_known;
  bool m_looked = false;
};

}  // namespace platform::ui
