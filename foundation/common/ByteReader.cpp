#include "foundation/common/ByteReader.h"

#include <bit>

namespace COMMON_EX {

std::size_t CByteReader::BoundCount(std::uint64_t count, std::size_t elementSize) const {
  if (m_failed) return 0;
  if (elementSize == 0) return static_cast<std::size_t>(count);
  const std::uint64_t fits = Remaining() / elementSize;
  return static_cast<std::size_t>(count < fits ? count : fits);
}

bool CByteReader::ReadFloat(float& out) {
  DWORD bits = 0;
  if (!ReadU32(bits)) return false;
  out = std::bit_cast<float>(bits);
  return true;
}

bool CByteReader::ReadDouble(double& out) {
  ULONGLONG bits = 0;
  if (!ReadU64(bits)) return false;
  out = std::bit_cast<double>(bits);
  return true;
}

bool CByteReader::ReadBytes(void* out, std::size_t count) {
  const BYTE* bytes = Take(count);
  if (!bytes) return count == 0 && !m_failed;
  std::memcpy(out, bytes, count);
  return true;
}

const BYTE* CByteReader::Take(std::size_t count) {
  if (!CanRead(count)) {
    m_failed = true;
    return nullptr;
  }
  if (count == 0) return nullptr;
  const BYTE* bytes = m_data + m_position;
  m_position += count;
  return bytes;
}

bool CByteReader::Seek(std::size_t position) {
  if (m_failed || position > m_size) {
    m_failed = true;
    return false;
  }
  m_position = position;
  return true;
}

}  // namespace COMMON_EX
