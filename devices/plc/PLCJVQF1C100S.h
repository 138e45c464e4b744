// The maker's own PLC: registers D, F, T, C, V, Z and coils X, Y, T, C, S, M, each type on a
// fixed span of device addresses; X and Y are numbered in octal.
#pragma once

#include "devices/plc/PLCBase.h"

class CPLCJVQF1C100S : public CPLCBase {
 public:
  static constexpr int kProtocolId = 1000;
  enum RegisterType { kRegisterD, kRegisterF, kRegisterT, kRegisterC, kRegisterV, kRegisterZ };
  enum CoilType { kCoilX, kCoilY, kCoilT, kCoilC, kCoilS, kCoilM };

  CPLCJVQF1C100S();

  void SetDefaultTypes() override;
  BOOL IsOctalCoilType(int type) override { return type == kCoilX || type == kCoilY ? TRUE : FALSE; }
  int RegisterToDeviceAddress(int type, int index) override;
  int CoilToDeviceAddress(int type, int index, BOOL wordForm) override;
  BOOL DeviceToRegister(int address, int* type, int* index) override;
  BOOL DeviceToCoil(int address, int* type, int* index) override;
  BOOL CheckRegisterAddress(int type, int index) override;
  BOOL CheckCoilAddress(int type, int index) override;
};
