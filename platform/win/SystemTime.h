// Time as the desktop platform reports it, all read from the one clock (Clock.h).
#pragma once

#include <ctime>

#include "platform/win/WinTypes.h"

// Milliseconds since an arbitrary start; the 32-bit count wraps after 49.7 days.
DWORD GetTickCount();
ULONGLONG GetTickCount64();
// Nanoseconds: the frequency is 1e9.
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
// Wall time with milliseconds, in the local time zone or in UTC.
void GetLocalTime(SYSTEMTIME* time);
void GetSystemTime(SYSTEMTIME* time);
// 100-nanosecond intervals since 1601-01-01 UTC.
void GetSystemTimeAsFileTime(FILETIME* time);
// Sleep(0) gives up the rest of the time slice; with a manual clock a sleep ends when the
// clock is advanced past its end.
void Sleep(DWORD milliseconds);

namespace platform {
// The C library's time(): seconds since 1970, from the one clock. Use it where the system
// calls time(), so that a manual clock moves the dates it stamps.
std::time_t Time(std::time_t* out = nullptr);
}  // namespace platform
