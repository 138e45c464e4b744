// The data link table: its stored record, the compile check over the links in use and the
// compiler's snapshot.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "datafeatures/DataLinkMG.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/CompileError.h"
#include "devices/plc/PLCFX2N.h"

namespace {

using Bytes = std::vector<BYTE>;

// Enabled, a one-way Signed Word link in slot 0 (port 0 station 1 register type 3, 100 →
// port 1 station 2 register type 4, 200) and a two-way Bit link in slot 5 (coil type 2,
// 0x1234 → 0x0010 on port 0, station 1); count 2.
const Bytes kTwoLinksRecord = [] {
  // Eight header bytes: a four-byte tag, enabled, the link count 2 and two zeros. With eight slots
  // of 16 bytes the record has 136 bytes.
  Bytes bytes = {0x54, 0x53, 0x58, 0x47, 0x01, 0x02, 0x00, 0x00};
  // Flags, variable type, source port and station come first. Addresses are little-endian, 0x64 =
  // 100 and 0xC8 = 200, and the two register types close the slot.
  const Bytes slot0 = {0x01, 0x01, 0x00, 0x01, 0x00, 0x00, 0x64, 0x00,
                       0x01, 0x02, 0x00, 0x00, 0xC8, 0x00, 0x03, 0x04};
  const Bytes slot5 = {0x03, 0x00, 0x00, 0x01, 0x00, 0x00, 0x34, 0x12,
                       0x00, 0x01, 0x00, 0x00, 0x10, 0x00, 0x02, 0x02};
  for (int slot = 0; slot < 8; ++slot) {
    // Free slots are written as zeros, not left out, so a link keeps its slot number in the
    // record. The reference keeps the temporary alive until the end of the loop body.
    const Bytes& link = slot == 0 ? slot0 : slot == 5 ? slot5 : Bytes(16, 0);
    bytes.insert(bytes.end(), link.begin(), link.end());
  }
  return bytes;
}();

tagDataLinkItem Link(BYTE flags, BYTE varType, BYTE srcPort, WORD src, BYTE srcType, BYTE dstPort, WORD dst,
                     BYTE dstType, BYTE srcStation = 1, BYTE dstStation = 2) {
  // Clearing the whole link matters, because the tests compare blocks byte by byte and the fields
  // not set below have to be zero.
  tagDataLinkItem link{};
  link.flags = flags;
  link.varType = varType;
  link.srcPort = srcPort;
  link.srcStation = srcStation;
  link.srcAddress = src;
  link.srcType = srcType;
  link.dstPort = dstPort;
  link.dstStation = dstStation;
  link.dstAddress = dst;
  link.dstType = dstType;
  return link;
}

// Asks for the size with a null buffer, then saves into a buffer of exactly that size and expects
// the same number back. A table with nothing to store gives an empty vector. The table is not
// const because saving updates its link count.
Bytes Saved(CDataLinkMG& links) {
  const int size = links.Save(nullptr, 0);
  Bytes bytes(static_cast<std::size_t>(size > 0 ? size : 0));
  if (size > 0) {
    EXPECT_EQ(links.Save(bytes.data(), static_cast<UINT>(bytes.size())), size);
  }
  return bytes;
}

struct ErrorEntry {
  int code;
  int value;
  bool operator==(const ErrorEntry&) const = default;
};

// Keeps the order of the reports, so a test also sees in which order slots and sides are checked.
std::vector<ErrorEntry> DataLinkErrors(CCompileError& errors) {
  std::vector<ErrorEntry> entries;
  for (POSITION position = errors.GetHeadPosition(); position;) {
    const tagCompileErrorEntry* entry = errors.GetNext(position);
    entries.push_back({entry->code, entry->value});
  }
  return entries;
}

}  // namespace

TEST(DataLinks, NewTableAndTablesWithoutLinksStoreNothing) {
  CDataLinkMG links;
  EXPECT_EQ(links.Save(nullptr, 0), 0);
  // A link in use is not enough while the table is disabled, and below an enabled table without
  // links is not stored either. Both conditions have to hold.
  links.GetSettings()->links[3] = Link(tagDataLinkItem::kInUse, 1, 0, 10, 0, 0, 20, 0);
  EXPECT_EQ(links.Save(nullptr, 0), 0) << "links switched off are not stored";
  links.GetSettings()->links[3].flags = 0;
  links.GetSettings()->enable = 1;
  EXPECT_EQ(links.Save(nullptr, 0), 0) << "enabled without a link in use";
  BYTE buffer[CDataLinkMG::kRecordSize] = {0xEE};
  EXPECT_EQ(links.Save(buffer, sizeof(buffer)), 0);
  // The marker byte shows that a save with nothing to store leaves the caller's buffer untouched.
  EXPECT_EQ(buffer[0], 0xEE);
}

