// Address runs: which ranges join a run, and how stores keep values at their addresses.
#include <gtest/gtest.h>

#include <vector>

#include "simulation/HMICombinScrsNumberGroup.h"
#include "simulation/NumberGroup.h"

namespace {

// Registers address ranges in a number group and checks which runs come out, then stores words and
// checks where they land. The run pointer from AddRange is read again after later calls, so the
// tests rely on a run growing in place. The last test goes through the store that picks a group by
// station and by register or coil before it looks for the address.
struct Range {
  DWORD first, last;
};
struct Span {
  DWORD first, last;
  bool operator==(const Span& other) const { return first == other.first && last == other.last; }
};

std::vector<Span> RunsOf(const CNumberGroup& group) {
  std::vector<Span> runs;
  // GetNext takes the position by reference and moves it on; a null run ends the walk.
  std::size_t position = 0;
  while (const auto* run = group.GetNext(position)) runs.push_back({run->first, run->last});
  return runs;
}

// Distance is counted from one range's last address to the next one's first: 12 to 20 is 8 and
// joins, 12 to 21 is 9 and does not. A gap merge may reach 32 addresses, so 0-20 with 25-40, 41
// long, stays split.
TEST(NumberGroup, RangesJoinWithinTheGapAndSpanAndAlwaysOnOverlap) {
  struct Case {
    const char* name;
    std::vector<Range> added;
    std::vector<Span> runs;
  } cases[] = {
      {"distance 6 joins", {{10, 12}, {18, 20}}, {{10, 20}}},
      {"distance 9 stays apart", {{10, 12}, {21, 23}}, {{10, 12}, {21, 23}}},
      {"distance 8 joins", {{10, 12}, {20, 20}}, {{10, 20}}},
      {"a gap merge past 32 stays apart", {{0, 20}, {25, 40}}, {{0, 20}, {25, 40}}},
      {"overlap joins whatever the length", {{0, 20}, {15, 60}}, {{0, 60}}},
      {"below the run joins downwards", {{102, 110}, {100, 101}}, {{100, 110}}},
      {"adjacent but 33 long stays apart", {{0, 31}, {32, 32}}, {{0, 31}, {32, 32}}},
      {"runs are not joined afterwards", {{0, 10}, {30, 40}, {5, 35}}, {{0, 35}, {30, 40}}},
  };
  for (const Case& c : cases) {
    CNumberGroup group;
    for (const Range& r : c.added) group.AddRange(r.first, r.last);
    EXPECT_EQ(RunsOf(group), c.runs) << c.name;
  }
}

TEST(NumberGroup, StoreBelowARunKeepsTheOldValuesAtTheirAddresses) {
  CNumberGroup group;
  auto* run = group.AddRange(102, 110);
  std::vector<WORD> nine = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  group.SetValues(102, nine.data(), 9);
  const WORD two[] = {70, 71};
  group.SetValues(100, two, 2);
  EXPECT_EQ(run->first, 100u);
  EXPECT_EQ(run->last, 110u);
  EXPECT_EQ(run->values, (std::vector<WORD>{70, 71, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // A read registered below stored values moves them along as well.
  group.AddRange(98, 99);
  // 98 to 110 is 13 words; the 70 stored at address 100 now sits at index 100 - 98 = 2.
  EXPECT_EQ(run->values.size(), 13u);
  EXPECT_EQ(run->values[2], 70);
}

TEST(NumberGroup, OverlappingRunsBothTakeAStore) {
  CNumberGroup group;
  auto* low = group.AddRange(0, 10);
  auto* high = group.AddRange(30, 40);
  group.AddRange(5, 35);  // joins the first run only
  const WORD values[] = {7, 8};
  group.SetValues(32, values, 2);
  ASSERT_EQ(low->values.size(), 36u);
  EXPECT_EQ(low->values[32], 7);
  ASSERT_EQ(high->values.size(), 11u);
  // This run starts at 30, so address 32 is index 2 here but index 32 in the run from 0.
  EXPECT_EQ(high->values[2], 7);
  EXPECT_EQ(high->values[3], 8);
}

TEST(CombinScrsNumberGroup, StoresReachOnlyKnownStationsAndNearbyAddresses) {
  CHMICombinScrsNumberGroup memory;
  auto* run = memory.AddRegisterRange(1, 0, 32);
  const WORD value = 5;
  memory.Store(1, true, 500, &value, 1);   // no run near 500
  memory.Store(2, true, 3, &value, 1);     // unknown station
  memory.Store(1, false, 3, &value, 1);    // no coil group
  EXPECT_TRUE(run->values.empty());
  memory.Store(1, true, 3, &value, 1);
  WORD read = 0;
  EXPECT_TRUE(memory.ReadValue(1, false, true, 3, read));
  EXPECT_EQ(read, 5);
  EXPECT_FALSE(memory.ReadValue(1, true, true, 3, read)) << "the panel's own memory is apart";
  std::vector<WORD> copied;
  // Covers addresses 2 to 5: the 5 stored at 3 comes second, and words not stored read as 0.
  memory.CopyValues(run, 2, 4, copied);
  EXPECT_EQ(copied, (std::vector<WORD>{0, 5, 0, 0}));
}

}  // namespace
