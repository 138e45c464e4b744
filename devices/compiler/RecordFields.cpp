/*
 * Writes numbers into raw record bytes, each held to the range of its target type before it is
 * narrowed. PutRange picks the type from an address record's format and passes both limits to
 * PutTyped, which holds the value through Held and stores 2 or 4 bytes. DigitRange works out
 * limits from digit counts and uses Held for the same purpose. The functions share no state and do
 * not check the size of the buffer they write to.
 */
#include "devices/compiler/RecordFields.h"

#include <cmath>
#include <cstring>

#include "devices/compiler/PackageBytes.h"

namespace record_fields {

namespace {

constexpr double kI16Min = -32768.0, kI16Max = 32767.0, kU16Max = 65535.0;
constexpr double kI32Min = -2147483648.0, kI32Max = 2147483647.0, kU32Max = 4294967295.0;

// The value is held to the finite float range first, because converting a larger double to float
// is undefined; 1e39 is stored as the largest float. The bits are taken with memcpy, so no pointer
// of another type is used on the float.
void PutFloat(BYTE* at, double value) {
  const float f = static_cast<float>(Held(value, -3.4028234663852886e38, 3.4028234663852886e38));
  DWORD bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  PutPackageU32(at, bits);
}

}  // namespace

double Held(double value, double low, double high) {
  // NaN compares false with both ends and would pass straight through, so it is replaced before
  // the comparison. Held(NaN, 5, 10) gives 5.
  if (std::isnan(value)) value = 0;
  return value < low ? low : value > high ? high : value;
}

UINT PutTyped(BYTE* at, int varType, double value) {
  switch (varType) {
    case kUnsignedWord:
      PutPackageU16(at, static_cast<WORD>(Held(value, 0, kU16Max)));
      return 2;
    case kSignedDouble:
      // Goes through a signed type because casting a negative double directly to an unsigned one
      // is undefined; -1 becomes 0xFFFFFFFF. Fractions are cut toward zero.
      PutPackageU32(at, static_cast<DWORD>(static_cast<long>(Held(value, kI32Min, kI32Max))));
      return 4;
    case kUnsignedDouble:
      PutPackageU32(at, static_cast<DWORD>(Held(value, 0, kU32Max)));
      return 4;
    case kFloat:
      PutFloat(at, value);
      return 4;
    default:
      PutPackageU16(at, static_cast<WORD>(static_cast<short>(Held(value, kI16Min, kI16Max))));
      return 2;
  }
}

WORD FormatOfVarType(int varType) {
  switch (varType) {
    case kUnsignedWord: return kFormatUnsignedWord;
    case kSignedDouble: return kFormatSignedDouble;
    case kUnsignedDouble: return kFormatUnsignedDouble;
    case kFloat: return kFormatFloat;
    case kHexWord: return kFormatHexWord;
    case kHexDouble: return kFormatHexDouble;
    default: return kFormatSignedWord;
  }
}

WORD FormatOfDataType(int varType) {
  // Relies on kUnsignedWord to kFloat being consecutive in VarType; the hex positions after them
  // give a signed word here, unlike in FormatOfVarType.
  return varType >= kUnsignedWord && varType <= kFloat ? FormatOfVarType(varType) : WORD{kFormatSignedWord};
}

int WordsOfFormat(WORD format) {
  return format == kFormatSignedDouble || format == kFormatUnsignedDouble || format == kFormatFloat ||
                 format == kFormatHexDouble
             ? 2
             : 1;
}

// The record needs at least 16 bytes. A one-word format writes only bytes 8-9 and 12-13 and leaves
// 10-11 and 14-15 as they were.
void PutRange(BYTE* record, WORD format, double maximum, double minimum) {
  switch (format) {
    case kFormatUnsignedWord:
      PutTyped(record + 8, kUnsignedWord, maximum);
      PutTyped(record + 12, kUnsignedWord, minimum);
      break;
    case kFormatSignedDouble:
      PutTyped(record + 8, kSignedDouble, maximum);
      PutTyped(record + 12, kSignedDouble, minimum);
      break;
    case kFormatUnsignedDouble:
      PutTyped(record + 8, kUnsignedDouble, maximum);
      PutTyped(record + 12, kUnsignedDouble, minimum);
      break;
    case kFormatFloat:
      PutTyped(record + 8, kFloat, maximum);
      PutTyped(record + 12, kFloat, minimum);
      break;
    case kFormatHexWord:
      // Hex formats take their full range and ignore both arguments. PutTyped has no hex case, and
      // its default would hold 0xFFFF at 32767.
      PutPackageU16(record + 8, 0xFFFF);
      PutPackageU16(record + 12, 0);
      break;
    case kFormatHexDouble:
      PutPackageU32(record + 8, 0xFFFFFFFF);
      PutPackageU32(record + 12, 0);
      break;
    default:
      PutTyped(record + 8, kSignedWord, maximum);
      PutTyped(record + 12, kSignedWord, minimum);
      break;
  }
}

void DigitRange(int varType, int integerPlaces, int decimalPlaces, double& maximum, double& minimum) {
  const int i = integerPlaces < 0 ? 0 : integerPlaces, d = decimalPlaces < 0 ? 0 : decimalPlaces;
  // Integer types count the decimal places as further digits of one whole number. With 3 and 2
  // places a float gets 1000 - 0.01 = 999.99, while an integer gets 10^5 - 1 = 99999, which a
  // signed word then holds at 32767.
  maximum = varType == kFloat ? std::pow(10.0, i) - std::pow(10.0, -d) : std::pow(10.0, i + d) - 1;
  minimum = -maximum;
  double low = kI16Min, high = kI16Max;
  switch (varType) {
    case kUnsignedWord: case kHexWord: low = 0, high = kU16Max; break;
    case kSignedDouble: low = kI32Min, high = kI32Max; break;
    case kUnsignedDouble: case kHexDouble: low = 0, high = kU32Max; break;
    case kFloat: low = -3.4e38, high = 3.4e38; break;
    default: break;
  }
  maximum = Held(maximum, low, high);
  // The mirrored minimum becomes 0 for unsigned and hex types, and -99999 becomes -32768 for a
  // signed word.
  minimum = Held(minimum, low, high);
}

}  // namespace record_fields
