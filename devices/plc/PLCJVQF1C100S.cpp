/*
 * Translates between a type with its number and a device address by table: one span per type going
 * forward, a list of address spans going back. A type is the position of its row, so the name
 * tables, the forward spans and the enums in the header must keep the same order. Forward computes
 * without a range check; the Check methods test the number against the same spans.
 */
#include "devices/plc/PLCJVQF1C100S.h"

namespace {

const char* const kRegisterTypes[] = {"D", "F", "T", "C", "V", "Z"};
const char* const kCoilTypes[] = {"X", "Y", "T", "C", "S", "M"};

// Per type: the last valid number, the device address of number 0 and the step per number.
struct TypeSpan {
  int last;
  int base;
  int step;
};

// C takes two addresses per number, so C10 is 14000 + 2 * 10 = 14020.
constexpr TypeSpan kRegisterSpans[] = {
    {8511, 2000, 1}, {2999, 18000, 1}, {511, 12000, 1}, {511, 14000, 2}, {31, 17800, 1}, {31, 17801, 1},
};
constexpr TypeSpan kCoilSpans[] = {
    {511, 0, 1}, {511, 2000, 1}, {511, 4000, 1}, {511, 6000, 1}, {2047, 8000, 1}, {9007, 10000, 1},
};
constexpr int kTypeCount = 6;

// The reverse maps: device address spans in ascending order.
struct ReverseSpan {
  int first;
  int last;
  int type;
  int divisor;
};

// These spans reach past the valid numbers: address 11000 comes back as D9000, though D ends at
// 8511. A result that must be valid still has to pass CheckRegisterAddress.
constexpr ReverseSpan kRegisterReverse[] = {
    {2000, 11999, CPLCJVQF1C100S::kRegisterD, 1},  {12000, 13999, CPLCJVQF1C100S::kRegisterT, 1},
    {14000, 17799, CPLCJVQF1C100S::kRegisterC, 2}, {17800, 17800, CPLCJVQF1C100S::kRegisterV, 1},
    {17801, 17999, CPLCJVQF1C100S::kRegisterZ, 1}, {18000, 20999, CPLCJVQF1C100S::kRegisterF, 1},
};
constexpr ReverseSpan kCoilReverse[] = {
    {0, 1999, CPLCJVQF1C100S::kCoilX, 1},     {2000, 3999, CPLCJVQF1C100S::kCoilY, 1},
    {4000, 5999, CPLCJVQF1C100S::kCoilT, 1},  {6000, 7999, CPLCJVQF1C100S::kCoilC, 1},
    {8000, 9999, CPLCJVQF1C100S::kCoilS, 1},  {10000, 19007, CPLCJVQF1C100S::kCoilM, 1},
};

int Forward(const TypeSpan* spans, int type, int index) {
  // There is no error value: a type outside the table hands the number back unchanged.
  if (type < 0 || type >= kTypeCount) return index;
  return spans[type].base + spans[type].step * index;
}

BOOL Valid(const TypeSpan* spans, int type, int index) {
  if (type < 0 || type >= kTypeCount) return FALSE;
  return index >= 0 && index <= spans[type].last ? TRUE : FALSE;
}

BOOL Reverse(const ReverseSpan* spans, int address, int* type, int* index) {
  if (!type || !index) return FALSE;
  for (int i = 0; i < kTypeCount; ++i) {
    const ReverseSpan& span = spans[i];
    // Both ends belong to the span. The division rounds down, so 14021 gives (14021 - 14000) / 2 =
    // 10, the same C10 as 14020.
    if (address < span.first || address > span.last) continue;
    *type = span.type;
    *index = (address - span.first) / span.divisor;
    return TRUE;
  }
  // An address in no span leaves both outputs untouched.
  return FALSE;
}

}  // namespace

CPLCJVQF1C100S::CPLCJVQF1C100S() { SetProtocolId(kProtocolId); }

void CPLCJVQF1C100S::SetDefaultTypes() {
  SetStation(10);
  SetStationUsed(1);
  SetRegisterTypes(kRegisterTypes, kTypeCount);
  SetCoilTypes(kCoilTypes, kTypeCount);
}

int CPLCJVQF1C100S::RegisterToDeviceAddress(int type, int index) { return Forward(kRegisterSpans, type, index); }

// A coil has one address here, whichever form is asked for.
int CPLCJVQF1C100S::CoilToDeviceAddress(int type, int index, BOOL /*wordForm*/) {
  return Forward(kCoilSpans, type, index);
}

BOOL CPLCJVQF1C100S::DeviceToRegister(int address, int* type, int* index) {
  return Reverse(kRegisterReverse, address, type, index);
}

BOOL CPLCJVQF1C100S::DeviceToCoil(int address, int* type, int* index) {
  return Reverse(kCoilReverse, address, type, index);
}

BOOL CPLCJVQF1C100S::CheckRegisterAddress(int type, int index) { return Valid(kRegisterSpans, type, index); }

BOOL CPLCJVQF1C100S::CheckCoilAddress(int type, int index) { return Valid(kCoilSpans, type, index); }
