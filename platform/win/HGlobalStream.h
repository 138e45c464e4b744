// A stream over a global memory block: the block is the stream's storage and its size is
// the stream's size, so GlobalSize of the block is always exactly the bytes written.
#pragma once

#include <atomic>

#include "platform/win/Stream.h"

// A null block starts an empty moveable one. With deleteOnRelease the stream frees the block
// when it is released; otherwise the block stays the caller's. A fixed block can be read
// and overwritten but not grown.
HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** stream);
HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* block);

namespace platform {

class CHGlobalStream final : public IStream {
 public:
  CHGlobalStream(HGLOBAL block, bool deleteOnRelease) : m_block(block), m_deleteOnRelease(deleteOnRelease) {}

  HGLOBAL Block() const { return m_block; }

  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT Read(void* buffer, ULONG bytes, ULONG* bytesRead) override;
  HRESULT Write(const void* buffer, ULONG bytes, ULONG* bytesWritten) override;
  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
  HRESULT SetSize(ULARGE_INTEGER size) override;
  HRESULT CopyTo(IStream* target, ULARGE_INTEGER bytes, ULARGE_INTEGER* bytesRead,
                 ULARGE_INTEGER* bytesWritten) override;
  HRESULT Stat(STATSTG* stat, DWORD flags) override;

 private:
  ~CHGlobalStream() override;

  bool BlockSize(SIZE_T* size) const;
  HRESULT Resize(ULONGLONG size);

  HGLOBAL m_block;
  const bool m_deleteOnRelease;
  ULONGLONG m_position = 0;
  std::atomic<ULONG> m_references{1};
};

}  // namespace platform