TEST(DataLinks, RecordOfTwoLinksInSlotsZeroAndFive) {
  CDataLinkMG links;
  tagDataLinkBlock* settings = links.GetSettings();
  settings->enable = 1;
  settings->linkCount = 7;  // stale: every save recounts
  settings->links[0] = Link(tagDataLinkItem::kInUse, 1, 0, 100, 3, 1, 200, 4);
  settings->links[5] = Link(tagDataLinkItem::kInUse | tagDataLinkItem::kBidirectional, 0, 0, 0x1234, 2, 0, 0x0010, 2,
                            1, 1);
  EXPECT_EQ(Saved(links), kTwoLinksRecord);
  EXPECT_EQ(settings->linkCount, 2);

  // One byte too small for the record: Save returns 0.
  BYTE small[CDataLinkMG::kRecordSize - 1] = {};
  EXPECT_EQ(links.Save(small, sizeof(small)), 0);

  CDataLinkMG loaded;
  ASSERT_EQ(loaded.Load(kTwoLinksRecord.data(), static_cast<UINT>(kTwoLinksRecord.size())), 136);
  // Compares the whole block, so free slots and the recounted link count have to match as well.
  EXPECT_EQ(std::memcmp(loaded.GetSettings(), settings, sizeof(tagDataLinkBlock)), 0);
  EXPECT_EQ(Saved(loaded), kTwoLinksRecord);
}

TEST(DataLinks, RefusedRecordsLeaveTheTable) {
  Bytes otherTag = kTwoLinksRecord;
  otherTag[0] = 'X';
  // The tag alone is right but no record follows. The next one misses only its last byte, and
  // neither may be loaded in part.
  const Bytes tagOnly(kTwoLinksRecord.begin(), kTwoLinksRecord.begin() + 4);
  const Bytes cutShort(kTwoLinksRecord.begin(), kTwoLinksRecord.end() - 1);
  const Bytes* records[] = {&otherTag, &tagOnly, &cutShort};

  for (const Bytes* record : records) {
    CDataLinkMG links;
    links.GetSettings()->links[1] = Link(tagDataLinkItem::kInUse, 2, 0, 1, 0, 0, 2, 0);
    // A copy by value, since GetSettings points at the block that Load would overwrite.
    const tagDataLinkBlock before = *links.GetSettings();
    EXPECT_EQ(links.Load(record->data(), static_cast<UINT>(record->size())), 0) << record->size();
    EXPECT_EQ(std::memcmp(links.GetSettings(), &before, sizeof(before)), 0);
  }
  CDataLinkMG links;
  EXPECT_EQ(links.Load(nullptr, 136), 0);
  // A longer buffer holds the next section too: only the record is used.
  Bytes followed = kTwoLinksRecord;
  followed.insert(followed.end(), {1, 2, 3});
  EXPECT_EQ(links.Load(followed.data(), static_cast<UINT>(followed.size())), 136);
}

class DataLinkCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    auto plc = std::make_unique<CPLCFX2N>();
    plc->SetDefaultTypes();
    // Type indexes run from 0, so the number of types the PLC has is the index of the first type
    // after them. Both counts have to be read before the PLC is moved into the device.
    m_registers = plc->GetRegisterTypeCount();  // the panel's own registers, 0 to 8191
    m_coils = plc->GetCoilTypeCount();          // the panel's own coils, 0 to 32767
    m_device.SetPLC(0, std::move(plc));
    // A disabled table passes without any test of its links, so the checks need it switched on.
    m_links.GetSettings()->enable = 1;
  }

  CDeviceBase m_device;
  CDataLinkMG m_links;
  CCompileError m_errors;
  BYTE m_registers = 0;
  BYTE m_coils = 0;
};

