/*
 * Builds a std::recursive_mutex inside the section's own bytes. Initialising must come before any
 * other call and deleting last; in between, each successful enter needs one leave on the same
 * thread.
 */
#include "platform/win/CriticalSection.h"

#include <mutex>
#include <new>

namespace {

// Stops the build where the library's mutex would not fit the struct's storage.
static_assert(sizeof(std::recursive_mutex) <= sizeof(CRITICAL_SECTION::Lock));
static_assert(alignof(std::recursive_mutex) <= alignof(CRITICAL_SECTION));

std::recursive_mutex& LockOf(LPCRITICAL_SECTION section) {
  return *std::launder(reinterpret_cast<std::recursive_mutex*>(section->Lock));
}

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION section) { new (section->Lock) std::recursive_mutex; }

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD) {
  InitializeCriticalSection(section);
  return TRUE;
}

void EnterCriticalSection(LPCRITICAL_SECTION section) { LockOf(section).lock(); }

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) { return LockOf(section).try_lock() ? TRUE : FALSE; }

void LeaveCriticalSection(LPCRITICAL_SECTION section) { LockOf(section).unlock(); }

// Only the destructor runs, as the bytes belong to the owner; no thread may still hold the lock.
void DeleteCriticalSection(LPCRITICAL_SECTION section) { LockOf(section).~recursive_mutex(); }
