/*
 * Runs one detached thread that feeds device events to CDeviceNotifier. It tries the udev monitor
 * first and falls back to polling /dev when udev's control socket is absent or the monitor can't
 * be set up; either loop then runs until the process ends. The mutex guards just the start and
 * disable flags, so Disable has an effect only before the first EnsureStarted and does not stop a
 * running thread.
 */
#include "platform/ui/DeviceWatcher.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/ui/DeviceNodeScanner.h"
#include "platform/ui/DeviceNotifier.h"

#ifdef TAVOLEX_HAVE_LIBUDEV
#include <libudev.h>
#endif

namespace platform::ui {

namespace {

constexpr auto kPollingPeriod = std::chrono::seconds(1);
// udevd's control socket: without it no udev events are ever sent (containers, minimal
// systems), so the nodes are watched instead.
constexpr char kUdevControl[] = "/run/udev/control";

}  // namespace

CDeviceWatcher& CDeviceWatcher::Instance() {
  static auto* watcher = new CDeviceWatcher;
  return *watcher;
}

void CDeviceWatcher::EnsureStarted() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_started || m_disabled) return;
  // Set under the lock, so two simultaneous registrations start one thread.
  m_started = true;
  std::thread(Run).detach();
}

void CDeviceWatcher::Disable() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_disabled = true;
}

void CDeviceWatcher::Run() {
  // The monitor returns only when its setup failed, so reaching the next line means that no udev
  // loop is running.
  if (access(kUdevControl, F_OK) == 0 && RunUdevMonitor()) return;
  RunNodePolling();
}

void CDeviceWatcher::RunNodePolling() {
  CDeviceNodeScanner scanner("/dev");
  // The result of this first scan is dropped, so it serves as the baseline and announces nothing.
  scanner.Scan();
  for (;;) {
    std::this_thread::sleep_for(kPollingPeriod);
    for (const DeviceEvent& event : scanner.Scan()) CDeviceNotifier::Instance().Deliver(event);
  }
}

#ifdef TAVOLEX_HAVE_LIBUDEV

namespace {

void DeliverUdevDevice(udev_device* device) {
  const char* action = udev_device_get_action(device);
  const char* node = udev_device_get_devnode(device);
  if (!action || !node) return;
  const bool added = std::strcmp(action, "add") == 0;
  // Other udev actions, such as "change", are neither arrivals nor removals.
  if (!added && std::strcmp(action, "remove") != 0) return;
  DeviceEvent event;
  event.arrived = added;
  event.node = node;
  if (DeviceKindOfNode(event.node, event.kind)) CDeviceNotifier::Instance().Deliver(event);
}

}  // namespace

bool CDeviceWatcher::RunUdevMonitor() {
  udev* context = udev_new();
  udev_monitor* monitor = context ? udev_monitor_new_from_netlink(context, "udev") : nullptr;
  if (!monitor) {
    if (context) udev_unref(context);
    return false;
  }
  // Filters have to be in place before receiving is enabled. The "usb_device" type leaves out the
  // separate interfaces of a USB device.
  udev_monitor_filter_add_match_subsystem_devtype(monitor, "tty", nullptr);
  udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr);
  udev_monitor_filter_add_match_subsystem_devtype(monitor, "usb", "usb_device");
  if (udev_monitor_enable_receiving(monitor) < 0) {
    udev_monitor_unref(monitor);
    udev_unref(context);
    return false;
  }
  pollfd watched{udev_monitor_get_fd(monitor), POLLIN, 0};
  for (;;) {
    // Waits without a timeout; a wait interrupted by a signal is simply started again.
    if (poll(&watched, 1, -1) <= 0) continue;
    if (udev_device* device = udev_monitor_receive_device(monitor)) {
      DeliverUdevDevice(device);
      udev_device_unref(device);
    }
  }
}

#else

bool CDeviceWatcher::RunUdevMonitor() { return false; }

#endif

}  // namespace platform::ui
