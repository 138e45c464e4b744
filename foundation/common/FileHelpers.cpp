/*
 * Wraps the platform's file calls for ANSI paths: appending text, changing attributes, asking for
 * size and other information, finding folders, and reading or writing whole files. File handles
 * and mapped views sit in scope guards, so an early return releases them. Errors show only in the
 * return value, and the two read-only helpers return TRUE even when nothing could be changed. Some
 * functions hand memory to the caller, who must then delete it.
 */
#include "foundation/common/FileHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/win/AtomicFile.h"
#include "platform/win/CodePage.h"
#include "platform/win/FileApi.h"
#include "platform/win/FileFind.h"
#include "platform/win/FileMapping.h"
#include "platform/win/FileOperations.h"
#include "platform/win/LastError.h"
#include "platform/win/PathApi.h"
#include "platform/win/ShellFolder.h"

namespace {

// Closes a file handle when it leaves scope.
class ScopedHandle {
 public:
  explicit ScopedHandle(HANDLE handle) : m_handle(handle) {}
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  ~ScopedHandle() {
    if (IsValid()) CloseHandle(m_handle);
  }
  // Both values are tested because CreateFileA reports failure as INVALID_HANDLE_VALUE and
  // CreateFileMappingA as null.
  bool IsValid() const { return m_handle && m_handle != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return m_handle; }

 private:
  HANDLE m_handle;
};

// Unmaps a file view when it leaves scope; the null of a failed mapping is left alone.
class ScopedView {
 public:
  explicit ScopedView(LPVOID view) : m_view(view) {}
  ScopedView(const ScopedView&) = delete;
  ScopedView& operator=(const ScopedView&) = delete;
  ~ScopedView() {
    if (m_view) UnmapViewOfFile(m_view);
  }
  BYTE* Get() const { return static_cast<BYTE*>(m_view); }

 private:
  LPVOID m_view;
};

// The table must keep the order of the selectors from kFileInfoArchive on. The index is not
// checked here: the caller first makes sure that the selector lies between kFileInfoArchive and
// kFileInfoTemporary.
DWORD AttributeBit(int selector) {
  static constexpr DWORD kBits[] = {
      FILE_ATTRIBUTE_ARCHIVE,   FILE_ATTRIBUTE_COMPRESSED,    FILE_ATTRIBUTE_ENCRYPTED,   FILE_ATTRIBUTE_DIRECTORY,
      FILE_ATTRIBUTE_HIDDEN,    FILE_ATTRIBUTE_NORMAL,        FILE_ATTRIBUTE_OFFLINE,     FILE_ATTRIBUTE_READONLY,
      FILE_ATTRIBUTE_REPARSE_POINT, FILE_ATTRIBUTE_SPARSE_FILE, FILE_ATTRIBUTE_SYSTEM,    FILE_ATTRIBUTE_TEMPORARY,
  };
  return kBits[selector - kFileInfoArchive];
}

// Seconds since 1970 of a file time, read as the local time it shows; 0 before 1900.
ULONG_PTR SecondsFromFileTime(const FILETIME& fileTime) {
  FILETIME local = {};
  SYSTEMTIME parts = {};
  if (!FileTimeToLocalFileTime(&fileTime, &local) || !FileTimeToSystemTime(&local, &parts)) return 0;
  if (parts.wYear < 1900) return 0;
  std::tm fields = {};
  // std::tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2.
  fields.tm_year = parts.wYear - 1900;
  fields.tm_mon = parts.wMonth - 1;
  fields.tm_mday = parts.wDay;
  fields.tm_hour = parts.wHour;
  fields.tm_min = parts.wMinute;
  fields.tm_sec = parts.wSecond;
  // A negative value lets mktime work out whether daylight saving time applied on that date.
  fields.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&fields);
  // mktime returns -1 on failure and negative values before 1970; cast to the unsigned result,
  // either would become a huge number.
  return seconds < 0 ? 0 : static_cast<ULONG_PTR>(seconds);
}

}  // namespace

