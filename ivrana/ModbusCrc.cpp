/*
 * Computes the checksum bit by bit, without a table; appending and checking both run it over the
 * bytes before the last two, so a frame completed by the one passes the other as long as no byte
 * changes.
 */
#include "ivrana/ModbusCrc.h"

namespace ivrana {

WORD ModbusCrc16(const BYTE* data, int length) {
  WORD crc = 0xFFFF;
  for (int i = 0; i < length; ++i) {
    crc ^= data[i];
    // The low bit is tested before the shift drops it, since it decides whether the polynomial is
    // mixed in.
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? static_cast<WORD>((crc >> 1) ^ 0xA001) : static_cast<WORD>(crc >> 1);
  }
  return crc;
}

void ModbusAppendCrc(BYTE* frame, int length) {
  if (length < 2) return;
  const WORD crc = ModbusCrc16(frame, length - 2);
  frame[length - 2] = static_cast<BYTE>(crc & 0xFF);
  frame[length - 1] = static_cast<BYTE>(crc >> 8);
}

bool ModbusCheckCrc(const BYTE* frame, int length) {
  if (length < 2) return false;
  const WORD crc = ModbusCrc16(frame, length - 2);
  return frame[length - 2] == (crc & 0xFF) && frame[length - 1] == (crc >> 8);
}

}  // namespace ivrana
