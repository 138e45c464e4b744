#include <gtest/gtest.h>

#include <vector>

#include "foundation/common/ByteWriter.h"
#include "foundation/interfaces/ICompile.h"
#include "foundation/interfaces/ISerialize.h"

namespace {

// A model object in the system's style: one writer routine serves both the size query and the
// save.
class SampleRecord : public COM_INTERFACE_EX::ISerialize, public COM_INTERFACE_EX::ICompile {
 public:
  int Save(BYTE* out, UINT capacity) override {
    COMMON_EX::CByteWriter writer(out, capacity);
    writer.WriteU32(0x11223344);
    writer.WriteBytes("name", 4);
    if (writer.Failed()) return 0;
    return static_cast<int>(writer.Size());
  }
};

}  // namespace

TEST(SerialiseInterfaces, SizeQueryMatchesTheSave) {
  SampleRecord record;
  const int needed = record.Save(nullptr, 0);
  std::vector<BYTE> buffer(needed + 4, 0xEE);
  EXPECT_EQ(record.Save(buffer.data(), needed), needed);
  EXPECT_EQ(buffer[needed], 0xEE);  // nothing past the record
  EXPECT_EQ(record.Save(buffer.data(), needed - 1), 0);
}

TEST(SerialiseInterfaces, PartTableHoldsAtMostTenEntries) {
  SampleRecord record;
  EXPECT_EQ(record.GetPartCount(), 0);
  BYTE* data = nullptr;
  UINT size = 7;
  record.GetPart(0, data, size);  // no table yet
  EXPECT_EQ(size, 7u);

  EXPECT_EQ(record.SetPartCount(25), 10);
  BYTE bytes[4] = {};
  record.SetPart(9, bytes, 4);
  record.SetPart(10, bytes, 99);  // outside the table: ignored
  record.GetPart(9, data, size);
  EXPECT_EQ(data, bytes);
  EXPECT_EQ(size, 4u);
  BYTE* untouched = bytes + 1;
  record.GetPart(10, untouched, size);
  EXPECT_EQ(untouched, bytes + 1);
  EXPECT_EQ(size, 4u);

  EXPECT_EQ(record.SetPartCount(2), 2);  // a new, empty table
  record.GetPart(1, data, size);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0u);
}
