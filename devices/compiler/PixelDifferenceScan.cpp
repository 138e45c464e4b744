#include "devices/compiler/PixelDifferenceScan.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TAVOLEX_PIXEL_SCAN_X86 1
#endif

namespace pixel_difference {

namespace {

std::size_t FirstByPixel(const WORD* previous, const WORD* current, std::size_t at, std::size_t end) {
  while (at < end && previous[at] == current[at]) ++at;
  return at;
}

std::size_t EndByPixel(const WORD* previous, const WORD* current, std::size_t from, std::size_t end) {
  while (end > from && previous[end - 1] == current[end - 1]) --end;
  return end;
}

// The pixels of [from, count) as bits of one word, pixel from + b in bit b; a word's tail.
std::uint32_t DifferenceWordByPixel(const WORD* previous, const WORD* current, std::size_t from,
                                    std::size_t count) {
  std::uint32_t word = 0;
  for (std::size_t b = 0; from + b < count; ++b)
    word |= static_cast<std::uint32_t>(previous[from + b] != current[from + b]) << b;
  return word;
}

// The last word of a row's bits with a bit set, noted as the words are made (without
// branches), so the row's last changed pixel needs no search back through them.
struct LastSetWord {
  std::size_t index = 0;
  std::uint32_t bits = 0;

  void Note(std::size_t at, std::uint32_t word) {
    index = word ? at : index;
    bits = word ? word : bits;
  }
  // One past the last changed pixel, or 0 when none changed.
  std::size_t EndOfRow(std::size_t lead) const {
    return bits ? 32 * index + 32 - static_cast<std::size_t>(__builtin_clz(bits)) - lead : 0;
  }
};

#ifdef TAVOLEX_PIXEL_SCAN_X86

// 16-byte vectors, which every x86-64 processor has. Unchanged stretches go 32 pixels a step;
// the step that holds a difference is then searched eight pixels at a time.
__m128i Load128(const WORD* pixels) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels)); }

bool Differ128(const WORD* previous, const WORD* current) {
  __m128i any = _mm_xor_si128(Load128(previous), Load128(current));
  for (int i = 8; i < 32; i += 8) any = _mm_or_si128(any, _mm_xor_si128(Load128(previous + i), Load128(current + i)));
  return _mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) != 0xFFFF;
}

// Two bits per pixel, set where the pixels differ.
unsigned DifferingBytes128(const WORD* previous, const WORD* current) {
  return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(Load128(previous), Load128(current)))) & 0xFFFFu;
}

// 32 pixels as one word: the 16-bit results packed to bytes leave one bit per pixel.
std::uint32_t DifferenceWord128(const WORD* previous, const WORD* current) {
  const __m128i low = _mm_packs_epi16(_mm_cmpeq_epi16(Load128(previous), Load128(current)),
                                      _mm_cmpeq_epi16(Load128(previous + 8), Load128(current + 8)));
  const __m128i high = _mm_packs_epi16(_mm_cmpeq_epi16(Load128(previous + 16), Load128(current + 16)),
                                       _mm_cmpeq_epi16(Load128(previous + 24), Load128(current + 24)));
  const unsigned same = static_cast<unsigned>(_mm_movemask_epi8(low)) |
                        static_cast<unsigned>(_mm_movemask_epi8(high)) << 16;
  return ~same;
}

std::size_t MarkDifferences128(const WORD* previous, const WORD* current, std::size_t count, std::uint32_t* bits,
                               std::size_t* lead) {
  *lead = 0;
  LastSetWord last;
  std::size_t word = 0, at = 0;
  for (; count - at >= 32; at += 32, ++word)
    last.Note(word, bits[word] = DifferenceWord128(previous + at, current + at));
  if (at < count) last.Note(word, bits[word] = DifferenceWordByPixel(previous, current, at, count));
  return last.EndOfRow(0);
}

std::size_t First128(const WORD* previous, const WORD* current, std::size_t at, std::size_t end) {
  while (end - at >= 32 && !Differ128(previous + at, current + at)) at += 32;
  for (; end - at >= 8; at += 8) {
    const unsigned differing = DifferingBytes128(previous + at, current + at);
    if (differing) return at + static_cast<std::size_t>(__builtin_ctz(differing)) / 2;
  }
  return FirstByPixel(previous, current, at, end);
}

// Searched from the end back: for a stretch already in the cache (a step of the forward
// search below, or its tail).
std::size_t EndWithin128(const WORD* previous, const WORD* current, std::size_t from, std::size_t end) {
  while (end - from >= 32 && !Differ128(previous + end - 32, current + end - 32)) end -= 32;
  for (; end - from >= 8; end -= 8) {
    const unsigned differing = DifferingBytes128(previous + end - 8, current + end - 8);
    if (differing) return end - 8 + static_cast<std::size_t>(31 - __builtin_clz(differing)) / 2 + 1;
  }
  return EndByPixel(previous, current, from, end);
}