// The dialog leaves links in the slots the user chose, so the links in use may sit after
// free slots, and the count byte of a table never saved says nothing.
TEST_F(DataLinkCheck, EverySlotInUseIsTested) {
  tagDataLinkBlock* settings = m_links.GetSettings();
  // With a count of 0, a check that trusted it would test no slot at all.
  settings->linkCount = 0;
  settings->links[1] = Link(tagDataLinkItem::kInUse, 1, 0, 100, m_registers, 0, 8191, m_registers);
  // Port 3 has no PLC, so only the destination is wrong.
  settings->links[2] = Link(tagDataLinkItem::kInUse, 1, 0, 100, m_registers, 3, 100, m_registers);
  settings->links[4] = Link(0, 1, 4, 0xFFFF, 9, 4, 0xFFFF, 9);  // free: never tested
  // In use without the kInUse flag: the two-way flag alone is enough. 0x8000 = 32768 is one past
  // the last coil.
  settings->links[6] = Link(tagDataLinkItem::kBidirectional, 0, 0, 0x8000, m_coils, 0, 5, m_coils);
  // 0x2000 = 8192 is one past the last register, here on both sides, so this slot reports twice.
  settings->links[7] = Link(tagDataLinkItem::kInUse, 2, 0, 0x2000, m_registers, 0, 0x2000, m_registers);

  EXPECT_EQ(m_links.Check(&m_errors, &m_device), 0);
  // Code 180 stands for the source and 190 for the destination, and the value is the slot from 0.
  // The source is reported first, and an error does not end the check.
  const std::vector<ErrorEntry> expected = {{190, 2}, {180, 6}, {180, 7}, {190, 7}};
  EXPECT_EQ(DataLinkErrors(m_errors), expected);
}

TEST_F(DataLinkCheck, ValidLinksSwitchedOffTablesAndNoDevicePass) {
  tagDataLinkBlock* settings = m_links.GetSettings();
  // 32767 is the last valid coil and has to pass.
  settings->links[0] = Link(tagDataLinkItem::kInUse, 0, 0, 32767, m_coils, 0, 0, m_coils);
  settings->links[3] = Link(tagDataLinkItem::kInUse, 5, 0, 8190, m_registers, 0, 0, m_registers);
  EXPECT_EQ(m_links.Check(&m_errors, &m_device), 1);
  EXPECT_TRUE(m_errors.IsEmpty());

  settings->links[3].dstPort = 2;  // no PLC there
  settings->enable = 0;
  EXPECT_EQ(m_links.Check(&m_errors, &m_device), 1) << "links switched off are not compiled into use";
  settings->enable = 1;
  EXPECT_EQ(m_links.Check(&m_errors, nullptr), 1);
  EXPECT_TRUE(m_errors.IsEmpty());
  // Slot 3 still points at port 2, so the result is 0 even with no list to write the error to.
  EXPECT_EQ(m_links.Check(nullptr, &m_device), 0);
}

TEST(DataLinks, SnapshotKeepsTheCompilersChangesUntilRefreshed) {
  CDataLinkMG links;
  links.GetSettings()->enable = 1;
  links.GetSettings()->links[0] = Link(tagDataLinkItem::kInUse, 1, 0, 100, 3, 0, 200, 3);

  // TRUE copies the current settings into the snapshot; FALSE hands out the existing copy
  // unchanged. The compiler can therefore alter it in one pass and find its changes in the next.
  tagDataLinkBlock* snapshot = links.GetSnapshot(TRUE);
  EXPECT_EQ(std::memcmp(snapshot, links.GetSettings(), sizeof(tagDataLinkBlock)), 0);
  snapshot->links[0].srcDeviceAddress = 0x4064;
  snapshot->links[0].varType = 9;
  // Must not show in the snapshot until it is refreshed: the loop still reads 100.
  links.GetSettings()->links[0].srcAddress = 101;  // an edit after the first pass

  for (int pass = 0; pass < 2; ++pass) {
    const tagDataLinkBlock* again = links.GetSnapshot(FALSE);
    EXPECT_EQ(again, snapshot);
    EXPECT_EQ(again->links[0].srcDeviceAddress, 0x4064);
    EXPECT_EQ(again->links[0].varType, 9);
    EXPECT_EQ(again->links[0].srcAddress, 100);
  }
  // The compiler's changes stay out of the settings, which would otherwise be saved with them.
  EXPECT_EQ(links.GetSettings()->links[0].srcDeviceAddress, 0);
  EXPECT_EQ(links.GetSettings()->links[0].varType, 1);
  // The refresh brings in the edited address 101.
  EXPECT_EQ(links.GetSnapshot(TRUE)->links[0].srcAddress, 101);
}
