/*
 * Sends address translation in both directions to the shared FX maps, with FX2N as the model.
 * Request codes, number ranges and default types are not overridden, so those of the Mitsubishi
 * base apply.
 */
#include "devices/plc/PLCFX2N.h"

#include "devices/plc/FXAddressMaps.h"

namespace {
constexpr fx_address::Model kPLCFX2NModel = fx_address::Model::kFX2N;
}  // namespace

CPLCFX2N::CPLCFX2N() { SetProtocolId(kProtocolId); }


int CPLCFX2N::RegisterToDeviceAddress(int type, int index) { return fx_address::RegisterToDevice(kPLCFX2NModel, type, index); }

int CPLCFX2N::CoilToDeviceAddress(int type, int index, BOOL wordForm) {
  return fx_address::CoilToDevice(kPLCFX2NModel, type, index, wordForm != FALSE);
}

BOOL CPLCFX2N::DeviceToRegister(int address, int* type, int* index) {
  // Both pointers are dereferenced in the call below, so a null one must end here.
  if (!type || !index) return FALSE;
  return fx_address::DeviceToRegister(kPLCFX2NModel, address, *type, *index) ? TRUE : FALSE;
}

BOOL CPLCFX2N::DeviceToCoil(int address, int* type, int* index) {
  if (!type || !index) return FALSE;
  return fx_address::DeviceToCoil(kPLCFX2NModel, address, *type, *index) ? TRUE : FALSE;
}