constexpr std::size_t kNoStep = ~std::size_t{0};

// The stretch is read forward, in the order memory is fetched ahead, noting the last step
// that differs; only that step (or the tail) is then searched for the last pixel.
std::size_t EndOfLast128(const WORD* previous, const WORD* current, std::size_t from, std::size_t end) {
  std::size_t lastStep = kNoStep, at = from;
  for (; end - at >= 32; at += 32)
    if (Differ128(previous + at, current + at)) lastStep = at;
  const std::size_t inTail = EndWithin128(previous, current, at, end);
  if (inTail != at || lastStep == kNoStep) return inTail != at ? inTail : from;
  return EndWithin128(previous, current, lastStep, lastStep + 32);
}

// 32-byte vectors where the processor has them: 64 pixels a step, as fast as a plain
// comparison of memory runs.
#define TAVOLEX_AVX2 __attribute__((target("avx2")))

TAVOLEX_AVX2 __m256i Load256(const WORD* pixels) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
}

TAVOLEX_AVX2 bool Differ256(const WORD* previous, const WORD* current) {
  const __m256i a = _mm256_xor_si256(Load256(previous), Load256(current));
  const __m256i b = _mm256_xor_si256(Load256(previous + 16), Load256(current + 16));
  const __m256i c = _mm256_xor_si256(Load256(previous + 32), Load256(current + 32));
  const __m256i d = _mm256_xor_si256(Load256(previous + 48), Load256(current + 48));
  const __m256i any = _mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(c, d));
  return !_mm256_testz_si256(any, any);
}

TAVOLEX_AVX2 unsigned DifferingBytes256(const WORD* previous, const WORD* current) {
  return ~static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi16(Load256(previous), Load256(current))));
}

// Pixels from `at` to where the previous frame's next 64-byte line begins, at most `end`:
// the steps after them load whole cache lines rather than halves of two.
std::size_t ToLineStart(const WORD* previous, std::size_t at, std::size_t end) {
  const std::size_t misaligned = reinterpret_cast<std::uintptr_t>(previous + at) & 63;
  const std::size_t head = misaligned ? (64 - misaligned) / sizeof(WORD) : 0;
  return head < end - at ? at + head : end;
}

TAVOLEX_AVX2 std::size_t First256(const WORD* previous, const WORD* current, std::size_t at, std::size_t end) {
  const std::size_t aligned = ToLineStart(previous, at, end);
  if (aligned != at) {
    const std::size_t found = First128(previous, current, at, aligned);
    if (found != aligned) return found;
    at = aligned;
  }
  while (end - at >= 64 && !Differ256(previous + at, current + at)) at += 64;
  for (; end - at >= 16; at += 16) {
    const unsigned differing = DifferingBytes256(previous + at, current + at);
    if (differing) return at + static_cast<std::size_t>(__builtin_ctz(differing)) / 2;
  }
  return First128(previous, current, at, end);
}

TAVOLEX_AVX2 std::size_t EndWithin256(const WORD* previous, const WORD* current, std::size_t from,
                                      std::size_t end) {
  for (; end - from >= 16; end -= 16) {
    const unsigned differing = DifferingBytes256(previous + end - 16, current + end - 16);
    if (differing) return end - 16 + static_cast<std::size_t>(31 - __builtin_clz(differing)) / 2 + 1;
  }
  return EndWithin128(previous, current, from, end);
}

TAVOLEX_AVX2 std::size_t EndOfLast256(const WORD* previous, const WORD* current, std::size_t from,
                                      std::size_t end) {
  std::size_t at = ToLineStart(previous, from, end);
  const std::size_t inHead = EndWithin256(previous, current, from, at);
  std::size_t lastStep = kNoStep;
  for (; end - at >= 64; at += 64)
    if (Differ256(previous + at, current + at)) lastStep = at;
  const std::size_t inTail = EndWithin256(previous, current, at, end);
  if (inTail != at) return inTail;
  if (lastStep != kNoStep) return EndWithin256(previous, current, lastStep, lastStep + 64);
  return inHead;
}

