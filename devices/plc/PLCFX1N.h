// Mitsubishi FX1: its own word and bit maps and request codes 1, 2, 1, 3.
#pragma once

#include "devices/plc/PLCMitsubishiBase.h"

class CPLCFX1N : public CPLCMitsubishiBase {
 public:
  static constexpr int kProtocolId = 2000;

  CPLCFX1N();

  int GetFunctionCode(BOOL isWord, BOOL isRead) override;
  int RegisterToDeviceAddress(int type, int index) override;
  int CoilToDeviceAddress(int type, int index, BOOL wordForm) override;
  BOOL DeviceToRegister(int address, int* type, int* index) override;
  BOOL DeviceToCoil(int address, int* type, int* index) override;
};
