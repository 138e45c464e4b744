// Intel HEX text into a flat image: the firmware file mode loads HEX files through it. No
// state: every function is a plain function of its arguments.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win/WinTypes.h"

namespace ivrana {

class CHexConverter {
 public:
  CHexConverter() = default;
  ~CHexConverter() = default;

  // Converts `length` bytes of text into `output`, an area of as many bytes. Returns the image
  // length (from the base to the end of the last data record), or 0 when the text is not a
  // whole, correct HEX file or a record would land below the base or outside the area. On
  // success `length` holds the base address, the full address of the first data record.
  static DWORD HexToBin(BYTE* output, const char* text, DWORD& length);
  // The same; when it gives 0, `failure` says why, with the line where it is known
  // ("line 3: bad checksum").
  static DWORD HexToBin(BYTE* output, const char* text, DWORD& length, std::string& failure);
  // The record after a ':' with `available` characters of text from there: true when it is
  // all there and its checksum is right.
  static bool CheckRecord(const char* text, std::size_t available);
  // The value of `digits` hexadecimal digits, most significant first.
  static DWORD ParseHex(const char* text, int digits);
  // 0–15 for a hexadecimal digit of either case, 0 for any other character.
  static BYTE HexDigit(char character);
};

}  // namespace ivrana
