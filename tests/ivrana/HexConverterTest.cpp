#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ivrana/HexConverter.h"

namespace {

using ivrana::CHexConverter;

struct Converted {
  DWORD length = 0;
  DWORD base = 0;
  std::vector<BYTE> image;
};

// The text in an area of exactly its own size, as the file mode hands it over, so that a read
// past its end is caught.
Converted Convert(const std::string& text) {
  std::vector<char> input(text.begin(), text.end());
  std::vector<BYTE> output(input.size(), 0xEE);
  Converted result;
  DWORD inOut = static_cast<DWORD>(input.size());
  result.length = CHexConverter::HexToBin(output.data(), input.data(), inOut);
  result.base = inOut;
  result.image.assign(output.begin(), output.begin() + result.length);
  return result;
}

const std::string kLinear = ":020000040800F2\n";
const std::string kFirst = ":10100000000102030405060708090A0B0C0D0E0F68\n";
const std::string kSecond = ":10101000101112131415161718191A1B1C1D1E1F58\n";
const std::string kEnd = ":00000001FF\n";

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

TEST(HexConverter, ConvertsRecordsIntoAnImageFromItsBase) {
  for (const std::string& text : {kLinear + kFirst + kSecond + kEnd, Lower(kLinear + kFirst + kSecond + kEnd),
                                  "junk\r\n" + kLinear + kFirst + "\r\n" + kSecond + kEnd + "after the end"}) {
    const Converted converted = Convert(text);
    ASSERT_EQ(converted.length, 32u) << text;
    EXPECT_EQ(converted.base, 0x08001000u);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(converted.image[i], i);
  }
  // A gap stays zero; segment and linear parts both count; a start address is ignored.
  const Converted gapped = Convert(":020000021000EC\n:02000000AABB99\n:01001000CC23\n:0400000508000000EF\n" + kEnd);
  ASSERT_EQ(gapped.length, 17u);
  EXPECT_EQ(gapped.base, 0x10000u);
  EXPECT_EQ(gapped.image[1], 0xBB);
  EXPECT_EQ(gapped.image[2], 0);
  EXPECT_EQ(gapped.image[15], 0);
  EXPECT_EQ(gapped.image[16], 0xCC);
}

TEST(HexConverter, AnythingButAWholeCorrectFileGivesNothingAndSaysWhy) {
  const struct {
    const char* what;
    std::string text;
    const char* failure;
  } cases[] = {
      {"a wrong checksum after valid data", kLinear + kFirst + ":10101000101112131415161718191A1B1C1D1E1F59\n" + kEnd,
       "line 3: bad checksum"},
      {"a start segment address record", kFirst + ":0400000300000000F9\n" + kEnd, "line 2: unsupported record type 03"},
      {"no end record", kLinear + kFirst + kSecond, "no end record"},
      {"an extended address record of the wrong size", ":03000004080000F1\n" + kFirst + kEnd,
       "line 1: bad extended linear address record"},
      {"an extended address record with an address", ":020010040800E2\n" + kFirst + kEnd,
       "line 1: bad extended linear address record"},
      {"a record cut by the end of the text", kFirst + ":10101000101112131415", "line 2: record cut short"},
      {"a count cut by the end of the text", kFirst + ":1", "line 2: record cut short"},
      {"a record below the base", kSecond + kFirst + kEnd, "line 2: data below the first record's address"},
      {"a record beyond the area", ":020000040800F2\n:01000000AA55\n:01FF0000BB45\n" + kEnd,
       "line 3: data too far above the first record"},
      {"only an end record", kEnd, "line 1: no data before the end record"},
      {"empty", "", "no end record"},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(Convert(entry.text).length, 0u) << entry.what;
    std::vector<char> input(entry.text.begin(), entry.text.end());
    std::vector<BYTE> output(input.size() + 1);
    DWORD length = static_cast<DWORD>(input.size());
    std::string failure;
    EXPECT_EQ(CHexConverter::HexToBin(output.data(), input.data(), length, failure), 0u) << entry.what;
    EXPECT_EQ(failure, entry.failure) << entry.what;
  }
}

TEST(HexConverter, DigitsAndChecksums) {
  EXPECT_EQ(CHexConverter::HexDigit('7'), 7);
  EXPECT_EQ(CHexConverter::HexDigit('c'), 12);
  EXPECT_EQ(CHexConverter::HexDigit('F'), 15);
  EXPECT_EQ(CHexConverter::HexDigit('g'), 0);
  EXPECT_EQ(CHexConverter::ParseHex("0800F2", 4), 0x0800u);
  EXPECT_EQ(CHexConverter::ParseHex("aBcD1", 5), 0xABCD1u);
  EXPECT_TRUE(CHexConverter::CheckRecord("00000001FF", 10));
  EXPECT_FALSE(CHexConverter::CheckRecord("00000001FE", 10));
  EXPECT_FALSE(CHexConverter::CheckRecord("00000001FF", 9));
}

}  // namespace
