/*
 * Writes floating-point values as their raw bits, fills runs with zeros and patches a size field
 * once the size is known.
 */
#include "foundation/common/ByteWriter.h"

#include <bit>

namespace COMMON_EX {

bool CByteWriter::WriteFloat(float value) { return WriteU32(std::bit_cast<DWORD>(value)); }

bool CByteWriter::WriteDouble(double value) { return WriteU64(std::bit_cast<ULONGLONG>(value)); }

bool CByteWriter::WriteZeros(std::size_t count) {
  // Taken before Reserve, which moves the position past the run.
  const std::size_t start = m_position;
  if (!Reserve(count)) return false;
  if (m_out && count) std::memset(m_out + start, 0, count);
  return true;
}

bool CByteWriter::PatchU32(std::size_t position, DWORD value) {
  if (!m_out) return true;
  // Only four bytes already written can be patched. A refusal here does not mark the writer as
  // failed.
  if (m_failed || position > m_position || m_position - position < 4) return false;
  for (int i = 0; i < 4; ++i) m_out[position + i] = static_cast<BYTE>(value >> (8 * i));
  return true;
}

}  // namespace COMMON_EX
