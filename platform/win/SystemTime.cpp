/*
 * Derives tick counts, calendar times, file times and sleeps from two readings: a monotonic one
 * for intervals and a wall clock for dates. Wall readings are divided with FloorDivide, so moments
 * before 1970 fall into the earlier second. Sleep blocks the real thread for ordinary waits and
 * goes through the wait dispatcher when the clock is manual or the wait is endless.
 */
#include "platform/win/SystemTime.h"

#include <thread>

#include "platform/win/Clock.h"
#include "platform/win/WaitDispatcher.h"

namespace {

constexpr LONGLONG kNanosecondsPerMillisecond = 1000000;
constexpr LONGLONG kNanosecondsPerSecond = 1000000000;
// 1601-01-01 to 1970-01-01 in 100-nanosecond intervals.
constexpr ULONGLONG kFileTimeOfUnixEpoch = 116444736000000000ULL;

// Plain division rounds towards zero, so a negative remainder means the quotient is one too high:
// -1 by 1000 gives 0 with remainder -1, corrected to -1. The divisor must be positive.
LONGLONG FloorDivide(LONGLONG value, LONGLONG divisor) {
  const LONGLONG quotient = value / divisor;
  return (value % divisor < 0) ? quotient - 1 : quotient;
}

void FillSystemTime(const std::tm& parts, LONGLONG wallNs, SYSTEMTIME* time) {
  // Whole milliseconds less those of the whole seconds, which stays within 0 to 999: 1234567890 ns
  // gives 1234 - 1000 = 234, and -1000000 ns gives -1 + 1000 = 999.
  const LONGLONG millisecond = FloorDivide(wallNs, kNanosecondsPerMillisecond) -
                               FloorDivide(wallNs, kNanosecondsPerSecond) * 1000;
  time->wYear = static_cast<WORD>(parts.tm_year + 1900);
  time->wMonth = static_cast<WORD>(parts.tm_mon + 1);
  time->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
  time->wDay = static_cast<WORD>(parts.tm_mday);
  time->wHour = static_cast<WORD>(parts.tm_hour);
  time->wMinute = static_cast<WORD>(parts.tm_min);
  time->wSecond = static_cast<WORD>(parts.tm_sec);
  time->wMilliseconds = static_cast<WORD>(millisecond);
}

void SleepOnDispatcher(DWORD milliseconds) {
  platform::CWaitDispatcher& dispatcher = platform::CWaitDispatcher::Instance();
  // The deadline is fixed once, so waking early and waiting again does not lengthen the sleep.
  const ULONGLONG deadline = platform::CWaitDispatcher::DeadlineAfter(milliseconds);
  std::unique_lock<std::mutex> lock = dispatcher.Lock();
  while (!platform::CWaitDispatcher::HasPassed(deadline)) dispatcher.WaitLocked(lock, deadline);
}

}  // namespace

// Unsigned subtraction of two counts survives one wrap: 5 - 4294967291 is 10.
DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

ULONGLONG GetTickCount64() { return platform::MonotonicNanoseconds() / kNanosecondsPerMillisecond; }

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (!count) return FALSE;
  count->QuadPart = static_cast<LONGLONG>(platform::MonotonicNanoseconds());
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (!frequency) return FALSE;
  frequency->QuadPart = kNanosecondsPerSecond;
  return TRUE;
}

void GetLocalTime(SYSTEMTIME* time) {
  // One reading feeds both the calendar fields and the milliseconds, so they cannot fall on
  // different sides of a second.
  const LONGLONG wallNs = platform::WallClockNanoseconds();
  const std::time_t seconds = static_cast<std::time_t>(FloorDivide(wallNs, kNanosecondsPerSecond));
  std::tm parts{};
  localtime_r(&seconds, &parts);
  FillSystemTime(parts, wallNs, time);
}

void GetSystemTime(SYSTEMTIME* time) {
  const LONGLONG wallNs = platform::WallClockNanoseconds();
  const std::time_t seconds = static_cast<std::time_t>(FloorDivide(wallNs, kNanosecondsPerSecond));
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  FillSystemTime(parts, wallNs, time);
}

void GetSystemTimeAsFileTime(FILETIME* time) {
  // One second after 1970 gives 116444736010000000. A time before 1970 wraps in the cast, and the
  // unsigned addition wraps it back to the right smaller value.
  const ULONGLONG intervals =
      kFileTimeOfUnixEpoch + static_cast<ULONGLONG>(FloorDivide(platform::WallClockNanoseconds(), 100));
  time->dwLowDateTime = static_cast<DWORD>(intervals);
  time->dwHighDateTime = static_cast<DWORD>(intervals >> 32);
}

void Sleep(DWORD milliseconds) {
  if (platform::IsManualClock()) {
    SleepOnDispatcher(milliseconds);
    return;
  }
  if (milliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  // Must come before sleep_for, which would take INFINITE as a finite number of milliseconds.
  if (milliseconds == INFINITE) {
    SleepOnDispatcher(INFINITE);  // no deadline: ends never
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

namespace platform {

std::time_t Time(std::time_t* out) {
  const std::time_t seconds = static_cast<std::time_t>(FloorDivide(WallClockNanoseconds(), kNanosecondsPerSecond));
  if (out) *out = seconds;
  return seconds;
}

}  // namespace platform
