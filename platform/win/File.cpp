/*
 * Wraps a file handle in a class by translating its open flags into CreateFileA arguments and
 * passing the other operations to the file API. hFileNull marks the closed state, and Open closes
 * any earlier file first, so one object holds at most one handle. Errors come back as return
 * values, with the last error mostly left as the file API set it.
 */
#include "platform/win/File.h"

#include "platform/win/FileApi.h"
#include "platform/win/KernelObject.h"
#include "platform/win/LastError.h"

namespace {

DWORD AccessOf(UINT flags) {
  // The low two bits hold the access mode; both modeRead (0) and the unused value 3 end up as read
  // access.
  switch (flags & 0x3) {
    case CFile::modeWrite: return GENERIC_WRITE;
    case CFile::modeReadWrite: return GENERIC_READ | GENERIC_WRITE;
    default: return GENERIC_READ;
  }
}

// The compatibility mode shares nothing, as exclusive does.
DWORD ShareOf(UINT flags) {
  switch (flags & 0x70) {
    // The flags say what others are denied, the result says what they are still allowed, so
    // denying writes leaves read sharing.
    case CFile::shareDenyWrite: return FILE_SHARE_READ;
    case CFile::shareDenyRead: return FILE_SHARE_WRITE;
    case CFile::shareDenyNone: return FILE_SHARE_READ | FILE_SHARE_WRITE;
    default: return 0;
  }
}

DWORD DispositionOf(UINT flags) {
  // modeNoTruncate matters only together with modeCreate, where it keeps an existing file's
  // contents.
  if (!(flags & CFile::modeCreate)) return OPEN_EXISTING;
  return (flags & CFile::modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
}

}  // namespace

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

CFile::CFile() : m_hFile(hFileNull) {}

// During destruction this call resolves to CFile::Close, so an override in a derived class is not
// run here.
CFile::~CFile() { Close(); }

BOOL CFile::Open(LPCSTR fileName, UINT openFlags) {
  // Closes first, so a failed Open leaves the object closed with an empty path, not on its former
  // file.
  Close();
  if (!fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const HANDLE handle = CreateFileA(fileName, AccessOf(openFlags), ShareOf(openFlags), nullptr,
                                    DispositionOf(openFlags), FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return FALSE;
  m_hFile = handle;
  m_strFileName = fileName;
  return TRUE;
}

void CFile::Close() {
  if (m_hFile != hFileNull) CloseHandle(m_hFile);
  m_hFile = hFileNull;
  m_strFileName.clear();
}

UINT CFile::Read(void* buffer, UINT count) {
  DWORD got = 0;
  // 0 means end of file or failure; bytes moved before an error are not reported.
  if (!ReadFile(m_hFile, buffer, count, &got, nullptr)) return 0;
  return got;
}

BOOL CFile::Write(const void* buffer, UINT count) {
  DWORD written = 0;
  if (!WriteFile(m_hFile, buffer, count, &written, nullptr)) return FALSE;
  if (written == count) return TRUE;
  // WriteFile can succeed with a short count, which sets no error, so one is supplied here.
  SetLastError(ERROR_DISK_FULL);
  return FALSE;
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  LARGE_INTEGER distance{};
  distance.QuadPart = offset;
  LARGE_INTEGER position{};
  // The SeekPosition values equal FILE_BEGIN, FILE_CURRENT and FILE_END, so from passes through
  // unchanged.
  if (!SetFilePointerEx(m_hFile, distance, &position, from)) return kSeekFailed;
  return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::SeekToEnd() { return Seek(0, end); }

void CFile::SeekToBegin() { Seek(0, begin); }

ULONGLONG CFile::GetPosition() const {
  LARGE_INTEGER position{};
  // A move of zero from the current position reports the position without changing it.
  if (!SetFilePointerEx(m_hFile, LARGE_INTEGER{}, &position, FILE_CURRENT)) return kSeekFailed;
  return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetLength() const {
  LARGE_INTEGER size{};
  // A failure also gives 0, the same as an empty file.
  if (!GetFileSizeEx(m_hFile, &size)) return 0;
  return static_cast<ULONGLONG>(size.QuadPart);
}

// Leaves the position at the new end, as the framework does.
BOOL CFile::SetLength(ULONGLONG newLength) {
  // SetEndOfFile cuts or extends at the file pointer, so the seek must come first. A length above
  // the signed 64-bit range turns negative in the cast and the seek refuses it.
  if (Seek(static_cast<LONGLONG>(newLength), begin) == kSeekFailed) return FALSE;
  return SetEndOfFile(m_hFile);
}

// With no file open there is nothing to flush, which counts as success.
BOOL CFile::Flush() { return m_hFile == hFileNull ? TRUE : FlushFileBuffers(m_hFile); }
