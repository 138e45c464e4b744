/*
 * Turns four command-line numbers into one Modbus request, has ModbusBuildRequest encode it, and
 * prints the bytes, lengths and state. Nothing is sent. The exit code is 2 for a wrong command
 * line, 0 for a built frame and 1 for any other state.
 */
#include "tools/tvx/ModbusFrame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "comm/ModbusRtuCodec.h"

namespace {

int ModbusFrameUsage() {
  std::fprintf(stderr,
               "usage: tvx modbus-frame --station N --function F --address A --count C\n"
               "  the address is read for reading functions and written for writing ones (23: both);\n"
               "  written values are 0; numbers may be decimal or 0x hexadecimal\n");
  return 2;
}

// Base 0 lets strtoul read the prefix: 16 and 0x10 both give 16, and a leading 0 means octal, so
// 010 gives 8. The minus sign is refused by hand because strtoul would accept it and wrap the
// value round.
bool ParseNumber(const char* text, unsigned long maximum, unsigned long& value) {
  char* end = nullptr;
  value = std::strtoul(text, &end, 0);
  return end != text && *end == '\0' && text[0] != '-' && value <= maximum;
}

bool IsRead(int function) {
  switch (function) {
    case 1: case 2: case 3: case 4: case 23: case 90: case 92: case 94: case 96: case 100:
      return true;
    default:
      return false;
  }
}

const char* StateName(BYTE state) {
  switch (state) {
    case kModbusStateBuilt: return "built";
    case kModbusStateRefused: return "refused";
    default: return "unknown";
  }
}

}  // namespace

int RunModbusFrame(int argc, char** argv) {
  unsigned long station = 0, function = 0, address = 0, count = 0;
  bool haveStation = false, haveFunction = false, haveAddress = false, haveCount = false;
  // Options are taken in pairs, so a last one without a value is never looked at here; the odd
  // argc is caught after the loop.
  for (int i = 0; i + 1 < argc; i += 2) {
    const char* option = argv[i];
    const char* text = argv[i + 1];
    bool ok = false;
    if (std::strcmp(option, "--station") == 0) ok = haveStation = ParseNumber(text, 0xFF, station);
    else if (std::strcmp(option, "--function") == 0) ok = haveFunction = ParseNumber(text, 0xFF, function);
    else if (std::strcmp(option, "--address") == 0) ok = haveAddress = ParseNumber(text, 0xFFFFFFFF, address);
    else if (std::strcmp(option, "--count") == 0) ok = haveCount = ParseNumber(text, 0xFFFF, count);
    if (!ok) return ModbusFrameUsage();
  }
  if (argc % 2 != 0 || !haveStation || !haveFunction || !haveAddress || !haveCount) return ModbusFrameUsage();

  tagModbusRequest request{};
  request.station = static_cast<BYTE>(station);
  request.function = static_cast<BYTE>(function);
  // Two zero bytes for each of up to 65536 items, enough for the largest count --count accepts:
  // 0xFFFF registers need 131070 of the 131072 bytes.
  std::vector<BYTE> values(2 * 0x10000, 0);
  request.writeData = values.data();
  if (IsRead(request.function)) {
    request.readAddress = static_cast<DWORD>(address);
    request.readCount = static_cast<WORD>(count);
  }
  // Function 23 passes both tests, so one address and count fill the read half and the write half
  // alike.
  if (!IsRead(request.function) || request.function == 23) {
    request.writeAddress = static_cast<DWORD>(address);
    request.writeCount = static_cast<WORD>(count);
  }
  ModbusBuildRequest(request);

  std::printf("frame:");
  for (int i = 0; i < request.requestLength; ++i) std::printf(" %02X", request.frame[i]);
  std::printf("\nrequest length: %d\nexpected length: %d\nstate: %d (%s)\n", request.requestLength,
              request.expectedLength, request.state, StateName(request.state));
  return request.state == kModbusStateBuilt ? 0 : 1;
}
