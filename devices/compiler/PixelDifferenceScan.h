// The search for differing 5-6-5 pixels that a picture panel's frame differences are made of,
// in the widest vectors the processor has (chosen when first used). A frame is read as one
// stream: unchanged stretches go by at the speed of a plain comparison of memory, and a
// changed stretch is found from both of its ends, so each pixel is read about once.
#pragma once

#include <cstddef>

#include "platform/win/WinTypes.h"

namespace pixel_difference {

struct Scanner {
  const char* name;
  // The first pixel of [from, end) where the two differ; end when none does.
  std::size_t (*first)(const WORD* previous, const WORD* current, std::size_t from, std::size_t end);
  // One past the last pixel of [from, end) where the two differ; from when none does.
  std::size_t (*endOfLast)(const WORD* previous, const WORD* current, std::size_t from, std::size_t end);
  // One mask byte for each group of eight pixels, the group's first pixel in bit 0.
  void (*markDifferences)(const WORD* previous, const WORD* current, std::size_t groups, BYTE* bits);
};

// The one used for frames: the widest this processor runs.
const Scanner& FastestScanner();
// Every scanner this processor can run (the portable one first), so each can be checked.
std::size_t AvailableScanners(const Scanner** scanners, std::size_t capacity);

}  // namespace pixel_difference
