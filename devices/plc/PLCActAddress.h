// Modbus slaves in three numbering conventions: 9000 counts from 0, 9001 from 1 and 9002
// numbers registers from 40001. One register type "W" and one coil type "B"; the type index
// plays no part in an address.
#pragma once

#include "devices/plc/PLCBase.h"

class CPLCActAddress : public CPLCBase {
 public:
  static constexpr int kZeroBasedId = 9000;
  static constexpr int kOneBasedId = 9001;
  static constexpr int k40001BasedId = 9002;

  CPLCActAddress();

  void SetDefaultTypes() override;
  int RegisterToDeviceAddress(int type, int index) override;
  int CoilToDeviceAddress(int type, int index, BOOL wordForm) override;
  BOOL DeviceToRegister(int address, int* type, int* index) override;
  BOOL DeviceToCoil(int address, int* type, int* index) override;
  BOOL CheckRegisterAddress(int type, int index) override;
  BOOL CheckCoilAddress(int type, int index) override;
  int FirstRegisterAddress(int type, int from) override;
  int FirstCoilAddress(int type, int from) override;

  static BOOL IsModbusId(int protocolId) {
    return protocolId == kZeroBasedId || protocolId == kOneBasedId || protocolId == k40001BasedId;
  }

 private:
  // The number the user writes for device address 0.
  int RegisterOffset() const;
  int CoilOffset() const;
};
