// Savers of the project model write their record through one function run twice: counting
// first, then into the caller's buffer. Given no buffer the size is returned; a buffer too
// small for the record gets nothing written and the result is 0. A record longer than the
// result can count cannot be saved: the size query answers -1 and the save 0.
#pragma once

#include <climits>
#include <cstddef>

#include "foundation/common/ByteWriter.h"

template <typename WriteRecord>
int SaveThroughWriter(BYTE* out, UINT capacity, WriteRecord&& write) {
  COMMON_EX::CByteWriter counter(nullptr, 0);
  write(counter);
  const std::size_t size = counter.Size();
  if (size > static_cast<std::size_t>(INT_MAX)) return out ? 0 : -1;
  if (!out) return static_cast<int>(size);
  if (capacity < size) return 0;
  COMMON_EX::CByteWriter writer(out, capacity);
  write(writer);
  return writer.Failed() ? 0 : static_cast<int>(size);
}
