// The system's HID backend: hidapi on hidraw. The instance part of a path is the device's
// sysfs name (the hidraw node's parent, such as 0003:0483:70d8.0004), so a path stays the
// same while the device stays attached.
#pragma once

#include "platform/io/HidDevice.h"

namespace platform::io {

class CHidApiBackend : public CHidBackend {
 public:
  std::vector<HidDeviceInfo> Enumerate() override;
  std::unique_ptr<CHidDevice> Open(const std::string& path) override;
};

}  // namespace platform::io
