// Translates a register or coil address from one PLC model's numbering to another's, so that
// it keeps naming the same memory when the user changes a port's PLC. Keeps one object with
// the default tables per protocol id, made on first use and kept until exit.
#pragma once

#include <memory>
#include <vector>

#include "platform/win/WinTypes.h"

class CPLCBase;
class CDeviceBase;
struct tagCommAddressRecord;

class CPLCAddressConvert {
 public:
  static CPLCAddressConvert& GetInstance();

  CPLCAddressConvert();
  CPLCAddressConvert(const CPLCAddressConvert&) = delete;
  CPLCAddressConvert& operator=(const CPLCAddressConvert&) = delete;
  virtual ~CPLCAddressConvert();

  // TRUE when outType/outIndex hold the converted address. Between two families that are
  // not Modbus the area and number are kept by name; when the target has no type of that
  // name the result is TRUE and the outputs keep what the caller put there.
  BOOL Convert(BOOL isRegister, int fromId, int type, int index, int toId, int* outType, int* outIndex);
  // Converts the register address of a record from the previous to the current protocol id
  // of its port's PLC; 0 and the record unchanged when that fails.
  BOOL ConvertRecord(CDeviceBase* device, tagCommAddressRecord* record);
  BOOL GetPLCObject(int protocolId, CPLCBase** plc);
  BOOL GetPLCPair(int fromId, int toId, CPLCBase** from, CPLCBase** to);

 private:
  std::vector<std::unique_ptr<CPLCBase>> m_cache;
};
