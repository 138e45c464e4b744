// The Modbus RTU routines: CRC, request frames, reply checks and the download block scramble.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "comm/ModbusRtuCodec.h"

namespace {

using Bytes = std::vector<BYTE>;

// Each pass reads one two-digit byte and moves on by the count that %n stored, which sscanf leaves
// out of its return value, so 1 means a byte was read. For "CD 01" the steps are 2 and then 3
// characters, the blank included. The loop ends at the end of the text or at the first thing that
// is not hex, and an empty text gives no bytes. The text must not be null.
Bytes FromHex(const char* hex) {
  Bytes bytes;
  unsigned value = 0;
  int used = 0;
  while (std::sscanf(hex, " %2x%n", &value, &used) == 1) {
    bytes.push_back(static_cast<BYTE>(value));
    hex += used;
  }
  return bytes;
}

// Frames are compared as text so that a failed check prints readable bytes. The four characters of
// the buffer are exactly a blank, two digits and the terminator.
std::string ToHex(const BYTE* data, int length) {
  std::string text;
  char part[4];
  for (int i = 0; i < length; ++i) {
    std::snprintf(part, sizeof part, i ? " %02X" : "%02X", data[i]);
    text += part;
  }
  return text;
}

// Words in host order, the way callers hand over write data.
Bytes HostWords(const std::vector<WORD>& words) {
  Bytes bytes(words.size() * 2);
  // The data pointer of an empty vector may be null, which memcpy must not be given even for zero
  // bytes.
  if (!words.empty()) std::memcpy(bytes.data(), words.data(), bytes.size());
  return bytes;
}

// Values 0x0100, 0x0101, 0x0102 and so on differ in both bytes and from word to word, so swapped
// bytes or a skipped word show up in a frame as something other than 01 00 01 01.
Bytes Counting(int words) {
  std::vector<WORD> values;
  for (int i = 0; i < words; ++i) values.push_back(static_cast<WORD>(0x0100 + i));
  return HostWords(values);
}

}  // namespace

// Pins the CRC in three steps: fixed values first, then the fast paths against a slow reference,
// then the order of the two CRC bytes in a frame. A length of zero or below leaves the start value
// 0xFFFF, so a negative length reads nothing.
TEST(ModbusCrc, CheckValueAppendAndCheck) {
  const char* digits = "123456789";
  EXPECT_EQ(ModbusCrc16(reinterpret_cast<const BYTE*>(digits), 9), 0x4B37);
  EXPECT_EQ(ModbusCrc16(reinterpret_cast<const BYTE*>(digits), 0), 0xFFFF);
  EXPECT_EQ(ModbusCrc16(reinterpret_cast<const BYTE*>(digits), -5), 0xFFFF);
  // Long blocks go eight bytes at a time, from 64 bytes on 16 at a time folded forward in
  // four lanes, and from 256 bytes on (where the processor can) 256 at a time in sixteen: every
  // length and start (through the lanes, the single folds and the tail) agrees with the
  // bit-serial definition, also for all-ones and all-zero blocks.
  auto serialCrc = [](const BYTE* data, int length) {
    // The reference works with the lowest bit first: shift right and, when a 1 falls out,
    // exclusive-or with 0xA001. It shares no code with ModbusCrc16, so an error in the block
    // folding cannot hide in both.
    WORD serial = 0xFFFF;
    for (int i = 0; i < length; ++i) {
      serial = static_cast<WORD>(serial ^ data[i]);
      for (int bit = 0; bit < 8; ++bit) serial = static_cast<WORD>((serial & 1) ? (serial >> 1) ^ 0xA001 : serial >> 1);
    }
    return serial;
  };
  // 600 bytes hold two blocks of 256 and a rest of 88, so the widest path, a 64-byte step and the
  // tail all get their turn. The seed is fixed, which makes a failure repeatable, and the top byte
  // is taken because the low bits of such a generator repeat after short periods.
  Bytes block(600);
  std::uint32_t seed = 12345;
  for (BYTE& value : block) value = static_cast<BYTE>((seed = seed * 1103515245u + 12345u) >> 24);
  // Starts 1 and 3 put the data off any even boundary. The check is an ASSERT so that one broken
  // path stops at its first start and length instead of printing hundreds of failures.
  for (int start : {0, 1, 3})
    for (int length = 0; length + start <= static_cast<int>(block.size()); ++length)
      ASSERT_EQ(ModbusCrc16(block.data() + start, length), serialCrc(block.data() + start, length)) << start << "+" << length;
  // The lengths lie on or beside the points where the method changes, such as 64 and 65 or 511 and
  // 512.
  for (BYTE fill : {BYTE{0x00}, BYTE{0xFF}}) {
    const Bytes flat(600, fill);
    for (int length : {64, 65, 127, 128, 200, 256, 511, 512, 600})
      EXPECT_EQ(ModbusCrc16(flat.data(), length), serialCrc(flat.data(), length)) << int{fill} << " " << length;
  }
  // 100003 bytes are 390 blocks of 256 and a rest of 163, so an error that builds up over many
  // folds would appear here.
  Bytes large(100003);
  for (BYTE& value : large) value = static_cast<BYTE>((seed = seed * 1103515245u + 12345u) >> 24);
  EXPECT_EQ(ModbusCrc16(large.data(), static_cast<int>(large.size())), serialCrc(large.data(), static_cast<int>(large.size())));

  // Nine data bytes and two for the CRC. The length given to ModbusAppendCrc counts those two, so
  // 11 places them at 9 and 10, low byte first: 0x4B37 becomes 37 4B. The high byte is also the
  // return value.
  BYTE frame[11];
  std::memcpy(frame, digits, 9);
  EXPECT_EQ(ModbusAppendCrc(frame, 11), 0x4B);
  EXPECT_EQ(frame[9], 0x37);
  EXPECT_EQ(frame[10], 0x4B);
  EXPECT_TRUE(ModbusCheckCrc(frame, 11));
  // One changed bit must be noticed, and a single byte is too short to hold a CRC at all.
  frame[4] ^= 0x01;
  EXPECT_FALSE(ModbusCheckCrc(frame, 11));
  EXPECT_FALSE(ModbusCheckCrc(frame, 1));

  // A known request of the standard: read 1 register at 0 of station 1.
  Bytes read = FromHex("01 03 00 00 00 01 00 00");
  // The two zeros at the end of the text only make room; the CRC is worked out over the first six
  // bytes and replaces them.
  ModbusAppendCrc(read.data(), 8);
  EXPECT_EQ(ToHex(read.data(), 8), "01 03 00 00 00 01 84 0A");
}

