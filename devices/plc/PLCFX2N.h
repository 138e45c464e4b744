// Mitsubishi FX2: the FX2N register and bit maps.
#pragma once

#include "devices/plc/PLCMitsubishiBase.h"

class CPLCFX2N : public CPLCMitsubishiBase {
 public:
  // CPLCCollection lists and makes the model under this id.
  static constexpr int kProtocolId = 2001;

  CPLCFX2N();

  int RegisterToDeviceAddress(int type, int index) override;
  int CoilToDeviceAddress(int type, int index, BOOL wordForm) override;
  // This and DeviceToCoil return FALSE without a lookup when either pointer is null.
  BOOL DeviceToRegister(int address, int* type, int* index) override;
  BOOL DeviceToCoil(int address, int* type, int* index) override;
};
