// The CRC-32 that packages, first-generation images and resource sections carry. Images of
// hundreds of kilobytes are checked at every compile, so the bulk goes through carry-less
// multiplication where the processor has it (sixty-four bytes folded a step); the rest, and
// processors without it, take tables eight bytes a step.
#include <array>

#include "platform/win/AppendedResources.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TAVOLEX_CRC_FOLDING 1
#endif

namespace platform {
namespace {

using Tables = std::array<std::array<DWORD, 256>, 8>;

// Table k gives a byte's effect on the checksum k bytes further on, so the eight look-ups of
// a step are independent.
const Tables& CrcTables() {
  static const Tables tables = [] {
    Tables made{};
    for (DWORD i = 0; i < 256; ++i) {
      DWORD value = i;
      for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? 0xEDB88320u ^ (value >> 1) : value >> 1;
      made[0][i] = value;
    }
    for (std::size_t k = 1; k < made.size(); ++k)
      for (std::size_t i = 0; i < 256; ++i) made[k][i] = (made[k - 1][i] >> 8) ^ made[0][made[k - 1][i] & 0xFF];
    return made;
  }();
  return tables;
}

// The running register (not inverted) over the bytes, eight a step.
DWORD UpdateByTables(DWORD crc, const std::uint8_t* data, std::size_t size) {
  const Tables& tables = CrcTables();
  const auto word = [](const std::uint8_t* at) {
    return static_cast<DWORD>(at[0] | at[1] << 8 | at[2] << 16 | static_cast<DWORD>(at[3]) << 24);
  };
  for (; size >= 8; data += 8, size -= 8) {
    const DWORD low = crc ^ word(data), high = word(data + 4);
    crc = tables[7][low & 0xFF] ^ tables[6][(low >> 8) & 0xFF] ^ tables[5][(low >> 16) & 0xFF] ^ tables[4][low >> 24] ^
          tables[3][high & 0xFF] ^ tables[2][(high >> 8) & 0xFF] ^ tables[1][(high >> 16) & 0xFF] ^ tables[0][high >> 24];
  }
  for (; size > 0; ++data, --size) crc = tables[0][(crc ^ *data) & 0xFF] ^ (crc >> 8);
  return crc;
}

#ifdef TAVOLEX_CRC_FOLDING

#define TAVOLEX_CLMUL __attribute__((target("pclmul,sse4.1")))

constexpr std::size_t kFoldBlock = 64;

TAVOLEX_CLMUL __m128i Load(const std::uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

// Moves the 128 bits `keys` apart further on and adds them in: x·k_high ⊕ x·k_low in the
// bit-reflected field.
TAVOLEX_CLMUL __m128i Fold(__m128i value, __m128i keys, __m128i next) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(value, keys, 0x00), _mm_clmulepi64_si128(value, keys, 0x11)),
                       next);
}

// The register over `size` bytes, size a multiple of 16 and at least kFoldBlock. The
// distances are x^(512±32) and x^(128±32) mod the polynomial, reflected; the end is a
// Barrett reduction by the polynomial and its quotient.
TAVOLEX_CLMUL DWORD UpdateByFolding(DWORD crc, const std::uint8_t* data, std::size_t size) {
  const __m128i by64 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
  const __m128i by16 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
  const __m128i to32 = _mm_set_epi64x(0, 0x0163cd6124);
  const __m128i polynomial = _mm_set_epi64x(0x01f7011641, 0x01db710641);
  const __m128i low32 = _mm_set_epi32(0, ~0, 0, ~0);

  __m128i x1 = _mm_xor_si128(Load(data), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x2 = Load(data + 16), x3 = Load(data + 32), x4 = Load(data + 48);
  data += kFoldBlock;
  size -= kFoldBlock;
  for (; size >= kFoldBlock; data += kFoldBlock, size -= kFoldBlock) {
    x1 = Fold(x1, by64, Load(data));
    x2 = Fold(x2, by64, Load(data + 16));
    x3 = Fold(x3, by64, Load(data + 32));
    x4 = Fold(x4, by64, Load(data + 48));
  }
  x1 = Fold(x1, by16, x2);
  x1 = Fold(x1, by16, x3);
  x1 = Fold(x1, by16, x4);
  for (; size >= 16; data += 16, size -= 16) x1 = Fold(x1, by16, Load(data));

  // 128 bits to 64, then to 32 with 32 zero bits appended.
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, by16, 0x10));
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 4), _mm_clmulepi64_si128(_mm_and_si128(x1, low32), to32, 0x00));
  __m128i quotient = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), polynomial, 0x10);
  quotient = _mm_clmulepi64_si128(_mm_and_si128(quotient, low32), polynomial, 0x00);
  return static_cast<DWORD>(_mm_extract_epi32(_mm_xor_si128(x1, quotient), 1));
}

bool HasFolding() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
}

#endif

}  // namespace

DWORD Crc32(const std::uint8_t* data, std::size_t size) {
  DWORD crc = 0xFFFFFFFFu;
#ifdef TAVOLEX_CRC_FOLDING
  static const bool folding = HasFolding();
  if (folding && size >= kFoldBlock) {
    const std::size_t folded = size & ~static_cast<std::size_t>(15);
    crc = UpdateByFolding(crc, data, folded);
    data += folded;
    size -= folded;
  }
#endif
  return UpdateByTables(crc, data, size) ^ 0xFFFFFFFFu;
}

}  // namespace platform
