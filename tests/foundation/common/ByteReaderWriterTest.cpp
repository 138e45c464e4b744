/*
 * Checks the byte writer and reader against each other and at their limits. One sample record is
 * counted, written, compared byte by byte and read back in the same order. The other tests give
 * either class too little room or data and check that it refuses the whole step and stays failed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"

using COMMON_EX::CByteReader;
using COMMON_EX::CByteWriter;

namespace {

// One record written twice, the way every saver of the system works: count, then write.
std::size_t WriteSample(CByteWriter& writer) {
  writer.WriteU8(0xAB);
  writer.WriteU16(0x1234);
  writer.WriteI32(-2);
  writer.WriteDouble(1.5);
  writer.WriteBytes("xyz", 3);
  return writer.Size();
}

}  // namespace

TEST(ByteWriter, CountingAndWritingAgreeAndAreLittleEndian) {
  // A null buffer of capacity 0 makes the writer count without storing.
  CByteWriter counter(nullptr, 0);
  const std::size_t needed = WriteSample(counter);
  ASSERT_EQ(needed, 1u + 2 + 4 + 8 + 3);

  std::vector<BYTE> buffer(needed);
  CByteWriter writer(buffer.data(), buffer.size());
  EXPECT_EQ(WriteSample(writer), needed);
  EXPECT_FALSE(writer.Failed());
  // Low byte first: 0x1234 becomes 34 12, -2 becomes FE FF FF FF, and 1.5 (0x3FF8000000000000)
  // becomes six zeros, F8, 3F.
  const std::vector<BYTE> expected = {0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F,
                                      'x',  'y',  'z'};
  EXPECT_EQ(buffer, expected);
}

TEST(ByteWriter, NeverWritesPastCapacity) {
  std::vector<BYTE> buffer(6, 0xEE);
  // The writer is told of 4 of the 6 bytes; the last two keep 0xEE unless it overruns.
  CByteWriter writer(buffer.data(), 4);
  EXPECT_TRUE(writer.WriteU16(1));
  EXPECT_FALSE(writer.WriteU32(2));  // would end at byte 6
  EXPECT_FALSE(writer.WriteU8(3));   // failure is sticky
  EXPECT_TRUE(writer.Failed());
  // Bytes 2 and 3 were free, yet the refused four-byte write stored no part of itself there.
  EXPECT_EQ(buffer[2], 0xEE);
  EXPECT_EQ(buffer[4], 0xEE);
}

TEST(ByteWriter, PatchesASizeFieldWrittenEarlier) {
  std::vector<BYTE> buffer(8);
  CByteWriter writer(buffer.data(), buffer.size());
  writer.WriteU32(0);
  writer.WriteU32(7);
  EXPECT_TRUE(writer.PatchU32(0, static_cast<DWORD>(writer.Size())));
  EXPECT_EQ(buffer[0], 8);
  // Offset 6 plus 4 bytes ends at 10, past the 8 written.
  EXPECT_FALSE(writer.PatchU32(6, 1));  // would reach past what was written
}

TEST(ByteReader, ReadsBackWhatTheWriterWrote) {
  std::vector<BYTE> buffer(18);
  CByteWriter writer(buffer.data(), buffer.size());
  WriteSample(writer);

  CByteReader reader(buffer.data(), buffer.size());
  BYTE tag = 0;
  WORD word = 0;
  INT number = 0;
  double real = 0;
  char text[3] = {};
  // Reads must follow the order in WriteSample; && stops at the first that fails.
  EXPECT_TRUE(reader.ReadU8(tag) && reader.ReadU16(word) && reader.ReadI32(number) && reader.ReadDouble(real) &&
              reader.ReadBytes(text, 3));
  EXPECT_EQ(tag, 0xAB);
  EXPECT_EQ(word, 0x1234);
  EXPECT_EQ(number, -2);
  EXPECT_EQ(real, 1.5);
  EXPECT_EQ(std::string(text, 3), "xyz");
  EXPECT_EQ(reader.Remaining(), 0u);
}

TEST(ByteReader, ShortInputFailsWithoutTouchingTheOutput) {
  const BYTE bytes[3] = {1, 2, 3};
  CByteReader reader(bytes, sizeof bytes);
  DWORD value = 0xCAFEu;
  EXPECT_FALSE(reader.ReadU32(value));
  EXPECT_EQ(value, 0xCAFEu);
  BYTE first = 0;
  EXPECT_FALSE(reader.ReadU8(first));  // sticky: the record is refused as a whole
  EXPECT_TRUE(reader.Failed());
  EXPECT_EQ(reader.Take(1), nullptr);
}

TEST(ByteReader, BoundsStoredCountsByTheBytesThatRemain) {
  const BYTE bytes[10] = {};
  CByteReader reader(bytes, sizeof bytes);
  reader.Skip(2);
  // Skipping 2 of 10 leaves 8 bytes, room for two items of 4.
  EXPECT_EQ(reader.BoundCount(0xFFFFFFFFu, 4), 2u);
  EXPECT_EQ(reader.BoundCount(1, 4), 1u);
  // An item size of 0 sets no bound, so the count comes back unchanged.
  EXPECT_EQ(reader.BoundCount(5, 0), 5u);
  CByteReader empty(nullptr, 100);  // a null buffer has no bytes, whatever its length says
  EXPECT_EQ(empty.Remaining(), 0u);
}
