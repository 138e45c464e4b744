#include "controls/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace number_text {

namespace {

// Decimals beyond what any count can ask for come only from a damaged file; they would make
// a text of that many digits.
constexpr int kMostDecimals = 50;

WORD WordAt(const std::vector<WORD>& words, std::size_t index) { return index < words.size() ? words[index] : 0; }

std::uint32_t DoubleWord(const std::vector<WORD>& words) {
  return static_cast<std::uint32_t>(WordAt(words, 0)) | (static_cast<std::uint32_t>(WordAt(words, 1)) << 16);
}

enum class Reader { kNumber, kDisplay };

// Step 1: the raw value; the display reads the unsigned double word as signed and types it
// does not know as 0.
double RawValue(const std::vector<WORD>& words, int varType, Reader reader) {
  switch (varType) {
    case kBit:
    case kUnsignedWord: return WordAt(words, 0);
    case kSignedWord: return static_cast<std::int16_t>(WordAt(words, 0));
    case kSignedDouble: return static_cast<std::int32_t>(DoubleWord(words));
    case kUnsignedDouble:
      return reader == Reader::kDisplay ? static_cast<double>(static_cast<std::int32_t>(DoubleWord(words)))
                                        : static_cast<double>(DoubleWord(words));
    case kFloat: {
      const std::uint32_t bits = DoubleWord(words);
      float value = 0;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    default: return reader == Reader::kDisplay ? 0.0 : static_cast<std::int16_t>(WordAt(words, 0));
  }
}

// Step 2: integers carry their decimals in the value; a float too small to show is 0.
double Scaled(double value, int varType, int floatCount) {
  if (floatCount <= 0) return varType == kFloat && std::fabs(value) < 1.0 ? 0.0 : value;
  const double unit = std::pow(10.0, floatCount);
  if (varType == kFloat) return std::fabs(value) < 1.0 / unit ? 0.0 : value;
  return value / unit;
}

double ValueOf(const std::vector<WORD>& words, const tagNumberFormat& format, Reader reader) {
  const int varType = reader == Reader::kDisplay && (format.varType == kHexWord || format.varType == kHexDouble)
                          ? -1
                          : format.varType;
  return Scaled(RawValue(words, varType, reader), varType, format.floatCount);
}

// Steps 3 and 4: printed with the decimals, then its last characters when too long.
CString Printed(double value, const tagNumberFormat& format) {
  const int decimals = std::clamp(format.floatCount, 0, kMostDecimals);
  CString text;
  text.Format("%.*f", decimals, value);
  const int room = std::max(0, format.integerCount + decimals + 1 + (value < 0 ? 1 : 0));
  if (text.GetLength() > room) text = text.Right(room);
  return text;
}

CString Stars(int count) { return CString(std::string(static_cast<std::size_t>(std::max(0, count)), '*')); }

}  // namespace

CString NumberLiveText(const std::vector<WORD>& words, const tagNumberFormat& format, int password) {
  CString text;
  if (format.varType == kHexWord) {
    text.Format("%X", WordAt(words, 0));
    return text;
  }
  if (format.varType == kHexDouble) {
    text.Format("%X", DoubleWord(words));
    return text;
  }
  text = Printed(ValueOf(words, format, Reader::kNumber), format);
  return password ? Stars(text.GetLength()) : text;
}

CString DisplayKeyLiveText(const std::vector<WORD>& words, const tagNumberFormat& format, double min, double max) {
  const double value = ValueOf(words, format, Reader::kDisplay);
  const CString text = Printed(value, format);
  return value < min || value > max ? Stars(text.GetLength()) : text;
}

int NumberLimitState(const std::vector<WORD>& words, const tagNumberFormat& format, double upper, double lower) {
  const double value = ValueOf(words, format, Reader::kDisplay);
  if (value >= upper) return 1;
  if (value <= lower) return 2;
  return 0;
}

}  // namespace number_text
