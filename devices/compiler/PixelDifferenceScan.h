// The search for differing 5-6-5 pixels that a picture panel's frame differences are made of,
// in the widest vectors the processor has (chosen when first used). A frame is read as one
// stream: unchanged stretches go by at the speed of a plain comparison of memory, and a
// changed stretch is found from both of its ends, so each pixel is read about once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win/WinTypes.h"

namespace pixel_difference {

struct Scanner {
  const char* name;
  // The first pixel of [from, end) where the two differ; end when none does.
  std::size_t (*first)(const WORD* previous, const WORD* current, std::size_t from, std::size_t end);
  // One past the last pixel of [from, end) where the two differ; from when none does.
  std::size_t (*endOfLast)(const WORD* previous, const WORD* current, std::size_t from, std::size_t end);
  // One bit for each pixel of [0, count), set where the two differ, in 32-bit words: the
  // first pixel is bit *lead of the first word (0 to 31, the scanner's choice: the pixels
  // before the row in its first cache line, where the scanner loads whole lines) and pixel p
  // bit *lead + p, so read as bytes the bits run in pixel order. Writes (*lead + count + 31) / 32
  // words, clear below the first pixel and past the last, and returns one past the last pixel
  // that differs (0 when none does), so the caller has the row's span without searching the
  // bits. A row is read once and its bits stay in the cache.
  std::size_t (*markDifferences)(const WORD* previous, const WORD* current, std::size_t count,
                                 std::uint32_t* bits, std::size_t* lead);
};

// The one used for frames: the widest this processor runs.
const Scanner& FastestScanner();
// Every scanner this processor can run (the portable one first), so each can be checked.
std::size_t AvailableScanners(const Scanner** scanners, std::size_t capacity);

}  // namespace pixel_difference
