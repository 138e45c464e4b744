// What a number control shows while the PC simulation runs, worked out from the register's
// live words alone: the value read by the value type, scaled by the decimals, printed, cut to
// the digits the control has room for and starred where it must not show.
#pragma once

#include <vector>

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

struct tagNumberFormat {
  int varType = 1;       // "Var Type"
  int integerCount = 5;  // "Integer Count"
  int floatCount = 0;    // "Float Count"
};

namespace number_text {

// Value types of "Var Type".
enum VarType { kBit = 0, kSignedWord, kUnsignedWord, kSignedDouble, kUnsignedDouble, kFloat, kHexWord, kHexDouble };

// The number control: hexadecimal types print the word or double word in hex as they are;
// others are scaled, printed and cut, and every character is a star with `password`.
CString NumberLiveText(const std::vector<WORD>& words, const tagNumberFormat& format, int password);
// The number-or-password display: hexadecimal types read 0, the unsigned double word reads
// signed; a value outside min..max shows only stars.
CString DisplayKeyLiveText(const std::vector<WORD>& words, const tagNumberFormat& format, double min, double max);
// Where the live value stands against the limits: 1 at or above `upper`, else 2 at or below
// `lower`, else 0. The value is read as the display reads it.
int NumberLimitState(const std::vector<WORD>& words, const tagNumberFormat& format, double upper, double lower);

}  // namespace number_text
