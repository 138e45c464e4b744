#include "platform/io/UsbDriverPort.h"

#include <atomic>

namespace platform::io {

namespace {

// No kernel driver offers the interface here: nothing is ever found.
class CNoUsbDriverBackend : public CUsbDriverBackend {
 public:
  bool FindDevicePath(std::string&) override { return false; }
  std::unique_ptr<CUsbDriverPort> Open(const std::string&) override { return nullptr; }
};

std::atomic<CUsbDriverBackend*> g_installed{nullptr};

}  // namespace

CUsbDriverBackend& UsbDriverBackend() {
  CUsbDriverBackend* installed = g_installed.load();
  if (installed != nullptr) return *installed;
  static CNoUsbDriverBackend system;
  return system;
}

void InstallUsbDriverBackend(CUsbDriverBackend* backend) { g_installed.store(backend); }

}  // namespace platform::io
