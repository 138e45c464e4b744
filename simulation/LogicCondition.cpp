/*
 * Tests polled register words against a threshold. The data type picks how the raw bits are read,
 * and both sides are converted to that same type before the comparison code is applied, so
 * signedness decides the outcome: word 0xFFFF is greater than 1 as type 2 (65535) but not as type
 * 1 (-1). No words at all gives false.
 */
#include "simulation/LogicCondition.h"

#include <cstdint>
#include <cstring>

namespace logic_condition {
namespace {

template <typename T>
bool Compare(int comparison, T value, T threshold) {
  switch (comparison) {
    case 0:
      return value == threshold;
    case 1:
      return value != threshold;
    case 2:
      return value > threshold;
    case 3:
      return value <= threshold;
    case 4:
      return value < threshold;
    case 5:
      return value >= threshold;
    default:
      return false;
  }
}

DWORD Word(const std::vector<WORD>& words, std::size_t index) { return index < words.size() ? words[index] : 0; }

float AsFloat(DWORD bits) {
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

bool Test(int dataType, int comparison, const std::vector<WORD>& words, DWORD threshold) {
  if (words.empty()) return false;
  // Low word first: words 1 and 2 give 0x00020001, which is 131073. Word returns a DWORD so that
  // the shift is unsigned.
  const DWORD pair = Word(words, 0) | Word(words, 1) << 16;
  switch (dataType) {
    case 0:
      return Compare(comparison, static_cast<std::int8_t>(words[0] & 0xFF), static_cast<std::int8_t>(threshold & 0xFF));
    case 1:
      return Compare(comparison, static_cast<std::int16_t>(words[0]), static_cast<std::int16_t>(threshold & 0xFFFF));
    case 2:
      return Compare(comparison, static_cast<std::uint16_t>(words[0]), static_cast<std::uint16_t>(threshold & 0xFFFF));
    case 3:
      return Compare(comparison, static_cast<std::int32_t>(pair), static_cast<std::int32_t>(threshold));
    case 4:
      return Compare(comparison, pair, threshold);
    case 5:
      return Compare(comparison, AsFloat(pair), AsFloat(threshold));
    default:
      return false;
  }
}

// The whole word takes part for a bit alarm, unlike type 0 in Test: with threshold 1, word 0x0101
// is 257 and off here, while Test sees low byte 1.
bool AlarmState(int dataType, int comparison, const std::vector<WORD>& words, DWORD threshold) {
  if (words.empty()) return false;
  if (dataType == 0) return static_cast<std::int16_t>(words[0]) == static_cast<std::int8_t>(threshold & 0xFF);
  return Test(dataType, comparison, words, threshold);
}

}  // namespace logic_condition
