// Threads behind handles. A thread is never killed: code that must stop a thread asks it
// through a flag or a message and waits for it to finish.
#pragma once

#include <cstdint>

#include "platform/win/WinTypes.h"

struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID);

constexpr DWORD CREATE_SUSPENDED = 0x00000004;
constexpr DWORD STILL_ACTIVE = 259;

constexpr int THREAD_PRIORITY_IDLE = -15;
constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;
constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;
constexpr int THREAD_PRIORITY_ERROR_RETURN = 0x7FFFFFFF;

// The stack size is the default whatever is asked; the handle is signalled once the start
// routine has returned, and the thread's id is known when the call returns, even suspended.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, LPDWORD threadId);
// The C runtime's form: the same kind of handle, returned as a number (0 on failure).
std::uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned (*start)(void*), void* argument,
                              unsigned initFlags, unsigned* threadId);
// Returns the previous suspend count, or (DWORD)-1 on failure.
DWORD ResumeThread(HANDLE thread);
// STILL_ACTIVE until the start routine has returned, then its result.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
// The priority is kept and reported; it does not change how the operating system schedules.
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);

// The system-wide id (gettid): ids are compared between processes.
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
// A pseudo handle meaning "the calling thread" (for the priority calls); it is not in the
// handle table and needs no closing.
HANDLE GetCurrentThread();
