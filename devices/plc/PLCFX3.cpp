/*
 * Sends address translation in both directions to the shared FX maps, with FX3 as the model;
 * everything else is inherited from the Mitsubishi base.
 */
#include "devices/plc/PLCFX3.h"

#include "devices/plc/FXAddressMaps.h"

namespace {
constexpr fx_address::Model kPLCFX3Model = fx_address::Model::kFX3;
}  // namespace

CPLCFX3::CPLCFX3() { SetProtocolId(kProtocolId); }


int CPLCFX3::RegisterToDeviceAddress(int type, int index) { return fx_address::RegisterToDevice(kPLCFX3Model, type, index); }

int CPLCFX3::CoilToDeviceAddress(int type, int index, BOOL wordForm) {
  // Comparing with FALSE makes any nonzero BOOL ask for the word form.
  return fx_address::CoilToDevice(kPLCFX3Model, type, index, wordForm != FALSE);
}

BOOL CPLCFX3::DeviceToRegister(int address, int* type, int* index) {
  if (!type || !index) return FALSE;
  return fx_address::DeviceToRegister(kPLCFX3Model, address, *type, *index) ? TRUE : FALSE;
}

BOOL CPLCFX3::DeviceToCoil(int address, int* type, int* index) {
  if (!type || !index) return FALSE;
  return fx_address::DeviceToCoil(kPLCFX3Model, address, *type, *index) ? TRUE : FALSE;
}
