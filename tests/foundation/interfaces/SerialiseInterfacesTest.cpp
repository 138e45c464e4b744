#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "datafeatures/GlobalAttributes.h"
#include "foundation/common/HADEXSerialAttri.h"
#include "foundation/interfaces/ICompile.h"
#include "foundation/interfaces/ISerialize.h"

namespace {

// The part table belongs to the interface itself; any model class carries it.
class CompiledPart : public COM_INTERFACE_EX::ISerialize, public COM_INTERFACE_EX::ICompile {};

}  // namespace

// The serial port record, a saver of the kit: the size query answers what the save writes,
// and a buffer one byte short gets nothing written and the answer 0.
TEST(SerialiseInterfaces, TheSerialRecordKeepsTheSizeConvention) {
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri record;
  const int needed = record.Save(nullptr, 0);
  ASSERT_GT(needed, 0);
  constexpr BYTE kUntouched = 0xEE;
  std::vector<BYTE> buffer(static_cast<std::size_t>(needed) + 1, kUntouched);
  EXPECT_EQ(record.Save(buffer.data(), static_cast<UINT>(needed - 1)), 0);
  EXPECT_EQ(std::count(buffer.begin(), buffer.end(), kUntouched), needed + 1);
  EXPECT_EQ(record.Save(buffer.data(), static_cast<UINT>(needed)), needed);
  EXPECT_EQ(buffer[static_cast<std::size_t>(needed)], kUntouched);  // nothing past the record

  // Read back as a file of this editor's version holds it.
  CGlobalAttributes& versions = CGlobalAttributes::GetInstance();
  const double previous = versions.GetProjectVersion();
  versions.SetProjectVersion(versions.GetSoftwareVersion());
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri loaded;
  const int used = loaded.Load(buffer.data(), static_cast<UINT>(needed));
  versions.SetProjectVersion(previous);
  EXPECT_EQ(used, needed);
  std::vector<BYTE> again(static_cast<std::size_t>(needed));
  EXPECT_EQ(loaded.Save(again.data(), static_cast<UINT>(needed)), needed);
  EXPECT_TRUE(std::equal(again.begin(), again.end(), buffer.begin()));
}

TEST(SerialiseInterfaces, PartTableHoldsAtMostTenEntries) {
  CompiledPart record;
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
