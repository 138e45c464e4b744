#include "devices/compiler/LzoCodec.h"

#include <lzo/lzo1x.h>

#include <climits>

CLzoCodec& CLzoCodec::GetInstance() {
  static CLzoCodec codec;
  return codec;
}

bool CLzoCodec::IsReady() {
  if (m_initResult == 1) m_initResult = lzo_init();
  return m_initResult == LZO_E_OK;
}

std::unique_ptr<BYTE[]> CLzoCodec::Compress(const BYTE* data, UINT length, UINT& outLength) {
  outLength = 0;
  if (!IsReady() || (!data && length > 0)) return nullptr;
  if (!m_workMemory) m_workMemory = std::make_unique<BYTE[]>(LZO1X_1_MEM_COMPRESS);
  const ULONGLONG bound = CompressBound(length);
  // Only the first outLength bytes are handed on; clearing the rest would cost a quarter of
  // the compression itself on a flat screen.
  auto output = std::make_unique_for_overwrite<BYTE[]>(bound);
  lzo_uint written = 0;
  if (lzo1x_1_compress(data, length, output.get(), &written, m_workMemory.get()) != LZO_E_OK || written > bound)
    return nullptr;
  outLength = static_cast<UINT>(written);
  return output;
}

int CLzoCodec::Decompress(const BYTE* data, UINT length, BYTE* output, UINT capacity) {
  if (!GetInstance().IsReady() || !data || !output) return -1;
  lzo_uint written = capacity;
  if (lzo1x_decompress_safe(data, length, output, &written, nullptr) != LZO_E_OK || written > INT_MAX) return -1;
  return static_cast<int>(written);
}
