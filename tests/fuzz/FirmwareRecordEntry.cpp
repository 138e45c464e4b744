// Download record files as `tvx fw-record` reads them: the header, the frame records up to
// the end mark, the fill byte and the CRC.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzEntry.h"
#include "ivrana/ModbusCrc.h"
#include "tools/tvx/FirmwareRecord.h"

extern const FuzzToken kFirmwareRecordTokens[] = {"\x69\x69\xA5\xA5"sv, "\x69\x96\x0A"sv, "\xAA\x55\x0A"sv,
                                                  "\x59\xA6"sv, {}};

void FuzzReadFirmwareRecord(const std::uint8_t* data, std::size_t size) {
  std::string text;
  const bool whole = DescribeFirmwareRecord(data, size, text);
  if (whole && !ivrana::ModbusCheckCrc(data, static_cast<int>(size))) {
    std::fprintf(stderr, "fw-record: a record taken as whole with a wrong CRC\n");
    std::abort();
  }
}
