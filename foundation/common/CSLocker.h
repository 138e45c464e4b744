// A lock object holding one critical section. The section is recursive, so a thread that holds
// the lock may take it again (a list operation that calls another locked operation).
#pragma once

#include "platform/win/CriticalSection.h"

namespace COMMON_EX {

class CCSLocker {
 public:
  CCSLocker() { InitializeCriticalSection(&m_section); }
  CCSLocker(const CCSLocker&) = delete;
  CCSLocker& operator=(const CCSLocker&) = delete;
  virtual ~CCSLocker() { DeleteCriticalSection(&m_section); }

  virtual void Lock() { EnterCriticalSection(&m_section); }
  virtual void Unlock() { LeaveCriticalSection(&m_section); }

 private:
  CRITICAL_SECTION m_section;
};

// Holds a CCSLocker for one scope.
class CCSLockScope {
 public:
  explicit CCSLockScope(CCSLocker& locker) : m_locker(locker) { m_locker.Lock(); }
  CCSLockScope(const CCSLockScope&) = delete;
  CCSLockScope& operator=(const CCSLockScope&) = delete;
  ~CCSLockScope() { m_locker.Unlock(); }

 private:
  CCSLocker& m_locker;
};

}  // namespace COMMON_EX
