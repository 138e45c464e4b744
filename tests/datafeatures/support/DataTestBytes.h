// Little helpers for building and inspecting stored records in the data table tests.
#pragma once

#include <cstring>
#include <vector>

#include "platform/win/WinTypes.h"

namespace data_test {

using Bytes = std::vector<BYTE>;

// Saves an object through its ISerialize size convention; empty when the two passes disagree.
template <typename T>
Bytes SaveBytes(T& object) {
  const int size = object.Save(nullptr, 0);
  Bytes bytes(static_cast<std::size_t>(size > 0 ? size : 0));
  if (object.Save(bytes.data(), static_cast<UINT>(bytes.size())) != size) bytes.clear();
  return bytes;
}

template <typename T>
int LoadBytes(T& object, const Bytes& bytes) {
  return object.Load(bytes.data(), static_cast<UINT>(bytes.size()));
}

inline void PutU16(Bytes& bytes, std::size_t at, WORD value) { std::memcpy(bytes.data() + at, &value, 2); }
inline void PutI32(Bytes& bytes, std::size_t at, INT value) { std::memcpy(bytes.data() + at, &value, 4); }
inline DWORD GetU32(const Bytes& bytes, std::size_t at) {
  DWORD value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}
inline void AppendU16(Bytes& bytes, WORD value) { bytes.insert(bytes.end(), {BYTE(value), BYTE(value >> 8)}); }
inline void AppendU32(Bytes& bytes, DWORD value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
}
inline Bytes Cut(const Bytes& bytes, std::size_t size) { return Bytes(bytes.begin(), bytes.begin() + static_cast<long>(size)); }

}  // namespace data_test
