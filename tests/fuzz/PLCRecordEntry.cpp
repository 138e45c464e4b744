// One PLC record of a device record. The first byte picks the version of the project being
// read (even: current, odd: before 2.11); the rest is the record.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzEntry.h"
#include "datafeatures/GlobalAttributes.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCFX2N.h"

// Loads one PLC record from arbitrary bytes and aborts when a rule of loading is broken. A refused
// record must leave the PLC's saved bytes unchanged; an accepted one must survive save, load and
// save again byte for byte. The project version is shared global state, so it is set before each
// load.
extern const FuzzToken kPLCRecordTokens[] = {"\x0F\x27\x00\x00"sv, "\xD1\x07\x00\x00"sv, "\x00\x00\x00\x00"sv,
                                               "\xFF\xFF\xFF\xFF"sv, "\x03\x00\x00\x00"sv, "COM1"sv, "9600"sv, "D"sv,
                                               "$W"sv, {}};

namespace {

using Bytes = std::vector<BYTE>;

void Fail(const char* what) {
  std::fprintf(stderr, "PLC record: %s\n", what);
  std::abort();
}

Bytes Saved(CPLCBase& plc) {
  const int size = plc.Save(nullptr, 0);
  Bytes bytes(static_cast<std::size_t>(size));
  if (size <= 0 || plc.Save(bytes.data(), static_cast<UINT>(size)) != size) Fail("a save gave other sizes");
  return bytes;
}

}  // namespace

void FuzzLoadPLCRecord(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  CGlobalAttributes::GetInstance().SetProjectVersion(data[0] % 2 == 0 ? 4.87 : 2.10);
  const UINT length = static_cast<UINT>(size - 1);

  CPLCFX2N plc;
  plc.SetDefaultTypes();
  // Taken under the same project version as the comparison after a refused load, so a difference
  // can only come from the load.
  const Bytes before = Saved(plc);
  const int used = plc.Load(data + 1, length);
  if (used > static_cast<int>(length)) Fail("more bytes used than given");
  if (used <= 0) {
    if (Saved(plc) != before) Fail("a refused record changed the PLC");
    return;
  }
  // The type names of any loaded table stay inside their fields.
  CString name;
  // Asks past both ends on purpose: with 3 types the loop runs from -1 to 4.
  for (int type = -1; type <= plc.GetRegisterTypeCount() + 1; ++type) plc.GetRegisterTypeName(type, name);
  int codes[4];
  char names[4][20];
  int extraA[4];
  int extraB[4];
  plc.GetCoilTypes(codes, names, extraA, extraB, 4);

  // An old record is saved and reloaded as a current one, so both saves compared below use one
  // version.
  CGlobalAttributes::GetInstance().SetProjectVersion(4.87);
  const Bytes saved = Saved(plc);
  // The base class alone must read what the FX2N object saved.
  CPLCBase again;
  if (again.Load(saved.data(), static_cast<UINT>(saved.size())) != static_cast<int>(saved.size())) {
    Fail("the saved record loads differently");
  }
  if (Saved(again) != saved) Fail("the saved record does not round-trip");
}
