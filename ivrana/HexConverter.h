// Intel HEX text into a flat image: the firmware file mode loads HEX files through it. No
// state: every function is a plain function of its arguments.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

namespace ivrana {

// A converted file: the bytes from the lowest address any data record gives to the end of the
// highest one, gaps 0; or why there is none.
struct HexImage {
  std::vector<BYTE> bytes;
  DWORD base = 0;
  std::string failure;
  // The file is correct but spans more than the device's flash.
  bool tooLarge = false;
};

class CHexConverter {
 public:
  CHexConverter() = default;
  ~CHexConverter() = default;

  // Converts `size` bytes of text. Records may come in any address order and far apart: the
  // image runs from the lowest to the highest address, as long as that span stays within
  // `largest` bytes (the largest flash of the devices served). False with `failure` set (with
  // the line where it is known: "line 3: bad checksum") when the text is not a whole, correct
  // HEX file or spans more than `largest`.
  static bool Convert(const char* text, std::size_t size, HexImage& image, std::size_t largest);
  static bool Convert(const char* text, std::size_t size, HexImage& image);
  // A HEX file of the largest flash has well under a tenth of this; a longer text is refused
  // before it is read (the tools) or converted.
  static constexpr std::size_t kLargestText = 256u * 1024 * 1024;
  // False with `image` refused as too large when a text of `size` bytes is past kLargestText.
  static bool TextSizeTaken(unsigned long long size, HexImage& image);
  // Converts `length` bytes of text into `output`, an area of as many bytes. Returns the image
  // length (from the lowest address to the end of the highest record), or 0 when the text does
  // not convert or its image would not fit the area. On success `length` holds the base
  // address, the lowest address of the image.
  static DWORD HexToBin(BYTE* output, const char* text, DWORD& length);
  // The same; when it gives 0, `failure` says why.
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
