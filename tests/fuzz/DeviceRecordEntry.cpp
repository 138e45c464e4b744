// The device record of a project file, with its PLC records. The first byte picks the
// version of the project being read (even: current, odd: before 2.11); the rest is the record.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzEntry.h"
#include "datafeatures/GlobalAttributes.h"
#include "devices/DeviceBase.h"

extern const FuzzToken kDeviceRecordTokens[] = {
    "\xE4\x07"sv, "\x0F\x27\x00\x00"sv, "\xE8\x03\x00\x00"sv, "\xD1\x07\x00\x00"sv, "\x29\x23\x00\x00"sv, "\x00\x01"sv,
    "\x2C\x01"sv, "\xFF\xFF\xFF\xFF"sv, "\x05"sv, "\x03"sv, "COM1"sv, "38400"sv, {}};

namespace {

using Bytes = std::vector<BYTE>;

void Fail(const char* what) {
  std::fprintf(stderr, "device record: %s\n", what);
  std::abort();
}

Bytes Saved(CDeviceBase& device) {
  const int size = device.Save(nullptr, 0);
  Bytes bytes(static_cast<std::size_t>(size));
  if (size <= 0 || device.Save(bytes.data(), static_cast<UINT>(size)) != size) Fail("a save gave other sizes");
  return bytes;
}

}  // namespace

void FuzzLoadDeviceRecord(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  CGlobalAttributes::GetInstance().SetProjectVersion(data[0] % 2 == 0 ? 4.87 : 2.10);
  const UINT length = static_cast<UINT>(size - 1);

  CDeviceBase device;
  device.SetSysParam(9, 42);
  const Bytes before = Saved(device);
  const int used = device.Load(data + 1, length);
  if (used > static_cast<int>(length)) Fail("more bytes used than given");
  if (used <= 0) {
    if (Saved(device) != before) Fail("a refused record changed the device");
    return;
  }

  // What was saved loads back to the same bytes.
  CGlobalAttributes::GetInstance().SetProjectVersion(4.87);
  const Bytes saved = Saved(device);
  CDeviceBase again;
  if (again.Load(saved.data(), static_cast<UINT>(saved.size())) != static_cast<int>(saved.size())) {
    Fail("the saved record loads differently");
  }
  if (Saved(again) != saved) Fail("the saved record does not round-trip");
}
