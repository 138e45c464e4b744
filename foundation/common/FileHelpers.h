// Small file and path helpers over the platform's file functions. All paths and texts are
// ANSI strings in the system code page; every helper reports failure by its result and leaves
// its outputs as they were.
#pragma once

#include "platform/win/WinTypes.h"

// Appends the text's bytes (without terminator) at the end of the file, creating it when
// missing; returns the bytes written, 0 when the file cannot be opened or the text is null.
int AppendTextToFile(LPCSTR path, LPCSTR text);
// The same with CR LF after the text.
int AppendLineToFile(LPCSTR path, LPCSTR text);

BOOL ClearFileReadOnly(LPCSTR path, BOOL alsoHidden);
BOOL SetFileReadOnly(LPCSTR path);
BOOL IsDirectory(LPCSTR path);
// 1 when a path or pattern (with * and ?) finds a first match.
BOOL FileExists(LPCSTR pathOrPattern);
BOOL CopyFileTo(LPCSTR source, LPCSTR target);
BOOL RemoveFile(LPCSTR path);
// 0 when the path already is a folder or cannot be made. Attribute flags: 1 read-only,
// 2 hidden.
BOOL CreateFolder(LPCSTR path, DWORD attributeFlags);
// The low 32 bits of the size; 0 when the file cannot be opened.
DWORD GetFileLength(LPCSTR path);

// "999 Bytes", "1.5 KB", "0.99 MB" …: the output receives a new text allocated with new[]
// and owned by the caller; the text it held before is freed.
void FormatFileSize(DWORD size, char*& text);
void GetFileSizeText(LPCSTR path, char*& text);
// Cuts toward minus infinity: places >= 0 keep that many decimals, negative places round
// down to tens, hundreds …
double FloorToDecimals(double value, int places);

// What GetFileInformation reads into its output.
enum FileInformationSelector : int {
  kFileInfoRecord = 0,  // a new[] copy of the whole BY_HANDLE_FILE_INFORMATION, owned by the caller
  kFileInfoArchive = 1,
  kFileInfoCompressed,
  kFileInfoEncrypted,
  kFileInfoDirectory,
  kFileInfoHidden,
  kFileInfoNormal,
  kFileInfoOffline,
  kFileInfoReadOnly,
  kFileInfoReparsePoint,
  kFileInfoSparse,
  kFileInfoSystem,
  kFileInfoTemporary = 12,
  kFileInfoCreationTime = 13,  // seconds since 1970, from the local file time
  kFileInfoAccessTime = 14,
  kFileInfoWriteTime = 15,
  kFileInfoVolumeSerial = 16,
  kFileInfoSizeHigh = 17,
  kFileInfoSizeLow = 18,
  kFileInfoLinks = 19,
  kFileInfoIndexHigh = 20,
  kFileInfoIndexLow = 21,
};

// Returns 0 when the file cannot be opened or read, else 1; an unknown selector writes
// nothing. The output is pointer-sized so that selector 0 can hand out its record.
BOOL GetFileInformation(LPCSTR path, int selector, ULONG_PTR* out, DWORD openFlags);

// The folder of a module's file, with its trailing separator; returns its length (1 when the
// name has no separator and stays whole).
int GetModuleFolder(HMODULE module, LPSTR out, DWORD outSize);
// A special folder (the user's documents), created when missing; out holds MAX_PATH bytes.
BOOL GetSpecialFolder(int folderId, LPSTR out);

// Reads a whole file. With allocate set, the buffer it held is freed (delete[]) and a new one
// of file size + extra bytes is made, owned by the caller; otherwise the caller's buffer of
// `capacity` bytes is filled, and a file that does not fit it (with the zero an extra asks
// for) is refused, the buffer untouched. A non-zero extra puts a zero after the data.
// Returns 0 for a missing, locked or empty file.
BOOL ReadFileMapped(LPCSTR path, BYTE*& buffer, BOOL allocate, DWORD extra, ULONGLONG capacity = 0);
// Writes exactly the data as the whole file, which takes the old file's place only once it is
// complete (a pipe or a device is written where it is). Returns 0 when it cannot be written
// (the reason in GetLastError) or for a size of 0.
BOOL WriteFileMapped(LPCSTR path, const BYTE* data, DWORD size);
