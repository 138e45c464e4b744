// LZO1X-1 compression of the package's screen blocks, font section and pictures, and the
// bounded decompression that reads them back. The library is initialised once; the compile
// runs on one thread and shares one work memory between all its compressions.
#pragma once

#include <memory>
#include <vector>

#include "platform/win/WinTypes.h"

class CLzoCodec {
 public:
  static CLzoCodec& GetInstance();

  CLzoCodec(const CLzoCodec&) = delete;
  CLzoCodec& operator=(const CLzoCodec&) = delete;

  // The library answers its version check; false when it was built for another interface.
  bool IsReady();

  // The LZO1X-1 output of length bytes, with its length in outLength (the buffer's size, or
  // one byte for an empty output); null when the library is not ready or the compression fails.
  std::unique_ptr<BYTE[]> Compress(const BYTE* data, UINT length, UINT& outLength);

  // Decompresses into at most capacity bytes and returns the bytes written, or -1 when the
  // data is damaged, would not fit, or leaves input over.
  static int Decompress(const BYTE* data, UINT length, BYTE* output, UINT capacity);

  static ULONGLONG CompressBound(UINT length) { return ULONGLONG{length} + length / 16 + 67; }

 private:
  CLzoCodec() = default;

  int m_initResult = 1;  // 1: not tried yet; then the library's own result
  std::unique_ptr<BYTE[]> m_workMemory;
  std::vector<BYTE> m_output;  // room for the largest worst case met so far
};
