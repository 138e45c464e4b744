// CRC-16/MODBUS of the firmware tool: initial value 0xFFFF, reflected polynomial 0xA001, no
// final exclusive-or; frames carry it low byte first.
#pragma once

#include "platform/win/WinTypes.h"

namespace ivrana {

WORD ModbusCrc16(const BYTE* data, int length);
// Writes the CRC of the first length - 2 bytes into the last two, low byte first. A length
// below 2 has no room for it and writes nothing.
void ModbusAppendCrc(BYTE* frame, int length);
// True when the last two bytes of the block hold the CRC of the bytes before them.
bool ModbusCheckCrc(const BYTE* frame, int length);

}  // namespace ivrana
