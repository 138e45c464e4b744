// The one clock of the process. Tick counts, the performance counter, wall time, Sleep and
// every wait with a time-out read it, so that a test can install a manual clock and make
// time pass by hand: a time-out then happens when the test advances the clock past it, not
// after a real wait.
#pragma once

#include "platform/win/WinTypes.h"

namespace platform {

// Nanoseconds on the monotonic clock (CLOCK_MONOTONIC unless a manual clock is installed).
ULONGLONG MonotonicNanoseconds();
// Nanoseconds since 1970-01-01 00:00 UTC (CLOCK_REALTIME unless a manual clock is installed).
LONGLONG WallClockNanoseconds();

bool IsManualClock();
// Installs a manual clock that stands still at the given monotonic time and wall time until
// AdvanceManualClock moves both. Install it before the waits it is meant to drive begin.
void SetManualClock(ULONGLONG monotonicMilliseconds, LONGLONG unixSeconds);
// Moves the manual clock on and wakes every waiter whose deadline has now passed.
void AdvanceManualClock(ULONGLONG milliseconds);
// Back to the operating system's clocks.
void UseSystemClock();

}  // namespace platform
