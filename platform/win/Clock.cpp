/*
 * Supplies monotonic and wall time either from the operating system or from two stored manual
 * values, with g_manual choosing between them on each read. Every change of clock ends by waking
 * the waiters through CWaitDispatcher, after the new state is stored, so that a woken waiter can
 * read the new time.
 */
#include "platform/win/Clock.h"

#include <atomic>
#include <ctime>

#include "platform/win/WaitDispatcher.h"

namespace platform {
namespace {

std::atomic<bool> g_manual{false};
std::atomic<ULONGLONG> g_manualMonotonicNs{0};
std::atomic<LONGLONG> g_manualWallNs{0};

constexpr LONGLONG kNanosecondsPerMillisecond = 1000000;
constexpr LONGLONG kNanosecondsPerSecond = 1000000000;

LONGLONG ReadClock(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<LONGLONG>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

}  // namespace

ULONGLONG MonotonicNanoseconds() {
  if (g_manual.load(std::memory_order_acquire)) return g_manualMonotonicNs.load(std::memory_order_acquire);
  return static_cast<ULONGLONG>(ReadClock(CLOCK_MONOTONIC));
}

LONGLONG WallClockNanoseconds() {
  if (g_manual.load(std::memory_order_acquire)) return g_manualWallNs.load(std::memory_order_acquire);
  return ReadClock(CLOCK_REALTIME);
}

bool IsManualClock() { return g_manual.load(std::memory_order_acquire); }

void SetManualClock(ULONGLONG monotonicMilliseconds, LONGLONG unixSeconds) {
  // Both times are stored before the flag is raised. A reader that sees the flag through its
  // acquire load therefore also sees times that were installed with it.
  g_manualMonotonicNs.store(monotonicMilliseconds * kNanosecondsPerMillisecond, std::memory_order_release);
  g_manualWallNs.store(unixSeconds * kNanosecondsPerSecond, std::memory_order_release);
  g_manual.store(true, std::memory_order_release);
  CWaitDispatcher::Instance().WakeAll();
}

void AdvanceManualClock(ULONGLONG milliseconds) {
  const ULONGLONG step = milliseconds * kNanosecondsPerMillisecond;
  // An advance of 1500 ms adds 1500000000 ns to both times. Under the system clock the sums are
  // not read, and SetManualClock overwrites them.
  g_manualMonotonicNs.fetch_add(step, std::memory_order_acq_rel);
  g_manualWallNs.fetch_add(static_cast<LONGLONG>(step), std::memory_order_acq_rel);
  CWaitDispatcher::Instance().WakeAll();
}

void UseSystemClock() {
  g_manual.store(false, std::memory_order_release);
  CWaitDispatcher::Instance().WakeAll();
}

}  // namespace platform
