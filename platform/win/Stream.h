// IStream: the byte-stream interface through which images are decoded from memory and
// encoded into it, with COM's reference counting and result codes.
#pragma once

#include "platform/win/WinTypes.h"

constexpr DWORD STREAM_SEEK_SET = 0;
constexpr DWORD STREAM_SEEK_CUR = 1;
constexpr DWORD STREAM_SEEK_END = 2;

constexpr DWORD STGTY_STREAM = 2;
constexpr DWORD STATFLAG_DEFAULT = 0;
constexpr DWORD STATFLAG_NONAME = 1;

constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001u);
constexpr HRESULT STG_E_INVALIDHANDLE = static_cast<HRESULT>(0x80030006u);
constexpr HRESULT STG_E_INVALIDPOINTER = static_cast<HRESULT>(0x80030009u);
constexpr HRESULT STG_E_MEDIUMFULL = static_cast<HRESULT>(0x80030070u);

struct STATSTG {
  LPWSTR pwcsName;  // memory streams have no name: always null
  DWORD type;
  ULARGE_INTEGER cbSize;
  FILETIME mtime;
  FILETIME ctime;
  FILETIME atime;
  DWORD grfMode;
  DWORD grfLocksSupported;
  GUID clsid;
  DWORD grfStateBits;
  DWORD reserved;
};

class IStream {
 public:
  virtual ULONG AddRef() = 0;
  // Destroys the stream when the count reaches zero.
  virtual ULONG Release() = 0;

  // Reading at or past the end gives fewer bytes (or none) and S_OK.
  virtual HRESULT Read(void* buffer, ULONG bytes, ULONG* bytesRead) = 0;
  // Writing past the end grows the stream; a gap left by seeking past the end reads as zeros.
  virtual HRESULT Write(const void* buffer, ULONG bytes, ULONG* bytesWritten) = 0;
  // A position before the start is refused (STG_E_INVALIDFUNCTION); past the end is allowed.
  virtual HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) = 0;
  virtual HRESULT SetSize(ULARGE_INTEGER size) = 0;
  virtual HRESULT CopyTo(IStream* target, ULARGE_INTEGER bytes, ULARGE_INTEGER* bytesRead,
                         ULARGE_INTEGER* bytesWritten) = 0;
  virtual HRESULT Stat(STATSTG* stat, DWORD flags) = 0;

 protected:
  virtual ~IStream() = default;
};
using LPSTREAM = IStream*;
