/*
 * Checks that the tick counts, the performance counter and the wall time functions read one clock,
 * which a test can set by hand and move on in milliseconds. A test on the manual clock sets the
 * tick count and the Unix seconds together, advances, and compares exact values. TearDown returns
 * to the system clock, so that a frozen time never reaches the next test. The last test runs on
 * the system clock and therefore allows a second of difference.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/win/Clock.h"
#include "platform/win/SystemTime.h"

namespace {

class ManualClockTime : public ::testing::Test {
 protected:
  void TearDown() override { platform::UseSystemClock(); }
};

// 2023-11-14 22:13:20 UTC, a Tuesday.
constexpr LONGLONG kUnixSeconds = 1700000000;

}  // namespace

TEST_F(ManualClockTime, TickCountWrapsAfter32BitsWhileTheWideCountGoesOn) {
  // Ten ticks below 2^32, so 25 ms later the 32-bit count stands at 15, and 15 minus 0xFFFFFFF6 in
  // unsigned arithmetic is again 25.
  platform::SetManualClock(0x100000000ULL - 10, kUnixSeconds);
  const DWORD before = GetTickCount();
  EXPECT_EQ(before, 0xFFFFFFF6u);
  platform::AdvanceManualClock(25);
  EXPECT_EQ(GetTickCount(), 15u);
  EXPECT_EQ(GetTickCount() - before, 25u);  // elapsed time survives the wrap
  EXPECT_EQ(GetTickCount64(), 0x100000000ULL + 15);
}

TEST_F(ManualClockTime, PerformanceCounterCountsNanoseconds) {
  platform::SetManualClock(5000, kUnixSeconds);
  LARGE_INTEGER frequency{}, start{}, end{};
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(frequency.QuadPart, 1000000000);
  QueryPerformanceCounter(&start);
  platform::AdvanceManualClock(1500);
  QueryPerformanceCounter(&end);
  EXPECT_EQ(end.QuadPart - start.QuadPart, 1500000000);
}

TEST_F(ManualClockTime, WallTimeReadsTheSameClock) {
  setenv("TZ", "CST-8", 1);  // UTC+8, no summer time
  tzset();
  platform::SetManualClock(0, kUnixSeconds);
  platform::AdvanceManualClock(1250);

  SYSTEMTIME utc{};
  GetSystemTime(&utc);
  // The third field is the weekday: Tuesday is 2. Eight hours on, 22:13 has become 06:13 on
  // Wednesday the 15th, hence 3 in the local time below.
  const SYSTEMTIME expectedUtc{2023, 11, 2, 14, 22, 13, 21, 250};
  EXPECT_EQ(std::memcmp(&utc, &expectedUtc, sizeof utc), 0);

  SYSTEMTIME local{};
  GetLocalTime(&local);
  const SYSTEMTIME expectedLocal{2023, 11, 3, 15, 6, 13, 21, 250};
  EXPECT_EQ(std::memcmp(&local, &expectedLocal, sizeof local), 0);

  FILETIME file{};
  GetSystemTimeAsFileTime(&file);
  const ULONGLONG intervals = (static_cast<ULONGLONG>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
  EXPECT_EQ(intervals, 116444736000000000ULL + (kUnixSeconds * 1000 + 1250) * 10000ULL);

  std::time_t stored = 0;
  // Whole seconds only: the 1250 ms advanced count as one.
  EXPECT_EQ(platform::Time(&stored), kUnixSeconds + 1);
  EXPECT_EQ(stored, kUnixSeconds + 1);
}

TEST(SystemClock, IsMonotonicAndNearTheRealTime) {
  const ULONGLONG first = GetTickCount64();
  const ULONGLONG second = GetTickCount64();
  EXPECT_LE(first, second);
  const std::time_t now = std::time(nullptr);
  EXPECT_LE(std::llabs(static_cast<long long>(platform::Time() - now)), 1);
}
