// Automatic print sets: the stored section, its damage and the sets by key.
#include <gtest/gtest.h>

#include <cstring>

#include "datafeatures/AutoPrintMG.h"
#include "support/DataFeatureWorld.h"

using data_test::Bytes;
using data_test::SaveBytes;

namespace {

// Fields not set here are expected to be zero in the saved record, so the record type has to clear
// itself on construction.
CAutoPrintMG::tagAutoPrintNode Set(DWORD key, DWORD baudRate) {
  CAutoPrintMG::tagAutoPrintNode set;
  set.key = key;
  set.port = 2;
  set.baudRate = baudRate;
  set.dataBits = 8;
  set.printerType = 1;
  set.lastAlarmType = 255;
  std::strcpy(set.title, "Alarm occurs");
  return set;
}

// Builds the 12-byte section header: the tag, the number of sets and the byte size of all sets
// together. Count and size are separate so that a test can make them disagree.
Bytes Header(DWORD count, DWORD size) {
  Bytes bytes = {'K', 'S', 'P', 'A'};
  data_test::PutU32(bytes, count);
  data_test::PutU32(bytes, size);
  return bytes;
}

Bytes Join(Bytes head, const Bytes& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

}  // namespace

TEST(AutoPrint, EmptyTableSavesNothingAndOneSetIsGolden) {
  CAutoPrintMG table(nullptr);
  EXPECT_FALSE(table.HasItems());
  EXPECT_EQ(table.Save(nullptr, 0), 0);

  table.SetSet(1, Set(1, 9600));
  Bytes expected = Header(1, 128);
  for (DWORD field : {1u, 2u, 9600u, 8u, 0u, 0u, 1u, 0u}) data_test::PutU32(expected, field);
  expected.push_back(0);
  expected.push_back(255);
  // Eight 32-bit fields and two single bytes fill 34 bytes of the set. Zeros follow up to 96, and
  // the 32-byte title completes its 128 bytes.
  expected.resize(12 + 96, 0);
  const char title[32] = "Alarm occurs";
  expected.insert(expected.end(), title, title + 32);
  EXPECT_EQ(SaveBytes(table), expected);
  // One byte less than the 12 + 128 = 140 the section needs.
  BYTE small[139];
  EXPECT_EQ(table.Save(small, sizeof(small)), 0);
}

TEST(AutoPrint, RoundTripKeepsEverySet) {
  CAutoPrintMG table(nullptr);
  table.SetSet(1, Set(1, 9600));
  auto other = Set(2, 19200);
  other.reserved2[10] = 0x5A;  // reserved bytes travel unchanged
  table.SetSet(2, other);
  const Bytes saved = SaveBytes(table);
  ASSERT_EQ(saved.size(), 12u + 256u);

  CAutoPrintMG loaded(nullptr);
  ASSERT_EQ(loaded.Load(saved.data(), static_cast<UINT>(saved.size())), 268);
  EXPECT_EQ(SaveBytes(loaded), saved);
  CAutoPrintMG::tagAutoPrintNode set;
  ASSERT_TRUE(loaded.GetSet(2, &set));
  EXPECT_EQ(set.baudRate, 19200u);
  EXPECT_EQ(set.reserved2[10], 0x5A);
}

TEST(AutoPrint, DamagedSections) {
  CAutoPrintMG source(nullptr);
  source.SetSet(1, Set(1, 9600));
  const Bytes good = SaveBytes(source);

  // Refused without a whole header: the table keeps its set.
  for (const Bytes& refused : {Bytes{'K', 'S', 'P', 'B', 0, 0, 0, 0, 0, 0, 0, 0}, Bytes(good.begin(), good.begin() + 11)}) {
    CAutoPrintMG table(nullptr);
    table.SetSet(7, Set(7, 1200));
    EXPECT_EQ(table.Load(refused.data(), static_cast<UINT>(refused.size())), 0);
    // A null target only asks whether the key exists.
    EXPECT_TRUE(table.GetSet(7, nullptr));
  }

  Bytes wrapping = Header(0x02000001, 0x80);  // 128 × count wraps to 0x80 in 32 bits
  // Just one set follows the header. A 32-bit product would match both the stated size and the 128
  // bytes present, and 33,554,433 sets would be taken as real.
  wrapping.insert(wrapping.end(), good.begin() + 12, good.end());
  const Bytes cases[] = {
      Join(Header(1, 127), Bytes(128, 0)),
      Join(Header(2, 256), Bytes(good.begin() + 12, good.end())),  // the second set is missing
      Bytes(good.begin(), good.end() - 1),
      wrapping,
  };
  for (const Bytes& damaged : cases) {
    CAutoPrintMG table(nullptr);
    table.SetSet(7, Set(7, 1200));
    // The header counts as used and the old set 7 is gone: unlike a refused header, a body that
    // does not fit empties the table.
    EXPECT_EQ(table.Load(damaged.data(), static_cast<UINT>(damaged.size())), 12);
    EXPECT_FALSE(table.HasItems());
  }
}

TEST(AutoPrint, SetsByKey) {
  CAutoPrintMG table(nullptr);
  table.SetSet(2, Set(2, 1));
  table.SetSet(1, Set(1, 2));
  // The record's own key is copied as it is, even when it is not the key asked for.
  table.SetSet(1, Set(5, 3));
  EXPECT_EQ(table.GetCount(), 2);
  CAutoPrintMG::tagAutoPrintNode set;
  // The set stored under 1 was replaced by a record whose own key is 5, so 1 is no longer found
  // although the count is still 2.
  EXPECT_FALSE(table.GetSet(1, &set));
  ASSERT_TRUE(table.GetSet(5, &set));
  EXPECT_EQ(set.baudRate, 3u);
  table.SetSet(2, Set(2, 4));
  table.SetSet(2, Set(2, 5));
  EXPECT_EQ(table.GetCount(), 2);
  // Removing a key that is not in the table changes nothing.
  table.RemoveSet(9);
  EXPECT_EQ(table.GetCount(), 2);
  table.RemoveSet(2);
  EXPECT_FALSE(table.GetSet(2, nullptr));
  EXPECT_TRUE(table.HasItems());
  table.RemoveSet(5);
  EXPECT_FALSE(table.HasItems());
}
