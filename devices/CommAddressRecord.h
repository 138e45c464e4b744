// The communication address record: one register address with the port, station and PLC
// model it was entered for. Stored as 24 bytes in project files: the device's system control
// registers, the registers kept in its parameters and the addresses of the register picker.
#pragma once

#include "platform/win/WinTypes.h"

namespace COMMON_EX {
class CByteReader;
class CByteWriter;
}  // namespace COMMON_EX

struct tagCommAddressRecord {
  static constexpr UINT kSize = 24;
  static constexpr INT kUnset = -1;

  INT kind = kUnset;  // which system register; kUnset when not set
  INT port = kUnset;  // COM port index 0..4; kUnset when not set
  INT station = 0;
  INT type = 0;   // register type index of the port's PLC; its count is "$W"
  INT index = 0;  // register number as the user writes it
  WORD protocolId = 0;  // the PLC model the address was entered for
  WORD padding = 0;     // kept as stored

  bool IsSet() const { return kind != kUnset && port != kUnset; }
  static tagCommAddressRecord Unset(INT kind = kUnset) {
    tagCommAddressRecord record;
    record.kind = kind;
    return record;
  }
};

bool ReadCommAddressRecord(COMMON_EX::CByteReader& reader, tagCommAddressRecord& record);
void WriteCommAddressRecord(COMMON_EX::CByteWriter& writer, const tagCommAddressRecord& record);
