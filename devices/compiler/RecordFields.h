// Typed fields of control records: values written in the width of a register's data type,
// the data formats of the 24-byte address record and their ranges. Values outside a type
// are held at its ends, so no record carries a wrapped limit.
#pragma once

#include "platform/win/WinTypes.h"

namespace record_fields {

// Positions of the "Var Type" lists of the register controls.
enum VarType { kBit = 0, kSignedWord, kUnsignedWord, kSignedDouble, kUnsignedDouble, kFloat, kHexWord, kHexDouble };

// Data formats of the address record (the u16 at 20, without the panel bit).
enum Format : WORD {
  kFormatBit = 0x0500,
  kFormatSignedWord = 0x0103,
  kFormatUnsignedWord = 0x0004,
  kFormatSignedDouble = 0x0105,
  kFormatUnsignedDouble = 0x0006,
  kFormatFloat = 0x0607,
  kFormatHexWord = 0x0409,
  kFormatHexDouble = 0x040A,
};

// The value held inside [low, high] (NaN gives 0, then held).
double Held(double value, double low, double high);
// Writes by "Var Type": unsigned word u16, signed double word i32, unsigned double word u32,
// float a 32-bit float, anything else i16. Returns the bytes written.
UINT PutTyped(BYTE* at, int varType, double value);
// The address record's format of a "Var Type" position, and its width in words.
WORD FormatOfVarType(int varType);
int WordsOfFormat(WORD format);
// The format of the register controls that only tell the width (word buttons, lists): data
// type positions 2 to 5 give their formats, anything else a signed word.
WORD FormatOfDataType(int varType);
// Maximum at 8 and minimum at 12 of an address record in the format's width and range.
void PutRange(BYTE* record, WORD format, double maximum, double minimum);
// The value range a number of i integer and d decimal places can show, held to the type.
void DigitRange(int varType, int integerPlaces, int decimalPlaces, double& maximum, double& minimum);

}  // namespace record_fields
