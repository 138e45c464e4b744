// The device address maps of the three FX models, shared by their classes: FX2N and FX3
// address registers alike, and every model packs coils the same way in word form.
#pragma once

namespace fx_address {

enum class Model { kFX1N, kFX2N, kFX3 };

int RegisterToDevice(Model model, int type, int index);
bool DeviceToRegister(Model model, int address, int& type, int& index);
int CoilToDevice(Model model, int type, int index, bool wordForm);
bool DeviceToCoil(Model model, int address, int& type, int& index);

}  // namespace fx_address
