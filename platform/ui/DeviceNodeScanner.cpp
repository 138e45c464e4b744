/*
 * Lists the device nodes below the root folder and compares them with the list of the previous
 * scan: removals are reported first, then arrivals. The new list then replaces the old one, so a
 * change is reported once.
 */
#include "platform/ui/DeviceNodeScanner.h"

#include <dirent.h>

#include <algorithm>

namespace platform::ui {

namespace {

void AddEntries(const std::string& folder, std::set<std::string>& nodes, bool keepAll) {
  DIR* directory = opendir(folder.c_str());
  // A folder that cannot be opened adds nothing, as on a system without bus/usb.
  if (!directory) return;
  while (const dirent* entry = readdir(directory)) {
    if (entry->d_name[0] == '.') continue;
    const std::string path = folder + "/" + entry->d_name;
    DeviceKind kind{};
    if (keepAll || DeviceKindOfNode(path, kind)) nodes.insert(path);
  }
  closedir(directory);
}

}  // namespace

std::set<std::string> CDeviceNodeScanner::CurrentNodes() const {
  std::set<std::string> nodes;
  AddEntries(m_root, nodes, false);
  std::set<std::string> buses;
  AddEntries(m_root + "/bus/usb", buses, true);
  // USB nodes lie one level deeper, as in bus/usb/001/004, so each bus folder is listed in turn
  // and all its entries are kept.
  for (const std::string& bus : buses) AddEntries(bus, nodes, true);
  return nodes;
}

std::vector<DeviceEvent> CDeviceNodeScanner::Scan() {
  std::set<std::string> now = CurrentNodes();
  std::vector<DeviceEvent> events;
  // Without this test the first scan would report every device already present as an arrival.
  if (m_looked) {
    for (const std::string& node : m_known)
      if (!now.count(node)) events.push_back({DeviceKind::kUsbDevice, false, node});
    for (const std::string& node : now)
      if (!m_known.count(node)) events.push_back({DeviceKind::kUsbDevice, true, node});
    for (DeviceEvent& event : events)
      if (!DeviceKindOfNode(event.node, event.kind)) event.kind = DeviceKind::kUsbDevice;
  }
  m_known = std::move(now);
  m_looked = true;
  return events;
}

}  // namespace platform::ui