// Each row fills a request, builds it and compares the outcome, with most limits tried at the last
// accepted count and at the first refused one. New functions or limits belong in the table, as the
// loop below it treats all rows alike.
TEST(ModbusRequest, FramesOfEveryFunction) {
  const Bytes coils = FromHex("CD 01");
  // 246 bytes are exactly 1968 coils at eight to a byte.
  const Bytes manyCoils(246, 0xA5);
  struct Case {
    const char* what;
    BYTE function;
    DWORD readAddress;
    WORD readCount;
    DWORD writeAddress;
    WORD writeCount;
    Bytes data;
    const char* head;  // the frame's first bytes after station and function; null: refused
    // Length of the whole request, CRC included; 0 when it is refused.
    int requestLength;
    // Length of the whole reply, CRC included. Three registers give 3 bytes of head, 6 of data and
    // 2 of CRC, which is 11; 37 coils need 5 data bytes and give 10.
    int expectedLength;
  };
  // The write limits keep a frame within 255 bytes. Function 16 needs 9 bytes besides its data, so
  // 123 registers make 9 + 246 = 255 and 124 would make 257. Function 23 needs 13, which leaves
  // room for 121 words, and the block writes need 11, which leaves room for 122. Long addresses go
  // low word first: 0x00012345 is sent as 23 45 00 01.
  const Case cases[] = {
      {"coils", 1, 0x13, 37, 0, 0, {}, "00 13 00 25", 8, 10},
      {"inputs, the most", 2, 0, 1984, 0, 0, {}, "00 00 07 C0", 8, 253},
      {"inputs, one too many", 2, 0, 1985, 0, 0, {}, nullptr, 0, 0},
      {"registers", 3, 0x6B, 3, 0, 0, {}, "00 6B 00 03", 8, 11},
      {"registers, none", 3, 0x6B, 0, 0, 0, {}, nullptr, 0, 0},
      {"registers, the most", 4, 1, 124, 0, 0, {}, "00 01 00 7C", 8, 253},
      {"registers, 125", 4, 1, 125, 0, 0, {}, nullptr, 0, 0},
      {"panel status", 90, 0x1234, 2, 0, 0, {}, "12 34 00 02", 8, 9},
      {"panel read 92", 92, 7, 1, 0, 0, {}, "00 07 00 01", 8, 7},
      {"identification", 96, 0, 16, 0, 0, {}, "00 00 00 10", 8, 37},
      {"panel read 100", 100, 0xFFFF, 124, 0, 0, {}, "FF FF 00 7C", 8, 253},
      {"coil on", 5, 0, 0, 0xAC, 7, {}, "00 AC FF 00", 8, 8},
      {"coil off", 5, 0, 0, 0xAC, 0, {}, "00 AC 00 00", 8, 8},
      {"one register", 6, 0, 0, 1, 0, HostWords({0x0003}), "00 01 00 03", 8, 8},
      {"one register, no data", 6, 0, 0, 1, 0, {}, nullptr, 0, 0},
      {"panel write 97", 97, 0, 0, 0x20, 0, HostWords({0xBEEF}), "00 20 BE EF", 8, 8},
      {"panel write 99", 99, 0, 0, 0x21, 0, HostWords({0x0102}), "00 21 01 02", 8, 8},
      {"coils written", 15, 0, 0, 0x13, 10, coils, "00 13 00 0A 02 CD 01", 11, 8},
      {"coils written, the most", 15, 0, 0, 0, 1968, manyCoils, "00 00 07 B0 F6 A5", 255, 8},
      {"coils written, 1969", 15, 0, 0, 0, 1969, manyCoils, nullptr, 0, 0},
      {"coils written, 1984", 15, 0, 0, 0, 1984, manyCoils, nullptr, 0, 0},
      {"registers written", 16, 0, 0, 1, 2, HostWords({0x000A, 0x0102}), "00 01 00 02 04 00 0A 01 02", 13, 8},
      {"registers written, the most", 16, 0, 0, 1, 123, Counting(124), "00 01 00 7B F6 01 00 01 01", 255, 8},
      {"registers written, 124", 16, 0, 0, 1, 124, Counting(124), nullptr, 0, 0},
      {"registers written, none", 16, 0, 0, 1, 0, Counting(1), nullptr, 0, 0},
      {"panel write 91", 91, 0, 0, 2, 1, HostWords({0x1122}), "00 02 00 01 02 11 22", 11, 7},
      {"panel write 93", 93, 0, 0, 2, 1, HostWords({0x1122}), "00 02 00 01 02 11 22", 11, 7},
      {"panel write 101, 124", 101, 0, 0, 2, 124, Counting(124), nullptr, 0, 0},
      {"panel write 101", 101, 0, 0, 2, 1, HostWords({0x1122}), "00 02 00 01 02 11 22", 11, 8},
      {"read and write", 23, 3, 6, 0x0E, 3, HostWords({0x00FF, 0x00FF, 0x00FF}),
       "00 03 00 06 00 0E 00 03 06 00 FF 00 FF 00 FF", 19, 17},
      {"read and write, the most", 23, 3, 124, 0x0E, 121, Counting(122), "00 03 00 7C 00 0E 00 79 F2 01 00", 255, 253},
      {"read and write, 122 written", 23, 3, 1, 0x0E, 122, Counting(122), nullptr, 0, 0},
      {"read and write, 125 read", 23, 3, 125, 0x0E, 1, Counting(1), nullptr, 0, 0},
      {"long read", 94, 0x00012345, 0, 0, 0, {}, nullptr, 0, 0},
      {"long read, 4", 94, 0x00012345, 4, 0, 0, {}, "23 45 00 01 00 04", 10, 15},
      {"long read, 125", 94, 0x00012345, 125, 0, 0, {}, nullptr, 0, 0},
      {"block write", 95, 0, 0, 0x10000, 120, Counting(122), "00 00 00 01 00 78 F0 01 00 01 01", 251, 10},
      {"block write, the most", 98, 0, 0, 0x10000, 122, Counting(122), "00 00 00 01 00 7A F4 01 00", 255, 10},
      {"block write, 123", 95, 0, 0, 0x10000, 123, Counting(123), nullptr, 0, 0},
      {"block write, none", 98, 0, 0, 0x10000, 0, Counting(1), nullptr, 0, 0},
      {"unknown function", 7, 0, 1, 0, 1, Counting(1), nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tagModbusRequest request{};
    request.requestLength = 99;  // a previous frame's length is cleared first
    request.station = 0xF8;
    request.function = c.function;
    request.readAddress = c.readAddress;
    request.readCount = c.readCount;
    request.writeAddress = c.writeAddress;
    request.writeCount = c.writeCount;
    Bytes data = c.data;
    // A row without data passes a null pointer, which is what gets "one register, no data" refused
    // while reads and coil writes do without it.
    request.writeData = data.empty() ? nullptr : data.data();
    const BYTE high = ModbusBuildRequest(request);
    EXPECT_EQ(request.requestLength, c.requestLength);
    if (!c.head) {
      EXPECT_EQ(request.state, kModbusStateRefused);
      EXPECT_EQ(high, 0);
      // A refused request promises only its state, a length of 0 and a return of 0, so the frame
      // is not looked at.
      continue;
    }
    EXPECT_EQ(request.state, kModbusStateBuilt);
    EXPECT_EQ(request.expectedLength, c.expectedLength);
    const Bytes head = FromHex(c.head);
    EXPECT_EQ(request.frame[0], 0xF8);
    EXPECT_EQ(request.frame[1], c.function);
    // Only as many bytes as the row lists are compared; the CRC check below covers the rest of the
    // frame.
    EXPECT_EQ(ToHex(request.frame + 2, static_cast<int>(head.size())), ToHex(head.data(), static_cast<int>(head.size())));
    EXPECT_TRUE(ModbusCheckCrc(request.frame, request.requestLength));
    EXPECT_EQ(high, request.frame[request.requestLength - 1]);
  }
}

// Any count other than zero means "on" for function 5, and the build replaces it in the request
// itself with 0xFF00, the value sent. A caller's own 7 is therefore gone afterwards.
TEST(ModbusRequest, CoilValueRewritesTheCountField) {
  tagModbusRequest request{};
  request.station = 1;
  request.function = 5;
  request.writeCount = 7;
  ModbusBuildRequest(request);
  EXPECT_EQ(request.writeCount, 0xFF00);
}

// Each row builds a request, lays a reply over its frame and parses it. The replies carry no CRC
// and are accepted all the same, so acceptance says nothing about the CRC; ModbusCheckCrc is the
// separate check for that.
TEST(ModbusReply, ChecksAndUnpacks) {
  struct Case {
    const char* what;
    BYTE function;
    WORD readCount;
    DWORD writeAddress;
    WORD writeCount;
    std::vector<WORD> writeValues;
    const char* reply;
    BYTE state;
    const char* unpacked;  // the destination's first bytes afterwards; untouched: EE EE …
  };
  // Register data arrives high byte first and is stored as host words, so 12 34 becomes 34 12.
  // Coil bytes and the answer of function 96 are copied as they come. The EE at the end of a row
  // shows that nothing was written past the data.
  const Case cases[] = {
      {"registers", 3, 2, 0, 0, {}, "01 03 04 12 34 AB CD", kModbusStateAccepted, "34 12 CD AB EE"},
      {"registers of another station", 3, 2, 0, 0, {}, "02 03 04 12 34 AB CD", kModbusStateExamined, "EE EE EE EE"},
      {"registers, wrong byte count", 3, 2, 0, 0, {}, "01 03 02 12 34", kModbusStateExamined, "EE EE EE EE"},
      {"registers answered by a coil reply", 3, 1, 0, 0, {}, "01 01 01 FF", kModbusStateExamined, "EE EE"},
      {"exception reply", 3, 1, 0, 0, {}, "01 83 02", kModbusStateExamined, "EE EE"},
      {"coils", 1, 10, 0, 0, {}, "01 01 02 CD 01", kModbusStateAccepted, "CD 01 EE"},
      {"read and write", 23, 1, 0x0E, 1, {5}, "01 17 02 00 2A", kModbusStateAccepted, "2A 00 EE"},
      {"long read", 94, 2, 0, 0, {}, "01 5E 00 00 00 01 04 12 34 56 78", kModbusStateAccepted, "34 12 78 56 EE"},
      {"identification keeps the panel's order", 96, 2, 0, 0, {}, "01 60 04 34 12 78 56", kModbusStateAccepted,
       "34 12 78 56 EE"},
      {"coil echo", 5, 0, 0xAC, 7, {}, "01 05 00 AC FF 00", kModbusStateAccepted, "EE EE"},
      {"coil echo of another value", 5, 0, 0xAC, 7, {}, "01 05 00 AC 00 00", kModbusStateExamined, "EE EE"},
      {"register echo", 6, 0, 1, 0, {0x0003}, "01 06 00 01 00 03", kModbusStateAccepted, "EE EE"},
      {"register echo of another address", 6, 0, 1, 0, {0x0003}, "01 06 00 02 00 03", kModbusStateExamined, "EE EE"},
      {"registers written", 16, 0, 1, 2, {1, 2}, "01 10 00 01 00 02", kModbusStateAccepted, "EE EE"},
      {"block write", 95, 0, 0x10000, 1, {9}, "01 5F 00 00 00 01 12 34", kModbusStateExamined, "34 12 EE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tagModbusRequest request{};
    request.station = 1;
    request.function = c.function;
    request.readCount = c.readCount;
    request.writeAddress = c.writeAddress;
    request.writeCount = c.writeCount;
    Bytes data = HostWords(c.writeValues);
    request.writeData = data.empty() ? nullptr : data.data();
    Bytes destination(8, 0xEE);
    request.readDestination = destination.data();
    BYTE successes = 0;
    request.successCounter = &successes;
    // The build has to come first: it sets the state to built and turns the coil's 7 into 0xFF00,
    // the value that the coil echo carries.
    ModbusBuildRequest(request);
    ASSERT_EQ(request.state, kModbusStateBuilt);

    const Bytes reply = FromHex(c.reply);
    // Request and reply share one buffer, so bytes beyond a short reply are still those of the
    // request.
    std::memcpy(request.frame, reply.data(), reply.size());
    ModbusParseReply(request);
    EXPECT_EQ(request.state, c.state);
    // Both lengths are cleared whether or not the reply was accepted, while the success counter
    // moves only on acceptance.
    EXPECT_EQ(request.requestLength, 0);
    EXPECT_EQ(request.expectedLength, 0);
    EXPECT_EQ(successes, c.state == kModbusStateAccepted ? 1 : 0);
    const Bytes unpacked = FromHex(c.unpacked);
    EXPECT_EQ(ToHex(destination.data(), static_cast<int>(unpacked.size())),
              ToHex(unpacked.data(), static_cast<int>(unpacked.size())));
  }
}

namespace {

// The panel's side of the scramble, written from the line format rather than from the code.
Bytes Unscramble(const Bytes& scrambled, int length, WORD add, WORD exclusive) {
  // An odd length is rounded down to whole words, so 7 gives 6 bytes.
  Bytes plain(static_cast<std::size_t>(length / 2 * 2));
  for (int i = 0; i < length / 2; ++i) {
    const unsigned sent = scrambled[2 * i] << 8 | scrambled[2 * i + 1];
    // The steps are undone in reverse order, first the exclusive-or and then the addition. Adding
    // 0x10000 keeps the difference from going below zero: 5 minus 0x10 gives 0xFFF5, as 16-bit
    // arithmetic does.
    const unsigned word = ((sent ^ exclusive) + 0x10000 - add) & 0xFFFF;
    plain[2 * i] = static_cast<BYTE>(word & 0xFF);
    plain[2 * i + 1] = static_cast<BYTE>(word >> 8);
  }
  return plain;
}

}  // namespace

TEST(ScrambleBlock, PanelUnscramblesWhatWasSent) {
  // The first key is added to each word and the second is then applied by exclusive-or; exchanging
  // them gives other bytes.
  const WORD keys[2] = {0xF00D, 0x5AA5};
  // Many whole words, an odd length, a length without any whole word, and nothing at all.
  for (int length : {240, 7, 1, 0}) {
    SCOPED_TRACE(length);
    Bytes plain(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) plain[i] = static_cast<BYTE>(i * 37 + 11);
    // The extra byte gives even lengths, and length 0, a place behind the last word where a write
    // too far would show.
    Bytes scrambled(static_cast<std::size_t>(length) + 1, 0xEE);
    const WORD crc = ScrambleBlock(scrambled.data(), plain.data(), static_cast<WORD>(length), keys);
    // The CRC is that of the plain bytes, not of the scrambled ones.
    EXPECT_EQ(crc, ModbusCrc16(plain.data(), length));
    const Bytes evenPart(plain.begin(), plain.begin() + length / 2 * 2);
    EXPECT_EQ(Unscramble(scrambled, length, keys[0], keys[1]), evenPart);
    // An odd last byte counts in the CRC only and is not written.
    EXPECT_EQ(scrambled[static_cast<std::size_t>(length / 2 * 2)], 0xEE);
    if (length >= 2) {
      EXPECT_NE(Bytes(scrambled.begin(), scrambled.begin() + 2), Bytes(plain.begin(), plain.begin() + 2));
    }
  }
  // The odd byte changes the CRC.
  const BYTE a[3] = {1, 2, 3};
  const BYTE b[3] = {1, 2, 4};
  BYTE out[3];
  EXPECT_NE(ScrambleBlock(out, a, 3, keys), ScrambleBlock(out, b, 3, keys));
}
