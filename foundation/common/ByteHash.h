// A fast hash of a block of bytes, for tables whose candidates are then compared byte for
// byte: it needs to be equal for equal bytes and seldom equal otherwise, not to resist an
// attacker. Blocks run to a megabyte (a page's picture), so it runs four independent lanes of
// eight bytes a step rather than one long chain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/win/WinTypes.h"

namespace COMMON_EX {

inline std::uint64_t RotateHashLeft(std::uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

// `seed` chains a hash over several blocks: the hash of the first is the seed of the next.
inline std::size_t HashBytes(const BYTE* data, std::size_t length, std::uint64_t seed = 0) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  std::uint64_t lanes[4] = {length ^ seed, 0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull};
  std::size_t at = 0;
  for (; length - at >= 32; at += 32) {
    for (int i = 0; i < 4; ++i) {
      std::uint64_t word;
      std::memcpy(&word, data + at + 8 * i, sizeof word);
      lanes[i] = RotateHashLeft((lanes[i] ^ word) * kMultiplier, 29);
    }
  }
  for (; at < length; ++at) lanes[at % 4] = RotateHashLeft((lanes[at % 4] ^ data[at]) * kMultiplier, 29);
  std::uint64_t hash =
      lanes[0] ^ RotateHashLeft(lanes[1], 16) ^ RotateHashLeft(lanes[2], 32) ^ RotateHashLeft(lanes[3], 48);
  hash ^= hash >> 32;
  hash *= kMultiplier;
  return static_cast<std::size_t>(hash ^ (hash >> 29));
}

}  // namespace COMMON_EX
