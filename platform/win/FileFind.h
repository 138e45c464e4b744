// Finding files by name or pattern.
//
// The pattern is the last component of the path: '*' matches any run of characters and '?'
// one character, compared without regard to ASCII case, as the desktop platform's file
// systems do ("*.XML" finds "a.xml"); a trailing ".*" also matches names without a dot. A
// name without wildcards finds that one entry, folders included. A wildcard search lists the
// folder's "." and ".." entries too, as the platform does outside a drive's root. Entries
// come in the order the file system lists them.
#pragma once

#include <string_view>

#include "platform/win/FileApi.h"

struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];
};
using LPWIN32_FIND_DATAA = WIN32_FIND_DATAA*;
using WIN32_FIND_DATA = WIN32_FIND_DATAA;
using LPWIN32_FIND_DATA = WIN32_FIND_DATAA*;

HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData);
BOOL FindNextFileA(HANDLE findFile, LPWIN32_FIND_DATAA findData);
BOOL FindClose(HANDLE findFile);

inline constexpr auto& FindFirstFile = FindFirstFileA;
inline constexpr auto& FindNextFile = FindNextFileA;

namespace platform {

// True when a name matches a pattern by the rules above. Both are ANSI texts.
bool MatchFilePattern(std::string_view pattern, std::string_view name);

}  // namespace platform
