// Little-endian fields of the download package read and patched in place: the system block,
// the screen table, screen headers and control records are fixed-size byte arrays that the
// compile fills field by field and readers take apart again. Callers check the bounds.
#pragma once

#include "platform/win/WinTypes.h"

inline void PutPackageU16(BYTE* at, UINT value) {
  at[0] = static_cast<BYTE>(value);
  at[1] = static_cast<BYTE>(value >> 8);
}

inline void PutPackageU32(BYTE* at, DWORD value) {
  PutPackageU16(at, value & 0xFFFF);
  PutPackageU16(at + 2, value >> 16);
}

// A field of `size` bytes at `offset` lies within `length` bytes.
inline bool Within(UINT length, ULONGLONG offset, ULONGLONG size) { return offset <= length && size <= length - offset; }

inline WORD GetPackageU16(const BYTE* at) { return static_cast<WORD>(at[0] | (at[1] << 8)); }

inline DWORD GetPackageU32(const BYTE* at) {
  return static_cast<DWORD>(GetPackageU16(at)) | (static_cast<DWORD>(GetPackageU16(at + 2)) << 16);
}
