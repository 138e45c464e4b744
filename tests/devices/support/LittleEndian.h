// Little-endian fields of compiled blocks, read back by the tests.
#pragma once

#include "platform/win/WinTypes.h"

namespace device_test {

inline unsigned U16At(const BYTE* at) { return at[0] | (at[1] << 8); }
inline UINT U32At(const BYTE* at) { return U16At(at) | (static_cast<UINT>(U16At(at + 2)) << 16); }

}  // namespace device_test