// 32 pixels a step: the two halves' results packed to bytes come out interleaved by 64-bit
// quarters, which one permute puts back in pixel order.
TAVOLEX_AVX2 std::size_t MarkDifferences256(const WORD* previous, const WORD* current, std::size_t count,
                                            std::uint32_t* bits, std::size_t* lead) {
  *lead = 0;
  LastSetWord last;
  std::size_t word = 0, at = 0;
  for (; count - at >= 32; at += 32, ++word) {
    const __m256i low = _mm256_cmpeq_epi16(Load256(previous + at), Load256(current + at));
    const __m256i high = _mm256_cmpeq_epi16(Load256(previous + at + 16), Load256(current + at + 16));
    const __m256i same = _mm256_permute4x64_epi64(_mm256_packs_epi16(low, high), 0xD8);
    last.Note(word, bits[word] = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(same)));
  }
  if (at < count) last.Note(word, bits[word] = DifferenceWordByPixel(previous, current, at, count));
  return last.EndOfRow(0);
}

// 64-byte vectors where the processor has them: a comparison gives 32 pixels' bits directly.
// The loads are the previous frame's whole cache lines, four a step: the lines the row begins
// and ends in are loaded under a mask of the row's own pixels (a masked-off pixel is not read).
#define TAVOLEX_AVX512 __attribute__((target("avx512f,avx512bw")))

TAVOLEX_AVX512 __mmask32 DifferenceWord512(const WORD* previous, const WORD* current) {
  return _mm512_cmpneq_epi16_mask(_mm512_load_si512(previous), _mm512_loadu_si512(current));
}

// The first n pixels of a line.
__mmask32 LiveBelow(std::size_t n) { return n >= 32 ? ~0u : (1u << n) - 1; }

// The pixels of a line under a mask, set where they differ; a masked-off pixel is not read.
TAVOLEX_AVX512 __mmask32 DifferenceUnder512(__mmask32 live, const WORD* previous, const WORD* current) {
  return _mm512_mask_cmpneq_epi16_mask(live, _mm512_maskz_loadu_epi16(live, previous),
                                       _mm512_maskz_loadu_epi16(live, current));
}

constexpr std::size_t kFourLines = 128;

// The first differing pixel of four lines, kFourLines when none differs. The xor of each
// pair, or-ed together, is tested once; a step that differs finds its pixel in the same xors.
TAVOLEX_AVX512 std::size_t FirstOfFourLines512(const WORD* previous, const WORD* current) {
  const __m512i a = _mm512_xor_si512(_mm512_load_si512(previous), _mm512_loadu_si512(current));
  const __m512i b = _mm512_xor_si512(_mm512_load_si512(previous + 32), _mm512_loadu_si512(current + 32));
  const __m512i c = _mm512_xor_si512(_mm512_load_si512(previous + 64), _mm512_loadu_si512(current + 64));
  const __m512i d = _mm512_xor_si512(_mm512_load_si512(previous + 96), _mm512_loadu_si512(current + 96));
  const __m512i any = _mm512_or_si512(_mm512_or_si512(a, b), _mm512_or_si512(c, d));
  if (!_mm512_test_epi64_mask(any, any)) return kFourLines;
  const std::uint64_t low =
      _mm512_test_epi16_mask(a, a) | static_cast<std::uint64_t>(_mm512_test_epi16_mask(b, b)) << 32;
  if (low) return static_cast<std::size_t>(__builtin_ctzll(low));
  const std::uint64_t high =
      _mm512_test_epi16_mask(c, c) | static_cast<std::uint64_t>(_mm512_test_epi16_mask(d, d)) << 32;
  return 64 + static_cast<std::size_t>(__builtin_ctzll(high));
}

// Whole lines of the previous frame, four a step, from the line that holds `at`: the lines
// the stretch begins and ends in are read under a mask of its own pixels, so a stretch of
// unchanged rows goes by with no step of narrower vectors at either end.
TAVOLEX_AVX512 std::size_t First512(const WORD* previous, const WORD* current, std::size_t at, std::size_t end) {
  if (at >= end) return end;
  const std::size_t before = (reinterpret_cast<std::uintptr_t>(previous + at) & 63) / sizeof(WORD);
  // Addresses from the line's start on; pixel i of the lines is pixel at − before + i.
  const WORD* linePrevious =
      reinterpret_cast<const WORD*>(reinterpret_cast<std::uintptr_t>(previous + at) & ~std::uintptr_t{63});
  const WORD* lineCurrent =
      reinterpret_cast<const WORD*>(reinterpret_cast<std::uintptr_t>(current + at) - before * sizeof(WORD));
  const std::size_t stop = before + (end - at);
  __mmask32 differ =
      DifferenceUnder512(static_cast<__mmask32>(~0u << before) & LiveBelow(stop), linePrevious, lineCurrent);
  std::size_t i = 0;
  if (!differ) {
    for (i = 32; stop >= i + kFourLines; i += kFourLines) {
      const std::size_t found = FirstOfFourLines512(linePrevious + i, lineCurrent + i);
      if (found != kFourLines) return at + (i + found - before);
    }
    for (; stop >= i + 32; i += 32)
      if ((differ = DifferenceWord512(linePrevious + i, lineCurrent + i))) break;
    if (!differ && i < stop) differ = DifferenceUnder512(LiveBelow(stop - i), linePrevious + i, lineCurrent + i);
    if (!differ) return end;
  }
  return at + (i + static_cast<std::size_t>(__builtin_ctz(differ)) - before);
}

