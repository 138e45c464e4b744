// Attributes, folders, and deleting, copying and moving files by path.
//
// Read-only is the owner's write permission; a name beginning with a dot is hidden (setting
// hidden changes nothing); regular files carry the archive bit. As on the desktop platform a
// read-only file is neither deleted nor overwritten by a copy until its read-only bit is
// cleared.
#pragma once

#include "platform/win/FileApi.h"

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x2;

DWORD GetFileAttributesA(LPCSTR fileName);
BOOL SetFileAttributesA(LPCSTR fileName, DWORD attributes);
BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES security);
BOOL RemoveDirectoryA(LPCSTR pathName);
BOOL DeleteFileA(LPCSTR fileName);
// Keeps the source's permission bits (a copied program stays executable) and last-write time.
BOOL CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists);
BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName);
BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags);

inline constexpr auto& GetFileAttributes = GetFileAttributesA;
inline constexpr auto& SetFileAttributes = SetFileAttributesA;
inline constexpr auto& CreateDirectory = CreateDirectoryA;
inline constexpr auto& RemoveDirectory = RemoveDirectoryA;
inline constexpr auto& DeleteFile = DeleteFileA;
inline constexpr auto& CopyFile = CopyFileA;
inline constexpr auto& MoveFile = MoveFileA;
inline constexpr auto& MoveFileEx = MoveFileExA;
