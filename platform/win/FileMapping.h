// File mappings: a file's bytes seen as memory, shared with the file.
//
// As on the desktop platform an empty file cannot be mapped whole, a read-write mapping
// larger than its file grows the file, one smaller leaves the rest of the file alone, and
// views stay valid after the mapping and file handles are closed, until they are unmapped.
#pragma once

#include "platform/win/WinTypes.h"

constexpr DWORD PAGE_READONLY = 0x02;
constexpr DWORD PAGE_READWRITE = 0x04;

constexpr DWORD FILE_MAP_COPY = 0x0001;
constexpr DWORD FILE_MAP_WRITE = 0x0002;
constexpr DWORD FILE_MAP_READ = 0x0004;
constexpr DWORD FILE_MAP_ALL_ACCESS = 0x000F001F;

// Views start at multiples of this.
constexpr DWORD kAllocationGranularity = 0x10000;

// The file handle must be a real file: memory backed by the paging file is not offered.
// Mappings have no global names here; a name is accepted and not published.
HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCSTR name);
LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD fileOffsetHigh, DWORD fileOffsetLow,
                     SIZE_T bytesToMap);
BOOL UnmapViewOfFile(LPCVOID baseAddress);
BOOL FlushViewOfFile(LPCVOID baseAddress, SIZE_T bytesToFlush);

inline constexpr auto& CreateFileMapping = CreateFileMappingA;
