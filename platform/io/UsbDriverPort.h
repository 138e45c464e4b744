// The maker's own USB driver interface of first-generation panels: fragments of up to 64
// bytes written and read by device control requests. No such driver exists on Linux, so the
// system's backend finds no device; a test or a tool installs a backend of its own.
#pragma once

#include <memory>
#include <string>

#include "platform/win/WinTypes.h"

namespace platform::io {

class CUsbDriverPort {
 public:
  virtual ~CUsbDriverPort() = default;
  // Writes one fragment within the time-out; false when it did not go out.
  virtual bool WriteFragment(const BYTE* data, std::size_t length, DWORD timeoutMs) = 0;
  // Waits for one fragment (up to 64 bytes) until one comes or Wake is called: the count,
  // 0 when woken without a fragment, -1 when the device is gone.
  virtual int ReadFragment(BYTE* buffer, std::size_t size) = 0;
  // Ends a waiting ReadFragment; callable from any thread.
  virtual void Wake() = 0;
};

class CUsbDriverBackend {
 public:
  virtual ~CUsbDriverBackend() = default;
  // The path of the first present interface of the driver's class; false when none.
  virtual bool FindDevicePath(std::string& path) = 0;
  virtual std::unique_ptr<CUsbDriverPort> Open(const std::string& path) = 0;
};

// The installed backend, else the system's (which finds nothing).
CUsbDriverBackend& UsbDriverBackend();
// The caller keeps the backend alive while it is installed; null returns to the system's.
void InstallUsbDriverBackend(CUsbDriverBackend* backend);

}  // namespace platform::io
