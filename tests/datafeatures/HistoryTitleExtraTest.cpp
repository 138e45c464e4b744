/*
 * Checks the table of extra history title entries: the section it saves, how its loader treats
 * damaged data, edits by key, and the address check. MakeEntry fills the fields the tests vary,
 * and Keys reduces a table to its keys in table order, so one comparison shows content and order
 * together. The fixture gives each test its own empty table, while the loader cases build a
 * further one per case so that no case sees what another left behind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryTitleExtraMG.h"
#include "datafeatures/support/DataTestBytes.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/CompileError.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "devices/support/DeviceTestEnvironment.h"

namespace {

using namespace data_test;
using Entry = CHistoryTitleExtraMG::HisTitleExtraNode;

constexpr int kHistoryTitleExtraFX2N = 2001;

// Fields not set here keep the defaults of Entry. The replacement test relies on this when it
// expects reserved to be 0 afterwards.
Entry MakeEntry(int key, int address, int port = 0) {
  Entry entry;
  entry.key = key;
  entry.port = port;
  entry.station = 1;
  entry.address = address;
  return entry;
}

std::vector<int> Keys(const CHistoryTitleExtraMG& titles) {
  std::vector<int> keys;
  for (const Entry& entry : titles.GetEntries()) keys.push_back(entry.key);
  return keys;
}

class HistoryTitles : public ::testing::Test {
 protected:
  device_test::CDeviceTestEnvironment m_environment;
  CHistoryTitleExtraMG m_titles{nullptr};
};

}  // namespace

TEST_F(HistoryTitles, SectionOnlyWithEntriesAndVerbatim) {
  BYTE buffer[64] = {};
  // An empty table has no section at all, not even a count of 0. The second call offers 64 bytes,
  // so its 0 cannot come from a lack of room.
  EXPECT_EQ(m_titles.Save(nullptr, 0), 0);
  EXPECT_EQ(m_titles.Save(buffer, sizeof(buffer)), 0);

  Entry first = MakeEntry(3, 100);
  // Four different bytes, so a reserved field that was dropped, shortened or byte-swapped would
  // show in the saved data.
  first.reserved = 0x01020304;
  m_titles.AddEntry(first);
  m_titles.AddEntry(MakeEntry(8, 200, 1));
  const Bytes saved = SaveBytes(m_titles);
  // A 4-byte count and two 36-byte entries make 76 bytes.
  ASSERT_EQ(saved.size(), 4u + 2 * 36);
  EXPECT_EQ(GetU32(saved, 0), 2u);
  EXPECT_EQ(GetU32(saved, 4), 3u);
  // Offsets count from the entry's start, 4 bytes in: the address lies at 20 and the reserved
  // field at 32. The second entry starts at 40, so its port is read at 44.
  EXPECT_EQ(GetU32(saved, 4 + 20), 100u);
  EXPECT_EQ(GetU32(saved, 4 + 32), 0x01020304u);
  EXPECT_EQ(GetU32(saved, 4 + 36 + 4), 1u);
  // Offering 75 bytes for a section of 76 gives 0 and no partial section.
  EXPECT_EQ(m_titles.Save(buffer, static_cast<UINT>(saved.size() - 1)), 0);

  CHistoryTitleExtraMG loaded(nullptr);
  ASSERT_EQ(LoadBytes(loaded, saved), static_cast<int>(saved.size()));
  // Comparing the bytes saved again covers the whole entry, including fields that have no
  // expectation of their own here.
  EXPECT_EQ(SaveBytes(loaded), saved);
}

TEST_F(HistoryTitles, LoaderStaysWithinItsData) {
  m_titles.AddEntry(MakeEntry(3, 100));
  m_titles.AddEntry(MakeEntry(8, 200));
  const Bytes two = SaveBytes(m_titles);
  // The pair brackets the limit: 512 is refused outright, while 511 is accepted and then ends with
  // the data.
  Bytes announces512 = two;
  PutI32(announces512, 0, 512);
  Bytes announces511 = two;
  PutI32(announces511, 0, 511);

  struct Case {
    const char* what;
    Bytes bytes;
    int used;
    std::vector<int> keys;
  };
  // A refused count of 512 uses its 4 bytes and leaves the old entries alone. Once a count is
  // accepted the old entries go, even when no entry follows it. With 60 bytes, the count and one
  // entry take 40, and the remaining 20 are too few for a second entry, so they stay unread.
  const Case cases[] = {
      {"whole", two, 76, {3, 8}},
      {"count above the limit", announces512, 4, {1, 2, 3}},
      {"count beyond the data", announces511, 76, {3, 8}},
      {"cut inside an entry", Cut(two, 60), 40, {3}},
      {"count only", Cut(two, 4), 4, {}},
      {"shorter than a count", Cut(two, 3), 0, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CHistoryTitleExtraMG titles(nullptr);
    // Entries present before the load let a case tell a table that was emptied from one that was
    // left as it was.
    for (int key : {1, 2, 3}) titles.AddEntry(MakeEntry(key, key));
    EXPECT_EQ(LoadBytes(titles, c.bytes), c.used);
    EXPECT_EQ(Keys(titles), c.keys);
  }
}

TEST_F(HistoryTitles, EntriesByKeyAndThePendingEntry) {
  Entry updated = MakeEntry(4, 300);
  updated.reserved = 9;
  // No entry has key 4 yet, so this call adds one; the next call with the same key replaces it.
  m_titles.SetEntry(4, &updated);
  Entry replacement = MakeEntry(5, 301);
  m_titles.SetEntry(4, &replacement);  // the whole entry is replaced, key and reserved field too
  ASSERT_EQ(m_titles.FindEntry(4), nullptr);
  ASSERT_NE(m_titles.FindEntry(5), nullptr);
  EXPECT_EQ(m_titles.FindEntry(5)->reserved, 0);
  EXPECT_EQ(m_titles.FindEntry(5)->address, 301);
  // After an entry with port -1 and then a null one, the table must hold nothing under key 6.
  Entry noData = MakeEntry(6, 1, -1);
  m_titles.SetEntry(6, &noData);
  m_titles.SetEntry(6, nullptr);
  EXPECT_EQ(Keys(m_titles), std::vector<int>{5});

  // Adding an item: the editor's entry waits with key -1 until the item has its id.
  Entry pending = MakeEntry(-1, 400);
  m_titles.SetEntry(-1, &pending);
  // The waiting entry takes key 12, so the drop that follows finds nothing left with key -1 and
  // only ends its being current. Repeating the drop changes nothing.
  m_titles.SetCurrentKey(12);
  m_titles.DropPendingEntry();
  m_titles.DropPendingEntry();
  EXPECT_EQ(Keys(m_titles), (std::vector<int>{5, 12}));
  m_titles.SetCurrentKey(13);  // nothing is current any more
  EXPECT_EQ(Keys(m_titles), (std::vector<int>{5, 12}));

  // Cancelled: the entry left with key -1 goes.
  m_titles.SetEntry(-1, &pending);
  m_titles.DropPendingEntry();
  EXPECT_EQ(Keys(m_titles), (std::vector<int>{5, 12}));

  // Removing an earlier entry keeps the current one current.
  m_titles.SetEntry(-1, &pending);
  // The table is {5, 12, -1} here, so removing 5 moves the waiting entry from place 2 to place 1.
  // Key 20 must still reach it there. The second removal returns 0 because key 5 is gone.
  EXPECT_EQ(m_titles.RemoveEntry(5), 1);
  EXPECT_EQ(m_titles.RemoveEntry(5), 0);
  m_titles.SetCurrentKey(20);
  EXPECT_EQ(Keys(m_titles), (std::vector<int>{12, 20}));
}

TEST_F(HistoryTitles, CheckReportsEveryFaultyEntryByItemNumber) {
  CDeviceBase device;
  // Only port 0 gets a PLC, which is what makes the entry on port 4 faulty.
  device.SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kHistoryTitleExtraFX2N));
  CHistoryDataMG table;
  for (int i = 0; i < 3; ++i) table.AppendNode(std::make_unique<CHistoryDataNode>());  // ids 0, 1, 2
  m_titles.AddEntry(MakeEntry(2, 8512));   // item 3, past the D range
  m_titles.AddEntry(MakeEntry(0, 100));    // item 1, valid
  m_titles.AddEntry(MakeEntry(1, 100, 4)); // item 2, a port without PLC
  m_titles.AddEntry(MakeEntry(9, 8512));   // no such item: not compiled, not checked
  m_titles.AddEntry(MakeEntry(0, 8512, -1)); // no data: nothing to check

  CCompileError errors;
  // The result tells whether the check could run, not whether it found faults: 1 without the item
  // table or the device, and 0 below although two entries are faulty. All three calls share one
  // error list, so an error added by the first two would show in the final comparison.
  EXPECT_EQ(m_titles.Check(&errors, nullptr, &device), 1);
  EXPECT_EQ(m_titles.Check(&errors, &table, nullptr), 1);
  EXPECT_EQ(m_titles.Check(&errors, &table, &device), 0);
  std::vector<int> reported;
  for (POSITION position = errors.GetHeadPosition(); position;) {
    const tagCompileErrorEntry* entry = errors.GetNext(position);
    EXPECT_EQ(entry->code, 200);
    reported.push_back(entry->value);
  }
  // The errors come in the order of the table's entries, not of the items, and carry the key plus
  // one: key 2 gives 3, then key 1 gives 2.
  EXPECT_EQ(reported, (std::vector<int>{3, 2}));

  // Emptied first, so the one record counted below is the one added here.
  m_titles.ClearCompiled();
  m_titles.AddCompiled({2, 0, 1, 0x83, 100, 5, 0, 1, 0});
  ASSERT_EQ(m_titles.GetCompiled().size(), 1u);
  EXPECT_EQ(m_titles.GetCompiled()[0].dataType, 0x83);
  m_titles.ClearCompiled();
  EXPECT_TRUE(m_titles.GetCompiled().empty());
}
