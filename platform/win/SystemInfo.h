// Small questions about the system: its version, the computer's name and the user's name.
#pragma once

#include "platform/win/WinTypes.h"

constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;  // set to sizeof(OSVERSIONINFOA) by the caller
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
};
using OSVERSIONINFO = OSVERSIONINFOA;
using LPOSVERSIONINFOA = OSVERSIONINFOA*;

// Reports an NT 6.1 platform, so version checks take their modern branch.
BOOL GetVersionExA(LPOSVERSIONINFOA info);
inline BOOL GetVersionEx(LPOSVERSIONINFOA info) { return GetVersionExA(info); }

// The host name in the ANSI code page. `size` holds the buffer's size in characters; on
// success it becomes the name's length, on ERROR_BUFFER_OVERFLOW the size needed with the
// terminating zero.
BOOL GetComputerNameA(LPSTR buffer, LPDWORD size);
inline BOOL GetComputerName(LPSTR buffer, LPDWORD size) { return GetComputerNameA(buffer, size); }
// The user's login name in the ANSI code page. `size` becomes the length with the
// terminating zero, on success and on ERROR_INSUFFICIENT_BUFFER alike.
BOOL GetUserNameA(LPSTR buffer, LPDWORD size);
inline BOOL GetUserName(LPSTR buffer, LPDWORD size) { return GetUserNameA(buffer, size); }
