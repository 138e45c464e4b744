/*
 * Holds what the FX models share: serial settings, type names, request codes and number ranges.
 * The four translations only answer 0 or FALSE here, and each model replaces them with its own
 * maps. Types are positions in the name tables, in the order of the header's enums.
 */
#include "devices/plc/PLCMitsubishiBase.h"

namespace {
const char* const kPLCMitsubishiBaseRegisterTypes[] = {"D", "T", "C"};
const char* const kPLCMitsubishiBaseCoilTypes[] = {"X", "Y", "T", "C", "S", "M"};

bool InRange(int index, int last) { return index >= 0 && index <= last; }
}  // namespace

CPLCMitsubishiBase::CPLCMitsubishiBase() {
  // Set here and not in SetDefaultTypes, so that running the latter again does not put the baud
  // rate back.
  GetSerialAttri()->SetBaudRate(9600);
  GetSerialAttri()->SetDataBits(7);
}

void CPLCMitsubishiBase::SetDefaultTypes() {
  SetStation(10);
  SetStationUsed(0);
  SetRegisterTypes(kPLCMitsubishiBaseRegisterTypes, 3);
  SetCoilTypes(kPLCMitsubishiBaseCoilTypes, 6);
}

int CPLCMitsubishiBase::GetFunctionCode(BOOL isWord, BOOL isRead) {
  if (isWord) return isRead ? 5 : 6;
  return isRead ? 5 : 7;
}

BOOL CPLCMitsubishiBase::BitToWordAddress(WORD* address) {
  // Sixteen bits make a word, so bit address 35 becomes word 2; the position within the word is
  // dropped.
  if (!address) return FALSE;
  *address = static_cast<WORD>(*address >> 4);
  return TRUE;
}

int CPLCMitsubishiBase::RegisterToDeviceAddress(int /*type*/, int /*index*/) { return 0; }
int CPLCMitsubishiBase::CoilToDeviceAddress(int /*type*/, int /*index*/, BOOL /*wordForm*/) { return 0; }
BOOL CPLCMitsubishiBase::DeviceToRegister(int /*address*/, int* /*type*/, int* /*index*/) { return FALSE; }
BOOL CPLCMitsubishiBase::DeviceToCoil(int /*address*/, int* /*type*/, int* /*index*/) { return FALSE; }

BOOL CPLCMitsubishiBase::CheckRegisterAddress(int type, int index) {
  switch (type) {
    case kRegisterD:
      return InRange(index, 8511) ? TRUE : FALSE;
    case kRegisterT:
    case kRegisterC:
      return InRange(index, 511) ? TRUE : FALSE;
    default:
      return FALSE;
  }
}

BOOL CPLCMitsubishiBase::CheckCoilAddress(int type, int index) {
  switch (type) {
    case kCoilX:
    case kCoilY:
      // The index is already converted from octal: X377 is 3 * 64 + 7 * 8 + 7 = 255, the last one.
      return InRange(index, 255) ? TRUE : FALSE;
    case kCoilT:
    case kCoilC:
      return InRange(index, 511) ? TRUE : FALSE;
    case kCoilS:
      return InRange(index, 4095) ? TRUE : FALSE;
    case kCoilM:
      return InRange(index, 8511) ? TRUE : FALSE;
    default:
      return FALSE;
  }
}
