// The serial line settings record of every device and PLC in a project file. The first byte
// picks the version of the project being read (even: current, odd: before 2.11); the rest is
// the record.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzEntry.h"
#include "datafeatures/GlobalAttributes.h"
#include "foundation/common/HADEXSerialAttri.h"

extern const FuzzToken kSerialAttriTokens[] = {"COM1"sv, "COM12"sv, "38400"sv, "115200"sv, "-"sv, "+"sv, " "sv,
                                                 "9999999999"sv, "\x2C\x01"sv, "\x01"sv, "\x05"sv, "\x00\x00"sv,
    "\x00\x96\x00\x00"sv, "\x00\xC2\x01\x00"sv, "\x00"sv, {}};

namespace {

using COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri;
using Bytes = std::vector<BYTE>;

// Not the defaults, so that a refused load that still took something over shows.
void Preset(CHADEXSerialAttri& record) {
  record.SetPortName("COM7");
  record.SetBaudRate(9600);
  record.SetParity(0);
  record.SetTimeout(1234);
  record.SetAccessDelay(77);
  record.SetInterface(1);
}

Bytes Saved(CHADEXSerialAttri& record) {
  Bytes bytes(CHADEXSerialAttri::kRecordSize);
  if (record.Save(bytes.data(), static_cast<UINT>(bytes.size())) != static_cast<int>(bytes.size())) {
    std::fprintf(stderr, "serial: a 48-byte save failed\n");
    std::abort();
  }
  return bytes;
}

void Fail(const char* what) {
  std::fprintf(stderr, "serial: %s\n", what);
  std::abort();
}

}  // namespace

void FuzzLoadSerialAttri(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  CGlobalAttributes::GetInstance().SetProjectVersion(data[0] % 2 == 0 ? 4.87 : 2.10);
  const BYTE* record = data + 1;
  const UINT length = static_cast<UINT>(size - 1);

  CHADEXSerialAttri loaded;
  Preset(loaded);
  const Bytes before = Saved(loaded);
  const int used = loaded.Load(record, length);
  if (used != 0 && used != 40 && used != 48) Fail("an unexpected byte count");
  if (static_cast<UINT>(used) > length) Fail("more bytes used than given");
  const Bytes after = Saved(loaded);
  if (used == 0 && after != before) Fail("a refused record changed the settings");
  if (loaded.GetInterface() > 1) Fail("an interface beyond RS232");
  if (used == 0) return;

  // What was saved loads back to the same bytes.
  CHADEXSerialAttri again;
  Preset(again);
  if (again.Load(after.data(), static_cast<UINT>(after.size())) != used) Fail("the saved record loads differently");
  if (Saved(again) != after) Fail("the saved record does not round-trip");
}
