/*
 * Checks a store that keeps a bounded list of SHORT points for each channel. Setup sets the number
 * of channels and the capacity, AddSample appends a point or returns null when the channel does
 * not exist, and the tests read the lists back through PointsOf. The last test drives the
 * one-second sampling period from a manual clock.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/win/Clock.h"
#include "simulation/HMICurvesDataMG.h"

namespace {

// A missing channel reads as an empty list here, so a test that must tell the two apart calls
// GetChannel itself.
std::vector<SHORT> PointsOf(CHMICurvesDataMG& store, int channel) {
  CHMICurvesDataMG::Channel* points = store.GetChannel(channel);
  return points ? *points : std::vector<SHORT>{};
}

TEST(HMICurvesDataMG, KeepsTheNewestPointsUpToTheCapacity) {
  CHMICurvesDataMG store;
  EXPECT_FALSE(store.IsSetup());
  store.Setup(2, 3);
  EXPECT_TRUE(store.IsSetup());
  struct Case {
    SHORT added;
    std::vector<SHORT> kept;
  } cases[] = {{1, {1}}, {2, {1, 2}}, {3, {1, 2, 3}}, {4, {2, 3, 4}}, {5, {3, 4, 5}}};
  for (const Case& c : cases) {
    ASSERT_NE(store.AddSample(0, c.added), nullptr);
    EXPECT_EQ(PointsOf(store, 0), c.kept) << c.added;
  }
  EXPECT_TRUE(PointsOf(store, 1).empty());
}

TEST(HMICurvesDataMG, ChannelsOutsideTheListsTakeNothing) {
  CHMICurvesDataMG store;
  EXPECT_EQ(store.AddSample(0, 1), nullptr);  // not set up
  store.Setup(3, 4);
  for (int channel : {-1, 3, 5}) {
    EXPECT_EQ(store.AddSample(channel, 7), nullptr) << channel;
    EXPECT_EQ(store.GetChannel(channel), nullptr) << channel;
  }
}

TEST(HMICurvesDataMG, ClearSamplesKeepsTheChannelsClearDropsThem) {
  CHMICurvesDataMG store;
  store.Setup(2, 4);
  store.AddSample(0, 1);
  store.AddSample(1, 2);
  store.ClearSamples();
  EXPECT_EQ(store.GetChannelCount(), 2);
  EXPECT_TRUE(PointsOf(store, 0).empty());
  EXPECT_TRUE(PointsOf(store, 1).empty());
  store.Clear();
  EXPECT_EQ(store.GetChannelCount(), 0);
  // A second set-up replaces the lists, with the new capacity.
  store.Setup(1, 1);
  store.AddSample(0, 8);
  store.AddSample(0, 9);
  EXPECT_EQ(PointsOf(store, 0), std::vector<SHORT>{9});
}

TEST(HMICurvesDataMG, OnePointPerSecondOnTheClock) {
  platform::SetManualClock(1000, 1700000000);
  CHMICurvesDataMG store;
  EXPECT_FALSE(store.IsSampleDue());  // the period starts when the store is made
  platform::AdvanceManualClock(999);
  EXPECT_FALSE(store.IsSampleDue());
  platform::AdvanceManualClock(1);
  EXPECT_TRUE(store.IsSampleDue());
  EXPECT_FALSE(store.IsSampleDue());  // twice within the second
  // Three seconds pass but one point falls due: the second call is false, so missed periods are
  // not made up.
  platform::AdvanceManualClock(3000);
  EXPECT_TRUE(store.IsSampleDue());
  EXPECT_FALSE(store.IsSampleDue());
  // The clock setting outlives the store, so it is put back for later tests in this process.
  platform::UseSystemClock();
}

}  // namespace