TAVOLEX_AVX512 std::size_t MarkDifferences512(const WORD* previous, const WORD* current, std::size_t count,
                                              std::uint32_t* bits, std::size_t* lead) {
  const std::size_t before = count ? (reinterpret_cast<std::uintptr_t>(previous) & 63) / sizeof(WORD) : 0;
  *lead = before;
  if (count == 0) return 0;
  // Addresses from the line's start on: the pixels before the row are never read.
  const std::uintptr_t lineStart = reinterpret_cast<std::uintptr_t>(previous) & ~std::uintptr_t{63};
  const WORD* linePrevious = reinterpret_cast<const WORD*>(lineStart);
  const WORD* lineCurrent =
      reinterpret_cast<const WORD*>(reinterpret_cast<std::uintptr_t>(current) - before * sizeof(WORD));
  const std::size_t end = before + count;
  __mmask32 differ =
      DifferenceUnder512(static_cast<__mmask32>(~0u << before) & LiveBelow(end), linePrevious, lineCurrent);
  bits[0] = differ;
  LastSetWord last;
  last.Note(0, differ);
  std::size_t word = 1, at = 32;
  for (; end >= at + 128; at += 128, word += 4) {
    const __mmask32 a = DifferenceWord512(linePrevious + at, lineCurrent + at);
    const __mmask32 b = DifferenceWord512(linePrevious + at + 32, lineCurrent + at + 32);
    const __mmask32 c = DifferenceWord512(linePrevious + at + 64, lineCurrent + at + 64);
    const __mmask32 d = DifferenceWord512(linePrevious + at + 96, lineCurrent + at + 96);
    bits[word] = a;
    bits[word + 1] = b;
    bits[word + 2] = c;
    bits[word + 3] = d;
    // Most steps of a changed row change nothing: one test passes them.
    if ((a | b) | (c | d)) {
      last.Note(word, a);
      last.Note(word + 1, b);
      last.Note(word + 2, c);
      last.Note(word + 3, d);
    }
  }
  for (; end >= at + 32; at += 32, ++word)
    last.Note(word, bits[word] = DifferenceWord512(linePrevious + at, lineCurrent + at));
  if (at < end) {
    differ = DifferenceUnder512(LiveBelow(end - at), linePrevious + at, lineCurrent + at);
    last.Note(word, bits[word] = differ);
  }
  return last.EndOfRow(before);
}

constexpr Scanner kPortable{"16-byte vectors", First128, EndOfLast128, MarkDifferences128};
constexpr Scanner kWide{"32-byte vectors", First256, EndOfLast256, MarkDifferences256};
constexpr Scanner kWidest{"64-byte vectors", First512, EndOfLast256, MarkDifferences512};

bool HasWideVectors() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

bool HasWidestVectors() {
  __builtin_cpu_init();
  return HasWideVectors() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}

#else

std::size_t MarkDifferencesByPixel(const WORD* previous, const WORD* current, std::size_t count,
                                   std::uint32_t* bits, std::size_t* lead) {
  *lead = 0;
  LastSetWord last;
  for (std::size_t at = 0, word = 0; at < count; at += 32, ++word)
    last.Note(word, bits[word] = DifferenceWordByPixel(previous, current, at, count - at > 32 ? at + 32 : count));
  return last.EndOfRow(0);
}

constexpr Scanner kPortable{"by pixel", FirstByPixel, EndByPixel, MarkDifferencesByPixel};

bool HasWideVectors() { return false; }
bool HasWidestVectors() { return false; }
constexpr const Scanner& kWide = kPortable;
constexpr const Scanner& kWidest = kPortable;

#endif

}  // namespace

const Scanner& FastestScanner() {
  static const Scanner& chosen = HasWidestVectors() ? kWidest : HasWideVectors() ? kWide : kPortable;
  return chosen;
}

std::size_t AvailableScanners(const Scanner** scanners, std::size_t capacity) {
  std::size_t count = 0;
  if (count < capacity) scanners[count++] = &kPortable;
  if (HasWideVectors() && &kWide != &kPortable && count < capacity) scanners[count++] = &kWide;
  if (HasWidestVectors() && &kWidest != &kPortable && count < capacity) scanners[count++] = &kWidest;
  return count;
}

}  // namespace pixel_difference
