// MulDiv: a × b / c in 64 bits, rounded half away from zero, as the desktop platform does;
// -1 for a zero divisor or a result outside 32 bits. Point sizes become pixel heights with it.
#pragma once

#include <cstdint>

#include "platform/win/WinTypes.h"

inline int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  std::int64_t product = static_cast<std::int64_t>(number) * numerator;
  bool negative = (product < 0) != (denominator < 0);
  std::int64_t magnitude = product < 0 ? -product : product;
  std::int64_t divisor = denominator < 0 ? -static_cast<std::int64_t>(denominator) : denominator;
  std::int64_t result = (magnitude + divisor / 2) / divisor;
  if (result > INT32_MAX) return -1;
  return static_cast<int>(negative ? -result : result);
}
