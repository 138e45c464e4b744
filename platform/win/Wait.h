// Waiting on kernel objects: events, threads (signalled once finished) and any other
// platform::CWaitableObject.
#pragma once

#include "platform/win/WinTypes.h"

constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_ABANDONED_0 = 0x80;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// Time-outs are in milliseconds of the process clock (Clock.h); INFINITE waits for ever.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
// Wait-any returns WAIT_OBJECT_0 + the lowest index that is signalled; wait-all returns
// WAIT_OBJECT_0 once every object is signalled at the same moment, and takes them together.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);
