// "USB Update Password" of the project settings: the text the panel asks for before it takes
// a package from a USB stick. It lives in system parameters 160 to 175, two characters each.
#pragma once

#include "platform/win/String.h"

class CDeviceBase;

class CPermissionUSBPwdDsp {
 public:
  static constexpr unsigned short kFirstParam = 160;
  static constexpr int kParamCount = 16;
  // The longest text the setting stores.
  static constexpr int kMaxLength = 30;

  // The stored text: the parameters' bytes, low byte first, up to the first zero byte and at
  // most kMaxLength characters. Empty without a device.
  static CString GetUSBPassword(const CDeviceBase* device);
};
