#include "properties/PermissionUSBPwdDsp.h"

#include "devices/DeviceBase.h"

CString CPermissionUSBPwdDsp::GetUSBPassword(const CDeviceBase* device) {
  char text[kMaxLength + 1] = {};
  if (device) {
    for (int i = 0; i < kMaxLength; ++i) {
      const WORD word = device->GetSysParam(static_cast<WORD>(kFirstParam + i / 2));
      const char c = static_cast<char>(i % 2 ? word >> 8 : word & 0xFF);
      if (!c) break;
      text[i] = c;
    }
  }
  return CString(text);
}
