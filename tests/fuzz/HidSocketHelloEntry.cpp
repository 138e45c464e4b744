// The first packet of the process that serves the socket panel: magic, vendor, product and
// the product string. Whatever decodes must encode back to the same bytes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzEntry.h"
#include "platform/io/HidSocket.h"

extern const FuzzToken kHidSocketHelloTokens[] = {"THID"sv, "\x83\x04\xD8\x70"sv, "\x00\x00"sv, {}};

void FuzzDecodeHidSocketHello(const std::uint8_t* data, std::size_t size) {
  platform::io::HidSocketHello hello;
  if (!platform::io::DecodeHidSocketHello(data, size, hello)) return;
  const std::vector<std::uint8_t> again = platform::io::EncodeHidSocketHello(hello);
  if (again.size() != size || !std::equal(again.begin(), again.end(), data)) {
    std::fprintf(stderr, "hid socket hello: round trip\n");
    std::abort();
  }
}
