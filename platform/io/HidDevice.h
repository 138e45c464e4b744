// USB HID devices behind one backend: the system's (hidapi on hidraw) or one that a test or
// a tool installs. Reports have the desktop platform's form: byte 0 is the report id (0 for
// devices without numbered reports), the report's bytes follow.
//
// Device paths keep the desktop platform's form, so that the system's name rules hold:
// \\?\hid#vid_VVVV&pid_PPPP#<instance>#{4d1e55b2-f16f-11cf-88cb-001111000030}, where the
// instance is the device's sysfs name; the backend maps it to the hidraw node.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

namespace platform::io {

struct HidDeviceInfo {
  std::string path;
  WORD vendorId = 0;
  WORD productId = 0;
  std::u16string productString;
};

class CHidDevice {
 public:
  virtual ~CHidDevice() = default;
  // The whole report with its id byte: bytes written, or -1 (the Win32 error is the last
  // error).
  virtual int WriteReport(const BYTE* report, std::size_t length) = 0;
  // One input report with its id byte: its length, 0 when none came within the time-out,
  // or -1 (the Win32 error is the last error).
  virtual int ReadReport(BYTE* report, std::size_t size, DWORD timeoutMs) = 0;
  virtual WORD VendorId() const = 0;
  virtual WORD ProductId() const = 0;
  virtual std::u16string ProductString() const = 0;
};

class CHidBackend {
 public:
  virtual ~CHidBackend() = default;
  // The present HID interfaces in enumeration order.
  virtual std::vector<HidDeviceInfo> Enumerate() = 0;
  // Null when the device cannot be opened (the Win32 error is the last error).
  virtual std::unique_ptr<CHidDevice> Open(const std::string& path) = 0;
};

// The installed backend, else the socket panel when TAVOLEX_HID_SOCKET is set (HidSocket.h),
// else the system's.
CHidBackend& HidBackend();
// The caller keeps the backend alive while it is installed; null returns to the system's.
void InstallHidBackend(CHidBackend* backend);

// The desktop-form path of a device interface.
std::string HidDevicePath(WORD vendorId, WORD productId, const std::string& instance);

}  // namespace platform::io
