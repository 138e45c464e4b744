// The running program's path, the current and temporary folders, and full path names.
// Paths are ANSI (code page) strings with '/' as the separator.
//
// Where a result does not fit, these return the size needed including the terminating zero
// and leave the buffer alone, as the desktop platform does; GetModuleFileNameA instead cuts
// the name to the buffer and reports ERROR_INSUFFICIENT_BUFFER.
#pragma once

#include <string>

#include "platform/win/WinTypes.h"

// Every module is the running executable here: a program has no other module.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer);
BOOL SetCurrentDirectoryA(LPCSTR pathName);
// $TMPDIR when it names a folder by an absolute path, else /tmp; always with a trailing '/'.
DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer);
// "<path>/<up to three characters of prefix><hex number>.tmp" into a MAX_PATH buffer; with a
// unique number of 0 a new number is chosen and the file is created (empty, mode 0600).
UINT GetTempFileNameA(LPCSTR pathName, LPCSTR prefixString, UINT unique, LPSTR tempFileName);
// Joins a relative name to the current folder and resolves "." and ".." by the text alone.
DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart);

inline constexpr auto& GetModuleFileName = GetModuleFileNameA;
inline constexpr auto& GetCurrentDirectory = GetCurrentDirectoryA;
inline constexpr auto& SetCurrentDirectory = SetCurrentDirectoryA;
inline constexpr auto& GetTempPath = GetTempPathA;
inline constexpr auto& GetTempFileName = GetTempFileNameA;
inline constexpr auto& GetFullPathName = GetFullPathNameA;

namespace platform {

// The running executable's path (ANSI), or empty when the system cannot tell.
std::string ExecutablePath();

}  // namespace platform
