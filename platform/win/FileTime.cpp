// Conversions between file times (100-nanosecond steps since 1601, UTC), local file times
// and broken-down system times, in the proleptic Gregorian calendar.
#include <ctime>
#include <cstdint>

#include "platform/win/FileApi.h"
#include "platform/win/FileStatus.h"
#include "platform/win/LastError.h"

namespace {

constexpr std::int64_t kTicksPerSecond = 10000000LL;
constexpr std::int64_t kTicksPerMillisecond = 10000LL;
constexpr std::int64_t kSecondsPerDay = 86400;
// File-time value of 1970-01-01: 134774 days after 1601-01-01, times 86400 seconds, times 10000000
// ticks.
constexpr std::int64_t kUnixEpochInFileTime = 116444736000000000LL;
// Larger values would turn negative when cast to std::int64_t, so both conversions from a file
// time refuse them first.
constexpr std::uint64_t kLargestFileTime = 0x7FFFFFFFFFFFFFFFull;

std::uint64_t Ticks(const FILETIME& time) {
  return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FILETIME FromTicks(std::uint64_t ticks) {
  return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
}

// Rounds toward minus infinity, where plain division rounds toward zero. One second before 1970
// must fall on day -1: -1 / 86400 is 0, but this gives -1. Callers rely on the remainder then
// being non-negative.
std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// Days since 1970-01-01 of a civil date, and back.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  // Counting years from March puts the leap day last, so January and February belong to the year
  // before.
  year -= month <= 2;
  const std::int64_t era = FloorDivide(year, 400);
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  // Days from 1 March to the month's start follow from 153 days per five months: for May, (153 * 2
  // + 2) / 5 = 61, which is March's 31 plus April's 30.
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // A 400-year era has 146097 days; 719468 is the distance from 0000-03-01 to 1970-01-01.
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

void CivilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
  days += 719468;
  const std::int64_t era = FloorDivide(days, 146097);
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  // Takes out the leap days before dividing by 365. On an era's last day, 146096, the sum is
  // 146096 - 100 + 4 - 1 = 145999, giving year 399 rather than spilling into 400.
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
  day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2);
}

bool IsLeapYear(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

unsigned DaysInMonth(unsigned year, unsigned month) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValid(const SYSTEMTIME& time) {
  if (time.wYear < 1601 || time.wYear > 30827 || time.wMonth < 1 || time.wMonth > 12) return false;
  // Must follow the month test, because DaysInMonth indexes its table with month - 1.
  if (time.wDay < 1 || time.wDay > DaysInMonth(time.wYear, time.wMonth)) return false;
  return time.wHour < 24 && time.wMinute < 60 && time.wSecond < 60 && time.wMilliseconds < 1000;
}

BOOL InvalidParameter() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

}  // namespace

// The offset of local time at the moment the file time names (not the offset of today), so a
// last-write time in winter converts with the winter offset even when read in summer.
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, FILETIME* localFileTime) {
  if (!fileTime || !localFileTime || Ticks(*fileTime) > kLargestFileTime) return InvalidParameter();
  const auto ticks = static_cast<std::int64_t>(Ticks(*fileTime));
  const std::time_t seconds = FloorDivide(ticks - kUnixEpochInFileTime, kTicksPerSecond);
  std::tm local{};
  if (!::localtime_r(&seconds, &local)) return InvalidParameter();
  // tm_gmtoff is seconds east of UTC, so zones to the west shift back; the fraction of a second is
  // carried over unchanged.
  const std::int64_t shifted = ticks + static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond;
  // A western offset can push a time in the first hours of 1601 below zero.
  if (shifted < 0) return InvalidParameter();
  *localFileTime = FromTicks(static_cast<std::uint64_t>(shifted));
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime) {
  if (!fileTime || !systemTime || Ticks(*fileTime) > kLargestFileTime) return InvalidParameter();
  const auto ticks = static_cast<std::int64_t>(Ticks(*fileTime)) - kUnixEpochInFileTime;
  const std::int64_t seconds = FloorDivide(ticks, kTicksPerSecond);
  const std::int64_t days = FloorDivide(seconds, kSecondsPerDay);
  const std::int64_t secondOfDay = seconds - days * kSecondsPerDay;
  std::int64_t year = 0;
  unsigned month = 0;
  unsigned day = 0;
  CivilFromDays(days, year, month, day);
  SYSTEMTIME result{};
  result.wYear = static_cast<WORD>(year);
  result.wMonth = static_cast<WORD>(month);
  result.wDay = static_cast<WORD>(day);
  // This remainder modulo 7 stays within 0 to 6 before 1970 too: day -5 gives 7 - 5 + 4 = 6, a
  // Saturday.
  result.wDayOfWeek = static_cast<WORD>(FloorDivide(days + 4, 7) * -7 + days + 4);  // 1970-01-01 was a Thursday
  result.wHour = static_cast<WORD>(secondOfDay / 3600);
  result.wMinute = static_cast<WORD>(secondOfDay / 60 % 60);
  result.wSecond = static_cast<WORD>(secondOfDay % 60);
  // Ticks below a millisecond are dropped, so a round trip through SYSTEMTIME can lose up to 9999
  // ticks.
  result.wMilliseconds = static_cast<WORD>((ticks - seconds * kTicksPerSecond) / kTicksPerMillisecond);
  *systemTime = result;
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime) {
  // wDayOfWeek is neither checked nor used.
  if (!systemTime || !fileTime || !IsValid(*systemTime)) return InvalidParameter();
  const std::int64_t days = DaysFromCivil(systemTime->wYear, systemTime->wMonth, systemTime->wDay);
  const std::int64_t seconds =
      days * kSecondsPerDay + systemTime->wHour * 3600 + systemTime->wMinute * 60 + systemTime->wSecond;
  const std::int64_t ticks =
      seconds * kTicksPerSecond + systemTime->wMilliseconds * kTicksPerMillisecond + kUnixEpochInFileTime;
  *fileTime = FromTicks(static_cast<std::uint64_t>(ticks));
  return TRUE;
}

namespace platform {

FILETIME FileTimeFromUnix(std::int64_t seconds, std::int64_t nanoseconds) {
  const std::int64_t ticks = seconds * kTicksPerSecond + nanoseconds / 100 + kUnixEpochInFileTime;
  // Times before 1601 become zero, since a file time cannot be negative.
  return ticks < 0 ? FILETIME{0, 0} : FromTicks(static_cast<std::uint64_t>(ticks));
}

}  // namespace platform
