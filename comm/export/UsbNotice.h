// The exported download windows refresh their panel lists only on the arrival or removal of
// a USB device interface; every other device-change notice passes them by.
#pragma once

#include <cstring>

#include "platform/ui/DeviceNotification.h"

inline bool IsUsbInterfaceNotice(DWORD_PTR data) {
  const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
  if (!header || header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE) return false;
  const auto* device = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE*>(data);
  return std::memcmp(&device->dbcc_classguid, &GUID_DEVINTERFACE_USB_DEVICE, sizeof(GUID)) == 0;
}
