// The one writer of binary records. Given no buffer it only counts, so a saver runs the
// same code twice: once to learn its size, once to write. Given a buffer it never writes
// past the capacity: a write that does not fit fails and makes every later write fail.
// Values are little-endian, as stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <bit>
#include <cstring>

#include "platform/win/WinTypes.h"

namespace COMMON_EX {

static_assert(std::endian::native == std::endian::little, "records are written with the machine's byte order");

class CByteWriter {
 public:
  CByteWriter(void* out, std::size_t capacity)
      : m_out(static_cast<BYTE*>(out)), m_capacity(out ? capacity : 0) {}

  // Bytes written (or counted so far).
  std::size_t Size() const { return m_position; }
  bool Failed() const { return m_failed; }
  // True while it only counts (made without a buffer).
  bool IsCounting() const { return m_out == nullptr; }

  bool WriteU8(BYTE value) { return WriteLittleEndian(value); }
  bool WriteI8(std::int8_t value) { return WriteLittleEndian(value); }
  bool WriteU16(WORD value) { return WriteLittleEndian(value); }
  bool WriteI16(SHORT value) { return WriteLittleEndian(value); }
  bool WriteU32(DWORD value) { return WriteLittleEndian(value); }
  bool WriteI32(INT value) { return WriteLittleEndian(value); }
  bool WriteU64(ULONGLONG value) { return WriteLittleEndian(value); }
  bool WriteI64(LONGLONG value) { return WriteLittleEndian(value); }
  bool WriteFloat(float value);
  bool WriteDouble(double value);
  bool WriteBytes(const void* data, std::size_t count) {
    const std::size_t start = m_position;
    if (!Reserve(count)) return false;
    if (m_out && count) std::memcpy(m_out + start, data, count);
    return true;
  }
  bool WriteZeros(std::size_t count);

  // Writes a u32 at an earlier position (a size field); ignored while counting.
  bool PatchU32(std::size_t position, DWORD value);

 private:
  // Inline with the per-field writes: a record of many small fields is written at memory
  // speed only when they inline.
  bool Reserve(std::size_t count) {
    if (m_failed) return false;
    if (m_out && count > m_capacity - m_position) {
      m_failed = true;
      return false;
    }
    m_position += count;
    return true;
  }

  template <typename T>
  bool WriteLittleEndian(T value) {
    const std::size_t start = m_position;
    if (!Reserve(sizeof(T))) return false;
    if (m_out) std::memcpy(m_out + start, &value, sizeof(T));  // little-endian, as is this machine
    return true;
  }

  BYTE* m_out;
  std::size_t m_capacity;
  std::size_t m_position = 0;
  bool m_failed = false;
};

}  // namespace COMMON_EX
