/*
 * Chooses the HID backend afresh on each call and builds desktop-form device paths. The installed
 * pointer is atomic, so it may be changed while other threads ask for a backend, but a reference
 * handed out earlier still refers to the previous one.
 */
#include "platform/io/HidDevice.h"

#include <atomic>
#include <cstdio>

#include "platform/io/HidApiBackend.h"
#include "platform/io/HidSocket.h"

namespace platform::io {

namespace {
std::atomic<CHidBackend*> g_installed{nullptr};
}

CHidBackend& HidBackend() {
  CHidBackend* installed = g_installed.load();
  if (installed != nullptr) return *installed;
  // A panel served by another process stands in for the system's devices while asked for.
  static CHidSocketBackend socketPanel;
  if (!CHidSocketBackend::SocketPath().empty()) return socketPanel;
  static CHidApiBackend system;
  return system;
}

void InstallHidBackend(CHidBackend* backend) { g_installed.store(backend); }

std::string HidDevicePath(WORD vendorId, WORD productId, const std::string& instance) {
  char head[48];
  // Four hex digits per 16-bit id make this 26 characters plus the terminator, which fits in head.
  std::snprintf(head, sizeof head, "\\\\?\\hid#vid_%04x&pid_%04x#", vendorId, productId);
  return head + instance + "#{4d1e55b2-f16f-11cf-88cb-001111000030}";
}

}  // namespace platform::io
