// The developers' address query: which device address a PLC model gives an address the user
// writes, such as "D8000" or "X17" (X and Y in octal where the model numbers them so). Names
// that are both a register and a coil type (T, C) are taken as registers unless the coil
// space is asked for.
#pragma once

#include "platform/win/WinTypes.h"

class CString;

enum PlcAddressQueryResult {
  kPlcAddressOk = 0,
  kPlcAddressUnknownProtocol = 1,
  kPlcAddressMalformed = 2,
  kPlcAddressOutOfRange = 3,
};

// On success `out` is the device address as "0x%04X"; otherwise a short English reason.
int FormatPlcAddressQuery(int protocolId, LPCSTR address, CString& out, BOOL coilSpace = FALSE);
