// The framework's archive: a buffered stream of a document's bytes over a CFile, in one
// direction (load or store). Numbers are written little-endian in their fixed widths and
// strings with the framework's length prefix, so archives read back what the desktop
// program wrote.
//
// A read past the end throws CArchiveException::endOfFile, a failing file throws
// CFileException, and using an archive against its direction throws CArchiveException; the
// document that runs the archive catches them.
#pragma once

#include <vector>

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

class CDocument;
class CFile;

class CArchive {
 public:
  enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

  CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsLoading() const { return (m_nMode & load) != 0; }
  BOOL IsStoring() const { return (m_nMode & load) == 0; }
  CFile* GetFile() const { return m_pFile; }

  // Up to `count` bytes; fewer only at the end of the file.
  UINT Read(void* buffer, UINT count);
  void Write(const void* buffer, UINT count);
  // Writes what is buffered to the file (storing archives).
  void Flush();
  // Flushes and lets go of the file, which stays open.
  void Close();
  // Lets go of the file without writing what is buffered (after a failure).
  void Abort();

  CArchive& operator<<(BYTE value) { return WriteValue(value); }
  CArchive& operator<<(WORD value) { return WriteValue(value); }
  CArchive& operator<<(DWORD value) { return WriteValue(value); }
  CArchive& operator<<(LONG value) { return WriteValue(value); }
  CArchive& operator<<(SHORT value) { return WriteValue(value); }
  CArchive& operator<<(char value) { return WriteValue(value); }
  CArchive& operator<<(bool value) { return WriteValue(static_cast<BYTE>(value ? 1 : 0)); }
  CArchive& operator<<(float value) { return WriteValue(value); }
  CArchive& operator<<(double value) { return WriteValue(value); }
  CArchive& operator<<(LONGLONG value) { return WriteValue(value); }
  CArchive& operator<<(ULONGLONG value) { return WriteValue(value); }
  CArchive& operator<<(const CString& text);

  CArchive& operator>>(BYTE& value) { return ReadValue(value); }
  CArchive& operator>>(WORD& value) { return ReadValue(value); }
  CArchive& operator>>(DWORD& value) { return ReadValue(value); }
  CArchive& operator>>(LONG& value) { return ReadValue(value); }
  CArchive& operator>>(SHORT& value) { return ReadValue(value); }
  CArchive& operator>>(char& value) { return ReadValue(value); }
  CArchive& operator>>(bool& value);
  CArchive& operator>>(float& value) { return ReadValue(value); }
  CArchive& operator>>(double& value) { return ReadValue(value); }
  CArchive& operator>>(LONGLONG& value) { return ReadValue(value); }
  CArchive& operator>>(ULONGLONG& value) { return ReadValue(value); }
  // Reads both the narrow form and the wide form (converted to the ANSI code page).
  CArchive& operator>>(CString& text);

  CDocument* m_pDocument = nullptr;

 private:
  template <typename T>
  CArchive& WriteValue(T value) {
    Write(&value, sizeof value);
    return *this;
  }
  template <typename T>
  CArchive& ReadValue(T& value) {
    ReadExactly(&value, sizeof value);
    return *this;
  }
  void ReadExactly(void* buffer, UINT count);
  // Reads the framework's length prefix; sets `wide` for a UTF-16 string.
  ULONGLONG ReadStringLength(bool& wide);
  bool FillBuffer();
  [[noreturn]] void Fail(int cause) const;
  [[noreturn]] void FailFromFile() const;

  CFile* m_pFile;
  UINT m_nMode;
  std::vector<BYTE> m_buffer;
  std::size_t m_position = 0;  // next byte to read, or bytes waiting to be written
  std::size_t m_filled = 0;    // loading: bytes in the buffer
};
