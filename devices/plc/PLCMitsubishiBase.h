// The Mitsubishi FX family: registers D, T, C and coils X, Y, T, C, S, M, with X and Y
// numbered in octal. The protocol carries no station number and register device addresses
// count bytes. Each model (FX1N, FX2N, FX3) brings its own device address maps.
#pragma once

#include "devices/plc/PLCBase.h"

class CPLCMitsubishiBase : public CPLCBase {
 public:
  enum RegisterType { kRegisterD = 0, kRegisterT = 1, kRegisterC = 2 };
  enum CoilType { kCoilX = 0, kCoilY = 1, kCoilT = 2, kCoilC = 3, kCoilS = 4, kCoilM = 5 };

  CPLCMitsubishiBase();

  void SetDefaultTypes() override;
  int GetFunctionCode(BOOL isWord, BOOL isRead) override;
  BOOL BitToWordAddress(WORD* address) override;
  BOOL IsByteAddressing() override { return TRUE; }
  BOOL IsOctalCoilType(int type) override { return type == kCoilX || type == kCoilY ? TRUE : FALSE; }
  int RegisterToDeviceAddress(int type, int index) override;
  int CoilToDeviceAddress(int type, int index, BOOL wordForm) override;
  BOOL DeviceToRegister(int address, int* type, int* index) override;
  BOOL DeviceToCoil(int address, int* type, int* index) override;
  BOOL CheckRegisterAddress(int type, int index) override;
  BOOL CheckCoilAddress(int type, int index) override;
};
