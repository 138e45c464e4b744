/*
 * Reads a protocol number, an address and an optional coil flag, has FormatPlcAddressQuery map the
 * address, and prints the result on standard output or the reason for a refusal on standard error.
 */
#include "tools/tvx/PlcAddr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "devices/plc/PlcAddressQuery.h"
#include "platform/win/String.h"

namespace {

int PlcAddrUsage() {
  std::fprintf(stderr, "usage: tvx plc-addr --plc PROTOCOL [--coil] ADDRESS   (for example --plc 2001 D8000)\n");
  return 2;
}

}  // namespace

int RunPlcAddr(int argc, char** argv) {
  // Stays -1 until --plc is given, so a missing and a negative protocol are refused by the same
  // test.
  long protocol = -1;
  BOOL coil = FALSE;
  const char* address = nullptr;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--plc") == 0 && i + 1 < argc) {
      char* end = nullptr;
      protocol = std::strtol(argv[++i], &end, 10);
      if (!end || *end != '\0') return PlcAddrUsage();
    } else if (std::strcmp(argv[i], "--coil") == 0) {
      coil = TRUE;
    } else if (!address && argv[i][0] != '-') {
      address = argv[i];
    } else {
      return PlcAddrUsage();
    }
  }
  if (protocol < 0 || !address) return PlcAddrUsage();
  // Holds the mapped address on success and the reason on failure.
  CString mapped;
  if (FormatPlcAddressQuery(static_cast<int>(protocol), address, mapped, coil) != kPlcAddressOk) {
    std::fprintf(stderr, "tvx: %s: %s\n", address, mapped.GetString());  // the reason
    return 1;
  }
  std::printf("%s\n", mapped.GetString());
  return 0;
}
