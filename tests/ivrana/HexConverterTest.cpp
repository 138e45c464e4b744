/*
 * Checks the conversion of Intel HEX text into a binary image, in two forms: HexToBin writes into
 * an area given by the caller, while Convert fills a HexImage that carries its own bytes, base and
 * failure text. Short hand-written files are compared with known bytes or exact failure messages.
 * Larger ones are generated from address blocks and compared byte for byte with what objcopy makes
 * of the same text, so that program must be installed. The last tests cover the flash size limit
 * and the digit and checksum helpers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ivrana/DeviceModels.h"
#include "ivrana/HexConverter.h"
#include "support/ToolRun.h"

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
  // The 0xEE filler makes gaps visible: a zero read back later was written by the converter and
  // was not there before.
  std::vector<BYTE> output(input.size(), 0xEE);
  Converted result;
  // This argument goes in as the length of the text and comes back as the image's base address.
  DWORD inOut = static_cast<DWORD>(input.size());
  result.length = CHexConverter::HexToBin(output.data(), input.data(), inOut);
  result.base = inOut;
  result.image.assign(output.begin(), output.begin() + result.length);
  return result;
}

// The linear record sets the upper address half to 0x0800 and the first data record starts at
// 0x1000, hence the base 0x08001000 expected below.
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
  // The same image must come from upper case, from lower case, and from text with junk before the
  // first record, a blank line between records and words after the end record.
  for (const std::string& text : {kLinear + kFirst + kSecond + kEnd, Lower(kLinear + kFirst + kSecond + kEnd),
                                  "junk\r\n" + kLinear + kFirst + "\r\n" + kSecond + kEnd + "after the end"}) {
    const Converted converted = Convert(text);
    ASSERT_EQ(converted.length, 32u) << text;
    EXPECT_EQ(converted.base, 0x08001000u);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(converted.image[i], i);
  }
  // A gap stays zero; segment and linear parts both count; a start address is ignored.
  const Converted gapped = Convert(":020000021000EC\n:02000000AABB99\n:01001000CC23\n:0400000508000000EF\n" + kEnd);
  // Segment 0x1000 times 16 gives 0x10000, where AA and BB go. CC lands at 0x10010, offset 16, so
  // the image is 17 bytes long with zeros at offsets 2 to 15.
  ASSERT_EQ(gapped.length, 17u);
  EXPECT_EQ(gapped.base, 0x10000u);
  EXPECT_EQ(gapped.image[1], 0xBB);
  EXPECT_EQ(gapped.image[2], 0);
  EXPECT_EQ(gapped.image[15], 0);
  EXPECT_EQ(gapped.image[16], 0xCC);
}

TEST(HexConverter, AnythingButAWholeCorrectFileGivesNothingAndSaysWhy) {
  // Failure texts are matched exactly, with lines counted from 1, so a reworded message in the
  // converter must be changed here too. The overflow case puts its first byte at 0xFFFFFFFF, and
  // the second has no 32-bit address left.
  const struct {
    const char* what;
    std::string text;
    const char* failure;
  } cases[] = {
      {"a wrong checksum after valid data", kLinear + kFirst + ":10101000101112131415161718191A1B1C1D1E1F59\n" + kEnd,
       "line 3: bad checksum"},
      {"a start segment address record", kFirst + ":0400000300000000F9\n" + kEnd,
       "line 2: record type 03 (start segment address) is not taken"},
      {"an unknown record type", kFirst + ":0000000AF6\n" + kEnd, "line 2: unsupported record type 0A"},
      {"no end record", kLinear + kFirst + kSecond, "no end record"},
      {"an extended address record of the wrong size", ":03000004080000F1\n" + kFirst + kEnd,
       "line 1: bad extended linear address record"},
      {"an extended address record with an address", ":020010040800E2\n" + kFirst + kEnd,
       "line 1: bad extended linear address record"},
      {"a record cut by the end of the text", kFirst + ":10101000101112131415", "line 2: record cut short"},
      {"a count cut by the end of the text", kFirst + ":1", "line 2: record cut short"},
      {"a record cut by a line end", kFirst + ":101010001011121314\n" + kEnd, "line 2: record cut short"},
      {"a record cut by the next record", kFirst + ":10101000101112131415" + kEnd, "line 2: record cut short"},
      {"data past the 32-bit address space", ":02000004FFFFFC\n:02FFFF00AABB9B\n" + kEnd,
       "line 2: data past the 32-bit address space"},
      {"only an end record", kEnd, "line 1: no data before the end record"},
      {"empty", "", "no end record"},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(Convert(entry.text).length, 0u) << entry.what;
    std::vector<char> input(entry.text.begin(), entry.text.end());
    // The spare byte keeps this vector from being empty when the text is.
    std::vector<BYTE> output(input.size() + 1);
    DWORD length = static_cast<DWORD>(input.size());
    std::string failure;
    EXPECT_EQ(CHexConverter::HexToBin(output.data(), input.data(), length, failure), 0u) << entry.what;
    EXPECT_EQ(failure, entry.failure) << entry.what;
  }
}

// One HEX record of `type` at the 16-bit `address` with its data.
std::string HexRecordText(BYTE type, DWORD address, const std::vector<BYTE>& data) {
  // The count is a single byte, so data may hold at most 255 bytes.
  std::vector<BYTE> raw = {static_cast<BYTE>(data.size()), static_cast<BYTE>(address >> 8),
                           static_cast<BYTE>(address & 0xFF), type};
  raw.insert(raw.end(), data.begin(), data.end());
  unsigned sum = 0;
  for (BYTE b : raw) sum += b;
  // The checksum brings the sum of all record bytes to zero modulo 256. An end record sums to 1
  // and gets FF, which gives :00000001FF; when the low byte of the sum is already 0, the cast
  // turns 0x100 into 0.
  raw.push_back(static_cast<BYTE>(0x100 - (sum & 0xFF)));
  std::string text = ":";
  char hex[3];
  for (BYTE b : raw) {
    std::snprintf(hex, sizeof hex, "%02X", b);
    text += hex;
  }
  return text + "\n";
}

// A block of `length` bytes at a full address, written as 16-byte records.
struct HexBlock {
  DWORD address;
  DWORD length;
};

// The blocks' records in the order given (record by record, blocks one after the other), each
// preceded by an extended linear address record where its upper half changes; `lastFirst`
// moves the file's last data record to the front.
std::string HexOfBlocks(const std::vector<HexBlock>& blocks, bool lastFirst = false) {
  std::vector<std::string> records;
  // No 16-bit upper half can equal this value, so the first data record is sure to get an address
  // record.
  DWORD upper = 0xFFFFFFFF;
  for (const HexBlock& block : blocks) {
    // The last record of a block may be short: 40 bytes become records of 16, 16 and 8.
    for (DWORD at = 0; at < block.length; at += 16) {
      const DWORD address = block.address + at;
      std::vector<BYTE> data;
      // Each value follows from the byte's own address, so data placed at a slightly wrong offset
      // differs from the reference.
      for (DWORD i = 0; i < 16 && at + i < block.length; ++i) data.push_back(static_cast<BYTE>((address + i) * 7 + 3));
      std::string text;
      // With lastFirst every record carries its own address record, since the rotation below would
      // otherwise part a data record from the upper half it relies on.
      if (address >> 16 != upper || lastFirst) {
        upper = address >> 16;
        text += HexRecordText(4, 0, {static_cast<BYTE>(upper >> 8), static_cast<BYTE>(upper & 0xFF)});
      }
      records.push_back(text + HexRecordText(0, address & 0xFFFF, data));
    }
  }
  // The 40-byte block then reads 0x08001020, 0x08001000, 0x08001010, so a converter that took its
  // base from the first record would fail.
  if (lastFirst) std::rotate(records.begin(), records.end() - 1, records.end());
  std::string text;
  for (const std::string& record : records) text += record;
  return text + HexRecordText(1, 0, {});
}

std::string BinaryFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The image objcopy makes of the same file is the reference: from the lowest address to the
// highest, gaps filled with zeros, whatever order the records come in.
TEST(HexConverter, OutOfOrderAndFarApartRecordsGiveWhatObjcopyGives) {
  char pattern[] = "/tmp/hex-objcopy-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path folder = pattern;
  // The 4 KiB image with one record moved to the end of its file.
  std::vector<HexBlock> movedRecord;
  // The record at offset 2048 is left out here and appended after the loop; all 256 records are
  // present, one of them out of place.
  for (DWORD at = 0; at < 4096; at += 16)
    if (at != 2048) movedRecord.push_back({0x08001000 + at, 16});
  movedRecord.push_back({0x08001000 + 2048, 16});
  // Each length runs from the lowest address to the end of the highest record: for the descending
  // blocks 0x08002020 - 0x08001000 = 0x1020.
  const struct {
    const char* what;
    std::string text;
    DWORD base;
    DWORD length;
  } cases[] = {
      {"records out of address order",
       HexOfBlocks({{0x08001000, 16}, {0x08001030, 16}, {0x08001010, 16}, {0x08001020, 16}}), 0x08001000, 64},
      {"a 4 KiB image with one record at the end of the file", HexOfBlocks(movedRecord), 0x08001000, 4096},
      {"the file's first record is not its lowest", HexOfBlocks({{0x08001000, 40}}, true), 0x08001000, 40},
      {"descending blocks", HexOfBlocks({{0x08002000, 32}, {0x08001000, 32}}), 0x08001000, 0x1020},
      {"two records far apart in a short file", HexOfBlocks({{0x08001000, 16}, {0x08003000, 16}}), 0x08001000, 0x2010},
      {"a configuration block beyond the next 64 KiB", HexOfBlocks({{0x0800F000, 300}, {0x08020000, 20}}), 0x0800F000,
       0x11014},
  };
  for (const auto& c : cases) {
    const std::filesystem::path hex = folder / "in.hex";
    const std::filesystem::path bin = folder / "out.bin";
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before objcopy opens it.
    std::ofstream(hex, std::ios::binary) << c.text;
    const tool_test::ToolRun objcopy =
        tool_test::RunProgram("objcopy", "-I ihex -O binary " + hex.string() + " " + bin.string());
    ASSERT_EQ(objcopy.exitCode, 0) << c.what << objcopy.output;
    const std::string reference = BinaryFileBytes(bin);
    // Holds the table's own length against objcopy first, so a wrong expectation is not mistaken
    // for a converter error.
    ASSERT_EQ(reference.size(), c.length) << c.what;

    ivrana::HexImage image;
    ASSERT_TRUE(CHexConverter::Convert(c.text.data(), c.text.size(), image)) << c.what << ": " << image.failure;
    EXPECT_EQ(image.base, c.base) << c.what;
    EXPECT_TRUE(std::string(image.bytes.begin(), image.bytes.end()) == reference) << c.what;
    // The area form gives the same where the area holds the image, and refuses where it cannot.
    std::vector<char> input(c.text.begin(), c.text.end());
    // The vector always has room for the whole image, but the converter is told only the text's
    // length. A refusal thus rests on the declared size, and a write past it would still land
    // inside this vector.
    std::vector<BYTE> output(std::max<std::size_t>(input.size(), c.length));
    DWORD inOut = static_cast<DWORD>(input.size());
    std::string failure;
    const DWORD length = CHexConverter::HexToBin(output.data(), input.data(), inOut, failure);
    // Two distant records make 116 characters of text but an image of 0x2010 (8208) bytes, so that
    // case must be refused; four adjoining records take more text than their 64 bytes of image.
    if (c.length <= input.size()) {
      EXPECT_EQ(length, c.length) << c.what << failure;
      EXPECT_EQ(inOut, c.base) << c.what;
    } else {
      EXPECT_EQ(length, 0u) << c.what;
      EXPECT_NE(failure.find("larger than the output area"), std::string::npos) << c.what << failure;
    }
  }
  std::filesystem::remove_all(folder);
}

TEST(HexConverter, AFileSpanningMoreThanTheLargestFlashIsRefusedAsSuch) {
  const std::size_t flash = ivrana::LargestFlashBytes();
  // Exactly the largest flash converts; one byte more does not, and says so.
  const std::string fits = HexOfBlocks({{0x08000000, 16}, {static_cast<DWORD>(0x08000000 + flash - 16), 16}});
  ivrana::HexImage image;
  ASSERT_TRUE(CHexConverter::Convert(fits.data(), fits.size(), image)) << image.failure;
  EXPECT_EQ(image.bytes.size(), flash);
  // Starting one byte later, the last record ends at 0x08000000 + flash inclusive, which makes the
  // span flash + 1 bytes.
  const std::string larger = HexOfBlocks({{0x08000000, 16}, {static_cast<DWORD>(0x08000000 + flash - 15), 16}});
  EXPECT_FALSE(CHexConverter::Convert(larger.data(), larger.size(), image));
  EXPECT_TRUE(image.tooLarge);
  // The same image object held a full flash of bytes from the conversion before, so a refusal must
  // also clear an earlier result.
  EXPECT_TRUE(image.bytes.empty());
  EXPECT_NE(image.failure.find("larger than the device's flash (1048576 bytes)"), std::string::npos) << image.failure;
  // A file that is wrong is not called too large.
  const std::string wrong = kFirst + ":0400000300000000F9\n" + kEnd;
  EXPECT_FALSE(CHexConverter::Convert(wrong.data(), wrong.size(), image));
  // The flag was set by the refusal before, so this also shows that each conversion resets it.
  EXPECT_FALSE(image.tooLarge);
}

TEST(HexConverter, DigitsAndChecksums) {
  EXPECT_EQ(CHexConverter::HexDigit('7'), 7);
  EXPECT_EQ(CHexConverter::HexDigit('c'), 12);
  EXPECT_EQ(CHexConverter::HexDigit('F'), 15);
  // A character that is no hex digit gives 0, the same as '0', so the result alone cannot tell a
  // caller that the text was bad.
  EXPECT_EQ(CHexConverter::HexDigit('g'), 0);
  // The second argument is the number of digits to read: the F2 behind the first four is left
  // alone. An odd number works too, as the next line shows.
  EXPECT_EQ(CHexConverter::ParseHex("0800F2", 4), 0x0800u);
  EXPECT_EQ(CHexConverter::ParseHex("aBcD1", 5), 0xABCD1u);
  // The text is passed without its colon. The bytes 00 00 00 01 FF sum to 0x100, whose low byte is
  // 0; with FE the sum is 0xFF and the check fails. Nine digits do not make whole bytes and are
  // refused.
  EXPECT_TRUE(CHexConverter::CheckRecord("00000001FF", 10));
  EXPECT_FALSE(CHexConverter::CheckRecord("00000001FE", 10));
  EXPECT_FALSE(CHexConverter::CheckRecord("00000001FF", 9));
}

}  // namespace
