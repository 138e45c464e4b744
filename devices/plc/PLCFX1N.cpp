/*
 * Ties the shared FX address maps to the FX1N model: each translation passes kModel on. Unlike
 * FX2N and FX3, which keep the request codes of their base, this model replaces them too.
 */
#include "devices/plc/PLCFX1N.h"

#include "devices/plc/FXAddressMaps.h"

namespace {
constexpr fx_address::Model kModel = fx_address::Model::kFX1N;
}  // namespace

CPLCFX1N::CPLCFX1N() { SetProtocolId(kProtocolId); }

int CPLCFX1N::GetFunctionCode(BOOL isWord, BOOL isRead) {
  // Words and bits are read with the same code; writing takes 2 for words and 3 for bits.
  if (isWord) return isRead ? 1 : 2;
  return isRead ? 1 : 3;
}

int CPLCFX1N::RegisterToDeviceAddress(int type, int index) { return fx_address::RegisterToDevice(kModel, type, index); }

int CPLCFX1N::CoilToDeviceAddress(int type, int index, BOOL wordForm) {
  return fx_address::CoilToDevice(kModel, type, index, wordForm != FALSE);
}

BOOL CPLCFX1N::DeviceToRegister(int address, int* type, int* index) {
  if (!type || !index) return FALSE;
  return fx_address::DeviceToRegister(kModel, address, *type, *index) ? TRUE : FALSE;
}

BOOL CPLCFX1N::DeviceToCoil(int address, int* type, int* index) {
  if (!type || !index) return FALSE;
  return fx_address::DeviceToCoil(kModel, address, *type, *index) ? TRUE : FALSE;
}
