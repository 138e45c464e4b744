// Mitsubishi FX3: FX2N register addresses, its own bit map.
#pragma once

#include "devices/plc/PLCMitsubishiBase.h"

class CPLCFX3 : public CPLCMitsubishiBase {
 public:
  static constexpr int kProtocolId = 2002;

  CPLCFX3();

  int RegisterToDeviceAddress(int type, int index) override;
  int CoilToDeviceAddress(int type, int index, BOOL wordForm) override;
  BOOL DeviceToRegister(int address, int* type, int* index) override;
  BOOL DeviceToCoil(int address, int* type, int* index) override;
};
