/*
 * Converts between the register and coil numbers of three FX models and their device addresses.
 * The forward functions add a base chosen by model and type; the reverse ones search a table of
 * address spans. Bases and spans describe the same layout twice, so a change to one needs the
 * matching change in the other. Coils also have a word form, with its own bases, which has no
 * reverse function here.
 */
#include "devices/plc/FXAddressMaps.h"

#include "devices/plc/PLCMitsubishiBase.h"

namespace fx_address {

namespace {

constexpr int kFirstHighNumber = 8000;
constexpr int kFirstHighCounter = 200;

using Base = CPLCMitsubishiBase;

// Bit addresses of one model: base per coil type (X, Y, T, C, S), M below 8000 and the
// offset of M from 8000 on.
struct CoilMap {
  int x, y, t, c, s, lowM, highM;
};

// One row per model, in the order of the Model enum. highM is added to the full number, so it
// already allows for the 8000: M8000 on FX1N is 8000 - 0x1040 = 3840, the start of that span in
// kFX1NCoils.
constexpr CoilMap kBitMaps[] = {
    {0x0400, 0x0500, 0x0600, 0x0E00, 0x0000, 0x0800, -0x1040},  // FX1N
    {0x1200, 0x0C00, 0x1000, 0x0F00, 0x1400, 0x0000, -0x1140},  // FX2N
    {0x6500, 0x5E00, 0x6300, 0x6200, 0x6700, 0x4000, 0x40C0},   // FX3
};

// Word-form bases; M from 8000 counts from 0 again on its own base.
constexpr CoilMap kWordMaps[] = {
    {0x0080, 0x00A0, 0x00C0, 0x01C0, 0x0000, 0x0100, 0x01E0},  // FX1N
    {0x0240, 0x0180, 0x0200, 0x01E0, 0x0280, 0x0000, 0x01C0},  // FX2N
    {0x0240, 0x0180, 0x0200, 0x01E0, 0x0280, 0x0000, 0x01C0},  // FX3
};

// The enum value is the row index, so a new model needs its row at the same place in both map
// tables.
const CoilMap& MapOf(const CoilMap* maps, Model model) { return maps[static_cast<int>(model)]; }

int Wrap(int value) { return value & 0xFFFF; }

// Builds an even byte address in the upper bits and a bit number from 0 to 15 in the low four. M10
// on FX1N: 10 >> 3 is 1, plus 0x0100 is 0x0101, made even 0x0100, shifted 0x1000, plus bit 10
// gives 0x100A. The bases must be even, or the bit number would no longer fit the word.
int PackWord(int number, int base) { return Wrap(((((number >> 3) + base) & 0xFFFE) << 4) + (number & 0xF)); }

// The number is not checked against the type's span. On FX1N, M1536 gives 3584, which reads back
// as C0, so callers must keep it in range.
int BitAddress(const CoilMap& map, int type, int index) {
  switch (type) {
    case Base::kCoilX:
      return map.x + index;
    case Base::kCoilY:
      return map.y + index;
    case Base::kCoilT:
      return map.t + index;
    case Base::kCoilC:
      return map.c + index;
    case Base::kCoilS:
      return map.s + index;
    case Base::kCoilM:
      return index < kFirstHighNumber ? map.lowM + index : index + map.highM;
    default:
      // A type without a base passes its number through as the address.
      return index;
  }
}

int WordAddress(const CoilMap& map, int type, int index) {
  switch (type) {
    case Base::kCoilX:
      return PackWord(index, map.x);
    case Base::kCoilY:
      return PackWord(index, map.y);
    case Base::kCoilT:
      return PackWord(index, map.t);
    case Base::kCoilC:
      return PackWord(index, map.c);
    case Base::kCoilS:
      return PackWord(index, map.s);
    case Base::kCoilM:
      return index < kFirstHighNumber ? PackWord(index, map.lowM) : PackWord(index - kFirstHighNumber, map.highM);
    default:
      return Wrap(((index & 0xFFFE) << 4) + (index & 0xF));
  }
}

// One span of device addresses and the address it maps back to: number = (a - first) /
// divisor + add.
struct Span {
  int first;
  int last;
  int type;
  int divisor;
  int add;
};

// Both ends of a span are included. When no span holds the address, type and index keep their old
// values.
bool Lookup(const Span* spans, int count, int address, int& type, int& index) {
  for (int i = 0; i < count; ++i) {
    const Span& span = spans[i];
    if (address < span.first || address > span.last) continue;
    type = span.type;
    index = (address - span.first) / span.divisor + span.add;
    return true;
  }
  return false;
}

// Divisor 2 stands for two addresses per register, 4 for the counters from 200 on. Address 3112
// gives (3112 - 3072) / 4 + 200 = C210; 3113 to 3115 give C210 too, because the division drops the
// remainder.
constexpr Span kFX1NRegisters[] = {
    {2048, 2559, Base::kRegisterT, 2, 0},    {2560, 3071, Base::kRegisterC, 2, 0},
    {3072, 3583, Base::kRegisterC, 4, 200},  {3584, 4095, Base::kRegisterD, 2, 8000},
    {4096, 20095, Base::kRegisterD, 2, 0},
};

constexpr Span kFX2NRegisters[] = {
    {2560, 3071, Base::kRegisterC, 2, 0},     {3072, 3583, Base::kRegisterC, 4, 200},
    {3584, 4095, Base::kRegisterD, 2, 8000},  {4096, 16383, Base::kRegisterT, 2, 0},
    {16384, 32383, Base::kRegisterD, 2, 0},
};

constexpr Span kFX1NCoils[] = {
    {0, 1023, Base::kCoilS, 1, 0},        {1024, 1279, Base::kCoilX, 1, 0}, {1280, 1535, Base::kCoilY, 1, 0},
    {1536, 2047, Base::kCoilT, 1, 0},     {2048, 3583, Base::kCoilM, 1, 0}, {3584, 3839, Base::kCoilC, 1, 0},
    {3840, 4351, Base::kCoilM, 1, 8000},
};

constexpr Span kFX2NCoils[] = {
    {0, 3071, Base::kCoilM, 1, 0},        {3072, 3583, Base::kCoilY, 1, 0}, {3584, 3839, Base::kCoilM, 1, 8000},
    {3840, 4095, Base::kCoilC, 1, 0},     {4096, 4607, Base::kCoilT, 1, 0}, {4608, 5119, Base::kCoilX, 1, 0},
    {5120, 9215, Base::kCoilS, 1, 0},
};

constexpr Span kFX3Coils[] = {
    {16384, 24063, Base::kCoilM, 1, 0},    {24064, 24575, Base::kCoilY, 1, 0}, {24576, 25087, Base::kCoilM, 1, 8000},
    {25088, 25343, Base::kCoilC, 1, 0},    {25344, 25855, Base::kCoilT, 1, 0}, {25856, 26367, Base::kCoilX, 1, 0},
    {26368, 30463, Base::kCoilS, 1, 0},
};

template <int N>
constexpr int CountOf(const Span (&)[N]) {
  return N;
}

}  // namespace

// D100 is 0x1000 + 200 = 4296 on FX1N and 0x4000 + 200 = 16584 on the others.
int RegisterToDevice(Model model, int type, int index) {
  const bool fx1n = model == Model::kFX1N;
  int address = index;
  switch (type) {
    case Base::kRegisterD:
      if (index >= kFirstHighNumber) {
        address = 0x0E00 + 2 * (index - kFirstHighNumber);
      } else {
        address = (fx1n ? 0x1000 : 0x4000) + 2 * index;
      }
      break;
    case Base::kRegisterT:
      address = (fx1n ? 0x0800 : 0x1000) + 2 * index;
      break;
    case Base::kRegisterC:
      // 0x08E0 already allows for the first 200 counters: C200 gives 0x08E0 + 800 = 0x0C00, where
      // the span with divisor 4 starts.
      address = index < kFirstHighCounter ? 0x0A00 + 2 * index : 0x08E0 + 4 * index;
      break;
    default:
      break;
  }
  // Only FX1N results are cut to 16 bits; the other models return the sum as it is.
  return fx1n ? Wrap(address) : address;
}

bool DeviceToRegister(Model model, int address, int& type, int& index) {
  if (model == Model::kFX1N) return Lookup(kFX1NRegisters, CountOf(kFX1NRegisters), address, type, index);
  return Lookup(kFX2NRegisters, CountOf(kFX2NRegisters), address, type, index);
}

int CoilToDevice(Model model, int type, int index, bool wordForm) {
  if (wordForm) return WordAddress(MapOf(kWordMaps, model), type, index);
  const int address = BitAddress(MapOf(kBitMaps, model), type, index);
  return model == Model::kFX1N ? Wrap(address) : address;
}

// Takes addresses of the bit form only; a word-form address would be looked up as if it were a bit
// address.
bool DeviceToCoil(Model model, int address, int& type, int& index) {
  switch (model) {
    case Model::kFX1N:
      return Lookup(kFX1NCoils, CountOf(kFX1NCoils), address, type, index);
    case Model::kFX2N:
      return Lookup(kFX2NCoils, CountOf(kFX2NCoils), address, type, index);
    default:
      return Lookup(kFX3Coils, CountOf(kFX3Coils), address, type, index);
  }
}

}  // namespace fx_address
