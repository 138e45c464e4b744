#include "devices/compiler/LzoCodec.h"

#include <lzo/lzo1x.h>

#include <climits>
#include <cstring>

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
  // The worst case is room the output seldom takes: compressed into a buffer kept from one
  // compression to the next, and handed on at the size it came to. A new worst-case buffer
  // each time cost its page faults on every screen.
  if (bound > m_output.size()) m_output.resize(static_cast<std::size_t>(bound));
  lzo_uint written = 0;
  if (lzo1x_1_compress(data, length, m_output.data(), &written, m_workMemory.get()) != LZO_E_OK || written > bound)
    return nullptr;
  auto output = std::make_unique_for_overwrite<BYTE[]>(written ? written : 1);
  std::memcpy(output.get(), m_output.data(), written);
  outLength = static_cast<UINT>(written);
  return output;
}

int CLzoCodec::Decompress(const BYTE* data, UINT length, BYTE* output, UINT capacity) {
  if (!GetInstance().IsReady() || !data || !output) return -1;
  lzo_uint written = capacity;
  if (lzo1x_decompress_safe(data, length, output, &written, nullptr) != LZO_E_OK || written > INT_MAX) return -1;
  return static_cast<int>(written);
}
