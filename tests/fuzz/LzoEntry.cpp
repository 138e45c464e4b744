// Compressed package sections read back with the bounded decompression. The first byte picks
// the output capacity (a multiple of 256 bytes); the rest is the compressed data.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzEntry.h"
#include "devices/compiler/LzoCodec.h"

extern const FuzzToken kLzoTokens[] = {"\x11\x00\x00"sv, "\x00\x00"sv, "\x20"sv, "\x40"sv, "\xFF"sv, "\x01"sv, {}};

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "lzo: %s\n", what);
  std::abort();
}

}  // namespace

void FuzzDecompressLzo(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  const UINT capacity = (data[0] + 1u) * 256u;
  constexpr std::size_t kGuard = 32;
  std::vector<BYTE> output(capacity + kGuard, 0xEE);
  const int written = CLzoCodec::Decompress(data + 1, static_cast<UINT>(size - 1), output.data(), capacity);
  for (std::size_t i = capacity; i < output.size(); ++i)
    if (output[i] != 0xEE) Fail("written past the capacity");
  if (written < 0) return;
  if (static_cast<UINT>(written) > capacity) Fail("more bytes reported than fit");

  // Whatever was read compresses and reads back to the same bytes.
  UINT packedLength = 0;
  auto packed = CLzoCodec::GetInstance().Compress(output.data(), static_cast<UINT>(written), packedLength);
  if (!packed) Fail("the read bytes do not compress");
  std::vector<BYTE> again(static_cast<std::size_t>(written) + 1);
  if (CLzoCodec::Decompress(packed.get(), packedLength, again.data(), static_cast<UINT>(written)) != written ||
      std::memcmp(again.data(), output.data(), static_cast<std::size_t>(written)) != 0)
    Fail("a round trip differs");
}
