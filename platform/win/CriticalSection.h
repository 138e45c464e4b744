// Critical sections: recursive locks (the owning thread may enter again) that live inside
// their owner as plain members, initialised and deleted by the owner as on the desktop
// platform. The lock is built in place in the struct's own storage, so this header needs no
// thread library.
#pragma once

#include <cstddef>

#include "platform/win/WinTypes.h"

struct CRITICAL_SECTION {
  alignas(std::max_align_t) unsigned char Lock[48];
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

void InitializeCriticalSection(LPCRITICAL_SECTION section);
// The spin count is accepted and not used: the lock spins as the C library decides.
BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spinCount);
void EnterCriticalSection(LPCRITICAL_SECTION section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
