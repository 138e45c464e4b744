// Starting, waiting for and stopping child processes.
//
// A child is started with posix_spawn from the argument vector that the command line gives
// by the desktop platform's quoting rules, never through a shell. It inherits descriptors 0-2
// (or the handles STARTF_USESTDHANDLES names; a null one reads and writes /dev/null) and
// nothing else, whatever bInheritHandles says. A child started with SW_HIDE gets
// TAVOLEX_NO_WINDOWS=1 in its environment: a program of ours then shows no window.
// The process handle is signalled when the child ends; children are reaped at once.
#pragma once

#include "platform/win/WinTypes.h"

struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001;
constexpr DWORD STARTF_USESTDHANDLES = 0x00000100;
constexpr DWORD CREATE_NO_WINDOW = 0x08000000;

struct STARTUPINFOA {
  DWORD cb;
  LPSTR lpReserved;
  LPSTR lpDesktop;
  LPSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
};
using STARTUPINFO = STARTUPINFOA;
using LPSTARTUPINFOA = STARTUPINFOA*;

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;  // the child's main thread id, which is its process id
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// With no application name the program is the command line's first argument: a path, or a
// name looked up in PATH. An unquoted path with blanks is tried at each blank in turn, as the
// desktop platform does ("/a/x y/t" starts "/a/x" when that file exists), so a program of
// our own is named as the application name, or quoted. `environment` is a block of "name=value" texts, each ended by a
// zero, the block by another one. Creation flags have no meaning here and are ignored.
BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                    LPPROCESS_INFORMATION processInformation);
inline BOOL CreateProcess(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                          LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                          LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                          LPPROCESS_INFORMATION processInformation) {
  return CreateProcessA(applicationName, commandLine, processAttributes, threadAttributes, inheritHandles,
                        creationFlags, environment, currentDirectory, startupInfo, processInformation);
}
// How this process was started: nothing here is passed down, so the fields are empty.
void GetStartupInfoA(LPSTARTUPINFOA startupInfo);
inline void GetStartupInfo(LPSTARTUPINFOA startupInfo) { GetStartupInfoA(startupInfo); }

// STILL_ACTIVE (259) while the child runs, then its exit status (128 + the signal when a
// signal ended it, the given code when TerminateProcess did).
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
// Only children started here can be stopped; one that has already ended gives
// ERROR_ACCESS_DENIED.
BOOL TerminateProcess(HANDLE process, UINT exitCode);
DWORD GetProcessId(HANDLE process);
