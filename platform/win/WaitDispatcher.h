// The lock and the wake-up behind every waitable kernel object.
//
// All signal states live under one lock: a wait on several objects checks and takes them in
// one step (wait-all never takes half of its objects), and a waiter checks its objects and
// goes to sleep without a gap in which a signal could be lost. Every change of state, and
// every step of the manual clock, wakes all waiters to look again; the system runs a handful
// of threads, so the simplicity is worth more than a wake-up per object.
#pragma once

#include <condition_variable>
#include <mutex>

#include "platform/win/WinTypes.h"

namespace platform {

constexpr ULONGLONG kNoDeadline = ~0ULL;

class CWaitDispatcher {
 public:
  static CWaitDispatcher& Instance();

  std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(m_mutex); }
  // Call with the lock held after changing a signal state.
  void NotifyLocked() { m_changed.notify_all(); }
  // Takes the lock itself: for the clock, whose steps are not made under it.
  void WakeAll();

  // The clock's time after the given milliseconds (INFINITE gives kNoDeadline).
  static ULONGLONG DeadlineAfter(DWORD milliseconds);
  static bool HasPassed(ULONGLONG deadline);
  // Sleeps until a state changes, the clock steps or the deadline passes (spurious returns
  // are allowed: callers check their condition again).
  void WaitLocked(std::unique_lock<std::mutex>& lock, ULONGLONG deadline);

 private:
  CWaitDispatcher() = default;

  std::mutex m_mutex;
  std::condition_variable m_changed;
};

}  // namespace platform
