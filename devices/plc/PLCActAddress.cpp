/*
 * Maps the user's register and coil numbers to device addresses and back by one offset, which the
 * protocol id selects. The forward maps subtract the offset, Reverse adds it, and the range checks
 * accept numbers from the offset up to 65535. The id can change after construction, so the offset
 * is worked out on each call.
 */
#include "devices/plc/PLCActAddress.h"

#include <algorithm>

namespace {
constexpr int kLastNumber = 65535;
constexpr int kAddressLimit = 65536;
const char* const kRegisterTypes[] = {"W"};
const char* const kCoilTypes[] = {"B"};

// Adds the offset in 64 bits so that a large address cannot overflow. With offset 40001, address 0
// gives 40001, while 25535 would give 65536 and is refused with the outputs untouched.
BOOL Reverse(int address, int offset, int* type, int* index) {
  if (address < 0 || !type || !index) return FALSE;
  const long long number = static_cast<long long>(address) + offset;
  if (number >= kAddressLimit) return FALSE;
  *type = 0;
  *index = static_cast<int>(number);
  return TRUE;
}
}  // namespace

CPLCActAddress::CPLCActAddress() {
  SetProtocolId(kZeroBasedId);
  GetSerialAttri()->SetBaudRate(9600);
}

void CPLCActAddress::SetDefaultTypes() {
  SetStation(10);
  SetStationUsed(1);
  SetRegisterTypes(kRegisterTypes, 1);
  SetCoilTypes(kCoilTypes, 1);
}

int CPLCActAddress::RegisterOffset() const {
  if (GetProtocolId() == kOneBasedId) return 1;
  if (GetProtocolId() == k40001BasedId) return 40001;
  return 0;
}

int CPLCActAddress::CoilOffset() const {
  return GetProtocolId() == kOneBasedId || GetProtocolId() == k40001BasedId ? 1 : 0;
}

// Register 40011 under id 9002 becomes address 10. The range is not checked here: a number below
// the offset gives a negative address, which Reverse refuses.
int CPLCActAddress::RegisterToDeviceAddress(int /*type*/, int index) { return index - RegisterOffset(); }

int CPLCActAddress::CoilToDeviceAddress(int /*type*/, int index, BOOL /*wordForm*/) { return index - CoilOffset(); }

BOOL CPLCActAddress::DeviceToRegister(int address, int* type, int* index) {
  return Reverse(address, RegisterOffset(), type, index);
}

BOOL CPLCActAddress::DeviceToCoil(int address, int* type, int* index) {
  return Reverse(address, CoilOffset(), type, index);
}

BOOL CPLCActAddress::CheckRegisterAddress(int /*type*/, int index) {
  return index >= RegisterOffset() && index <= kLastNumber ? TRUE : FALSE;
}

BOOL CPLCActAddress::CheckCoilAddress(int /*type*/, int index) {
  return index >= CoilOffset() && index <= kLastNumber ? TRUE : FALSE;
}

// The numbers run without gaps from the offset on: no search is needed.
int CPLCActAddress::FirstRegisterAddress(int /*type*/, int from) {
  // Under id 9002 a search from 0 yields 40001; a start above 65535 comes back unchanged.
  const int first = std::max(from, RegisterOffset());
  return first <= kLastNumber ? first : from;
}

int CPLCActAddress::FirstCoilAddress(int /*type*/, int from) {
  const int first = std::max(from, CoilOffset());
  return first <= kLastNumber ? first : from;
}
