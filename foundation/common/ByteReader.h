// The one bounds-checked reader of binary records. A read that would pass the end fails,
// leaves its output unchanged and makes every later read fail too, so a loader can read a
// whole record and test once. Values are little-endian, as stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <bit>
#include <cstring>

#include "platform/win/WinTypes.h"

namespace COMMON_EX {

static_assert(std::endian::native == std::endian::little, "records are read with the machine's byte order");

class CByteReader {
 public:
  CByteReader(const void* data, std::size_t size)
      : m_data(static_cast<const BYTE*>(data)), m_size(data ? size : 0) {}

  std::size_t Position() const { return m_position; }
  std::size_t Remaining() const { return m_size - m_position; }
  std::size_t Size() const { return m_size; }
  bool Failed() const { return m_failed; }
  bool CanRead(std::size_t count) const { return !m_failed && count <= Remaining(); }

  // The largest element count, not above `count`, whose elements of `elementSize` bytes
  // still fit in what remains. Loaders bound every stored count with it.
  std::size_t BoundCount(std::uint64_t count, std::size_t elementSize) const;

  bool ReadU8(BYTE& out) { return ReadLittleEndian(out); }
  bool ReadI8(std::int8_t& out) { return ReadLittleEndian(out); }
  bool ReadU16(WORD& out) { return ReadLittleEndian(out); }
  bool ReadI16(SHORT& out) { return ReadLittleEndian(out); }
  bool ReadU32(DWORD& out) { return ReadLittleEndian(out); }
  bool ReadI32(INT& out) { return ReadLittleEndian(out); }
  bool ReadU64(ULONGLONG& out) { return ReadLittleEndian(out); }
  bool ReadI64(LONGLONG& out) { return ReadLittleEndian(out); }
  bool ReadFloat(float& out);
  bool ReadDouble(double& out);

  // The per-field calls stay in this header: a record of many small fields is read at
  // memory speed only when they inline.
  bool ReadBytes(void* out, std::size_t count) {
    const BYTE* bytes = Take(count);
    if (!bytes) return count == 0 && !m_failed;
    std::memcpy(out, bytes, count);
    return true;
  }
  // Points at the next `count` bytes inside the record and steps over them; null when fewer
  // remain.
  const BYTE* Take(std::size_t count) {
    if (!CanRead(count)) {
      m_failed = true;
      return nullptr;
    }
    if (count == 0) return nullptr;
    const BYTE* bytes = m_data + m_position;
    m_position += count;
    return bytes;
  }
  bool Skip(std::size_t count) { return Take(count) != nullptr || count == 0; }
  bool Seek(std::size_t position) {
    if (m_failed || position > m_size) {
      m_failed = true;
      return false;
    }
    m_position = position;
    return true;
  }

 private:
  template <typename T>
  bool ReadLittleEndian(T& out) {
    const BYTE* bytes = Take(sizeof(T));
    if (!bytes) return false;
    // Little-endian as stored, which is also this machine's order: one load.
    std::memcpy(&out, bytes, sizeof(T));
    return true;
  }

  const BYTE* m_data;
  std::size_t m_size;
  std::size_t m_position = 0;
  bool m_failed = false;
};

}  // namespace COMMON_EX