// Returns the number of bytes written; 0 means a null or empty text, or a file that could not be
// opened or written.
int AppendTextToFile(LPCSTR path, LPCSTR text) {
  if (!text) return 0;
  ScopedHandle file(CreateFileA(path, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) return 0;
  // The file opens with its pointer at the start, so without this move the text would overwrite
  // what is there.
  SetFilePointer(file.Get(), 0, nullptr, FILE_END);
  DWORD written = 0;
  if (!WriteFile(file.Get(), text, static_cast<DWORD>(std::strlen(text)), &written, nullptr)) return 0;
  return static_cast<int>(written);
}

int AppendLineToFile(LPCSTR path, LPCSTR text) {
  if (!text) return 0;
  // Text and line end go out in one write, and the returned count includes both: "abc" gives 5.
  const std::string line = std::string(text) + "\r\n";
  return AppendTextToFile(path, line.c_str());
}

BOOL ClearFileReadOnly(LPCSTR path, BOOL alsoHidden) {
  const DWORD attributes = GetFileAttributesA(path);
  // A missing file has nothing to clear and counts as success.
  if (attributes == INVALID_FILE_ATTRIBUTES) return TRUE;
  // A hidden file loses both attributes in one call when alsoHidden is set; otherwise only
  // read-only is removed and hidden stays.
  if (alsoHidden && (attributes & FILE_ATTRIBUTE_HIDDEN)) {
    SetFileAttributesA(path, attributes & ~(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  } else if (attributes & FILE_ATTRIBUTE_READONLY) {
    SetFileAttributesA(path, attributes & ~FILE_ATTRIBUTE_READONLY);
  }
  return TRUE;
}

BOOL SetFileReadOnly(LPCSTR path) {
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributesA(path, attributes | FILE_ATTRIBUTE_READONLY);
  return TRUE;
}

BOOL IsDirectory(LPCSTR path) {
  // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileA open a folder; without it the call fails
  // for just the paths that should give TRUE.
  ScopedHandle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.IsValid()) return FALSE;
  BY_HANDLE_FILE_INFORMATION information = {};
  if (!GetFileInformationByHandle(file.Get(), &information)) return FALSE;
  return (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? TRUE : FALSE;
}

// Answers by search, so a wildcard pattern is true on its first match and a folder counts as well
// as a file.
BOOL FileExists(LPCSTR pathOrPattern) {
  WIN32_FIND_DATAA found = {};
  HANDLE search = FindFirstFileA(pathOrPattern, &found);
  if (search == INVALID_HANDLE_VALUE) return FALSE;
  FindClose(search);
  return TRUE;
}

// The FALSE lets the copy replace an existing target.
BOOL CopyFileTo(LPCSTR source, LPCSTR target) { return CopyFileA(source, target, FALSE); }

BOOL RemoveFile(LPCSTR path) { return DeleteFileA(path); }

// Returns FALSE for a folder that already exists, so a caller cannot take FALSE alone as a failure
// to have the folder.
BOOL CreateFolder(LPCSTR path, DWORD attributeFlags) {
  if (IsDirectory(path)) return FALSE;
  if (!CreateDirectoryA(path, nullptr)) return FALSE;
  // Only the two lowest flags pass, read-only (1) and hidden (2); other bits are dropped.
  if (attributeFlags) SetFileAttributesA(path, FILE_ATTRIBUTE_DIRECTORY | (attributeFlags & 3));
  return TRUE;
}

// 0 stands for a file that cannot be opened as well as for an empty one.
DWORD GetFileLength(LPCSTR path) {
  ScopedHandle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) return 0;
  const DWORD size = GetFileSize(file.Get(), nullptr);
  return size == INVALID_FILE_SIZE ? 0 : size;
}

// Rounds down, never to nearest: 1.239 with 2 places gives 1.23. Negative places round to tens and
// up: 1234 with -2 gives 1200.
double FloorToDecimals(double value, int places) {
  if (places >= 0) {
    const double scale = std::pow(10.0, places);
    return std::floor(value * scale) / scale;
  }
  const double scale = std::pow(10.0, -places);
  return std::floor(value / scale) * scale;
}

// The text passed in must be null or come from new char[]: it is deleted and replaced, and the
// caller owns the new one.
void FormatFileSize(DWORD size, char*& text) {
  static constexpr const char* kUnits[] = {"KB", "MB", "GB", "TB"};
  char formatted[64];
  if (size < 1000) {
    std::snprintf(formatted, sizeof formatted, "%g Bytes", static_cast<double>(size));
  } else {
    double value = size;
    // Starts at -1 because the loop counts the unit right after each division. The step comes at
    // 1000, not 1024, which keeps at most three digits before the point: 1500 gives "1.46 KB", and
    // 1024000 divides to exactly 1000, goes round again and gives "0.97 MB".
    int unit = -1;
    do {
      value /= 1024.0;
      ++unit;
    } while (value >= 1000.0 && unit < 3);
    std::snprintf(formatted, sizeof formatted, "%g %s", FloorToDecimals(value, 2), kUnits[unit]);
  }
  delete[] text;
  text = new char[std::strlen(formatted) + 1];
  std::strcpy(text, formatted);
}

void GetFileSizeText(LPCSTR path, char*& text) { FormatFileSize(GetFileLength(path), text); }

// With a null out the call only tests whether the file opens and can be queried. A selector
// outside the known ones leaves out unchanged and still returns TRUE.
BOOL GetFileInformation(LPCSTR path, int selector, ULONG_PTR* out, DWORD openFlags) {
  ScopedHandle file(
      CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, openFlags, nullptr));
  if (!file.IsValid()) return FALSE;
  BY_HANDLE_FILE_INFORMATION information = {};
  if (!GetFileInformationByHandle(file.Get(), &information)) return FALSE;
  if (!out) return TRUE;
  if (selector == kFileInfoRecord) {
    // This selector returns a pointer in the integer; the caller casts it back and deletes the
    // record.
    auto* copy = new BY_HANDLE_FILE_INFORMATION(information);
    *out = reinterpret_cast<ULONG_PTR>(copy);
  } else if (selector >= kFileInfoArchive && selector <= kFileInfoTemporary) {
    *out = information.dwFileAttributes & AttributeBit(selector);
  } else if (selector == kFileInfoCreationTime) {
    *out = SecondsFromFileTime(information.ftCreationTime);
  } else if (selector == kFileInfoAccessTime) {
    *out = SecondsFromFileTime(information.ftLastAccessTime);
  } else if (selector == kFileInfoWriteTime) {
    *out = SecondsFromFileTime(information.ftLastWriteTime);
  } else if (selector == kFileInfoVolumeSerial) {
    *out = information.dwVolumeSerialNumber;
  } else if (selector == kFileInfoSizeHigh) {
    *out = information.nFileSizeHigh;
  } else if (selector == kFileInfoSizeLow) {
    *out = information.nFileSizeLow;
  } else if (selector == kFileInfoLinks) {
    *out = information.nNumberOfLinks;
  } else if (selector == kFileInfoIndexHigh) {
    *out = information.nFileIndexHigh;
  } else if (selector == kFileInfoIndexLow) {
    *out = information.nFileIndexLow;
  }
  return TRUE;
}

// Cuts the module's path after its last slash and returns the remaining length: "/opt/app/run"
// becomes "/opt/app/" and gives 9. A path without a slash stays whole and gives 1; 0 means
// failure.
int GetModuleFolder(HMODULE module, LPSTR out, DWORD outSize) {
  if (!out || outSize == 0) return 0;
  const DWORD length = GetModuleFileNameA(module, out, outSize);
  if (length == 0) return 0;
  char* separator = std::strrchr(out, '/');
  if (!separator) return 1;
  separator[1] = '\0';
  return static_cast<int>(separator + 1 - out);
}

// The TRUE asks for the folder to be created if it does not exist yet.
BOOL GetSpecialFolder(int folderId, LPSTR out) { return SHGetSpecialFolderPathA(nullptr, out, folderId, TRUE); }

// With allocate the old buffer is deleted and a new one is handed to the caller; otherwise the
// data must fit the given capacity. A nonzero extra reserves that many bytes after the data, of
// which only the first is set to zero: 100 bytes with an extra of 1 need 101, and buffer[100]
// becomes 0.
BOOL ReadFileMapped(LPCSTR path, BYTE*& buffer, BOOL allocate, DWORD extra, ULONGLONG capacity) {
  ScopedHandle file(CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) return FALSE;
  ScopedHandle mapping(CreateFileMappingA(file.Get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
  if (!mapping.IsValid()) return FALSE;
  // Declared last and so released first: the view goes before the mapping, and the mapping before
  // the file.
  ScopedView view(MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, 0));
  if (!view.Get()) return FALSE;
  DWORD high = 0;
  const DWORD low = GetFileSize(file.Get(), &high);
  const ULONGLONG size = (static_cast<ULONGLONG>(high) << 32) | low;
  const ULONGLONG needed = size + (extra ? std::max<ULONGLONG>(extra, 1) : 0);
  // Where size_t has 32 bits, a larger file would be cut short by the casts below.
  if (needed > static_cast<ULONGLONG>(SIZE_MAX)) return FALSE;
  if (allocate) {
    // The old buffer is freed only after the steps that can return FALSE, so a refused read leaves
    // it intact.
    delete[] buffer;
    buffer = new BYTE[static_cast<std::size_t>(needed)];
  } else if (!buffer || needed > capacity) {
    return FALSE;
  }
  std::memcpy(buffer, view.Get(), static_cast<std::size_t>(size));
  if (extra) buffer[size] = 0;
  return TRUE;
}

// Written whole or not at all, through the platform's one writer: the old file stays until
// the new one is complete, and a file written again keeps its permissions. A pipe or a device
// is written where it is.
BOOL WriteFileMapped(LPCSTR path, const BYTE* data, DWORD size) {
  // Empty data is refused, so this cannot be used to empty a file.
  if (!data || size == 0 || !path) return FALSE;
  platform::CAtomicFile file(platform::FileBehindLinks(platform::NativePath(path)));
  // The chain stops at the first failure, so Commit is reached only after the whole block has been
  // written.
  return file.OpenReplacing(platform::NewFileMode()) && file.Write(data, size) && file.Commit(true) ? TRUE : FALSE;
}
