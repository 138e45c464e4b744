/*
 * Bounds stored element counts and reads floating-point values as the raw bits of integers, so
 * that those share the integer reads' bounds check and failure state.
 */
#include "foundation/common/ByteReader.h"

#include <bit>

namespace COMMON_EX {

std::size_t CByteReader::BoundCount(std::uint64_t count, std::size_t elementSize) const {
  if (m_failed) return 0;
  if (elementSize == 0) return static_cast<std::size_t>(count);
  // With 10 bytes left and 4-byte elements, a stored count of 1000 becomes 2.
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

}  // namespace COMMON_EX
