#include "platform/win/WaitDispatcher.h"

#include <chrono>

#include "platform/win/Clock.h"

namespace platform {

CWaitDispatcher& CWaitDispatcher::Instance() {
  static CWaitDispatcher* dispatcher = new CWaitDispatcher;  // outlives threads still waiting at exit
  return *dispatcher;
}

void CWaitDispatcher::WakeAll() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_changed.notify_all();
}

ULONGLONG CWaitDispatcher::DeadlineAfter(DWORD milliseconds) {
  if (milliseconds == INFINITE) return kNoDeadline;
  return MonotonicNanoseconds() + static_cast<ULONGLONG>(milliseconds) * 1000000ULL;
}

bool CWaitDispatcher::HasPassed(ULONGLONG deadline) {
  return deadline != kNoDeadline && MonotonicNanoseconds() >= deadline;
}

void CWaitDispatcher::WaitLocked(std::unique_lock<std::mutex>& lock, ULONGLONG deadline) {
  // A manual clock only moves when the test steps it, and each step wakes everyone.
  if (deadline == kNoDeadline || IsManualClock()) {
    m_changed.wait(lock);
    return;
  }
  // The system clock is CLOCK_MONOTONIC, the same clock as steady_clock.
  const std::chrono::steady_clock::time_point until{std::chrono::nanoseconds(deadline)};
  m_changed.wait_until(lock, until);
}

}  // namespace platform
