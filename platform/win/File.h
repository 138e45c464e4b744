// The framework's file class over a file handle.
//
// Failures are return values here: Open returns FALSE, Read returns the bytes it got, Write
// and the other members return FALSE (or the error value of their type), with the reason in
// GetLastError.
#pragma once

#include <string>

#include "platform/win/WinTypes.h"

class CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };
  enum SeekPosition : UINT { begin = 0x0, current = 0x1, end = 0x2 };

  static constexpr ULONGLONG kSeekFailed = ~0ull;
  static const HANDLE hFileNull;

  CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
  virtual ~CFile();

  virtual BOOL Open(LPCSTR fileName, UINT openFlags);
  virtual void Close();
  virtual UINT Read(void* buffer, UINT count);
  virtual BOOL Write(const void* buffer, UINT count);
  // The new position, or kSeekFailed.
  virtual ULONGLONG Seek(LONGLONG offset, UINT from);
  ULONGLONG SeekToEnd();
  void SeekToBegin();
  virtual ULONGLONG GetPosition() const;
  virtual ULONGLONG GetLength() const;
  virtual BOOL SetLength(ULONGLONG newLength);
  virtual BOOL Flush();

  // The path given to Open.
  const char* GetFilePath() const { return m_strFileName.c_str(); }

  operator HANDLE() const { return m_hFile; }

  HANDLE m_hFile;

 protected:
  std::string m_strFileName;  // the ANSI path given to Open
};
