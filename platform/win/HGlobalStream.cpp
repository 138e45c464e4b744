/*
 * Implements a stream whose bytes live in a global memory block, reached only through its handle.
 * Reads and writes check the block's size, lock it just for the copy, and advance a position kept
 * in the stream; writing past the end grows the block first. The stream begins with one reference,
 * owned by its creator, and deletes itself when the last one goes. The count is atomic but the
 * position is not, so threads sharing a stream must take turns.
 */
#include "platform/win/HGlobalStream.h"

#include <cstring>

#include "platform/win/GlobalMemory.h"
#include "platform/win/LastError.h"

HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** stream) {
  if (!stream) return E_INVALIDARG;
  *stream = nullptr;
  if (!block) {
    block = GlobalAlloc(GMEM_MOVEABLE, 0);
    if (!block) return E_OUTOFMEMORY;
  } else {
    // GlobalSize returns 0 both for an empty block and for a bad handle, and leaves the last error
    // alone on success, so the error is cleared first to tell them apart.
    SetLastError(ERROR_SUCCESS);
    if (GlobalSize(block) == 0 && GetLastError() == ERROR_INVALID_HANDLE) return E_INVALIDARG;
  }
  *stream = new platform::CHGlobalStream(block, deleteOnRelease != FALSE);
  return S_OK;
}

HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* block) {
  auto* ours = dynamic_cast<platform::CHGlobalStream*>(stream);
  // The cast gives null for a null stream or another implementation, and both are refused.
  if (!ours || !block) return E_INVALIDARG;
  *block = ours->Block();
  return S_OK;
}

namespace platform {

CHGlobalStream::~CHGlobalStream() {
  if (m_deleteOnRelease) GlobalFree(m_block);
}

ULONG CHGlobalStream::AddRef() { return ++m_references; }

ULONG CHGlobalStream::Release() {
  // Kept in a local, as no member may be read after the delete.
  const ULONG left = --m_references;
  if (left == 0) delete this;
  return left;
}

// The block belongs to the caller too, who may free it behind the stream's back: every
// access goes through the handle table.
bool CHGlobalStream::BlockSize(SIZE_T* size) const {
  SetLastError(ERROR_SUCCESS);
  *size = GlobalSize(m_block);
  return *size != 0 || GetLastError() != ERROR_INVALID_HANDLE;
}

HRESULT CHGlobalStream::Resize(ULONGLONG size) {
  if (size > static_cast<ULONGLONG>(SIZE_MAX)) return STG_E_MEDIUMFULL;
  // GMEM_MOVEABLE is not passed, so a fixed block that would have to move is refused and m_block
  // stays the right handle.
  if (GlobalReAlloc(m_block, static_cast<SIZE_T>(size), GMEM_ZEROINIT)) return S_OK;
  return GetLastError() == ERROR_INVALID_HANDLE ? STG_E_INVALIDHANDLE : STG_E_MEDIUMFULL;
}

HRESULT CHGlobalStream::Read(void* buffer, ULONG bytes, ULONG* bytesRead) {
  if (bytesRead) *bytesRead = 0;
  if (!buffer && bytes) return STG_E_INVALIDPOINTER;
  SIZE_T size = 0;
  if (!BlockSize(&size)) return STG_E_INVALIDHANDLE;
  // Seek may have left the position beyond the end, where the subtraction would wrap.
  const ULONGLONG available = m_position < size ? size - m_position : 0;
  const ULONG count = available < bytes ? static_cast<ULONG>(available) : bytes;
  // Reaching the end is success with zero bytes read, which CopyTo takes as its signal to stop.
  if (count == 0) return S_OK;
  const BYTE* data = static_cast<const BYTE*>(GlobalLock(m_block));
  if (!data) return STG_E_INVALIDHANDLE;
  std::memcpy(buffer, data + m_position, count);
  GlobalUnlock(m_block);
  m_position += count;
  if (bytesRead) *bytesRead = count;
  return S_OK;
}

HRESULT CHGlobalStream::Write(const void* buffer, ULONG bytes, ULONG* bytesWritten) {
  if (bytesWritten) *bytesWritten = 0;
  if (!buffer && bytes) return STG_E_INVALIDPOINTER;
  if (bytes == 0) return S_OK;
  SIZE_T size = 0;
  if (!BlockSize(&size)) return STG_E_INVALIDHANDLE;
  // With 10 bytes stored and the position at 20, writing 5 grows the block to 25, and the zero
  // fill in Resize leaves bytes 10 to 19 as zeros.
  const ULONGLONG end = m_position + bytes;
  if (end > size) {
    const HRESULT grown = Resize(end);
    if (FAILED(grown)) return grown;
  }
  BYTE* data = static_cast<BYTE*>(GlobalLock(m_block));
  if (!data) return STG_E_INVALIDHANDLE;
  std::memcpy(data + m_position, buffer, bytes);
  GlobalUnlock(m_block);
  m_position = end;
  if (bytesWritten) *bytesWritten = bytes;
  return S_OK;
}

HRESULT CHGlobalStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) {
  SIZE_T size = 0;
  if (!BlockSize(&size)) return STG_E_INVALIDHANDLE;
  LONGLONG base = 0;
  switch (origin) {
    case STREAM_SEEK_SET: base = 0; break;
    case STREAM_SEEK_CUR: base = static_cast<LONGLONG>(m_position); break;
    case STREAM_SEEK_END: base = static_cast<LONGLONG>(size); break;
    default: return STG_E_INVALIDFUNCTION;
  }
  LONGLONG target = 0;
  // Landing beyond the end is allowed and changes no size until a write; only a negative or
  // overflowing target is refused.
  if (__builtin_add_overflow(base, move.QuadPart, &target) || target < 0) return STG_E_INVALIDFUNCTION;
  m_position = static_cast<ULONGLONG>(target);
  if (newPosition) newPosition->QuadPart = m_position;
  return S_OK;
}

// The position stays put, even if the stream shrinks below it.
HRESULT CHGlobalStream::SetSize(ULARGE_INTEGER size) { return Resize(size.QuadPart); }

HRESULT CHGlobalStream::CopyTo(IStream* target, ULARGE_INTEGER bytes, ULARGE_INTEGER* bytesRead,
                               ULARGE_INTEGER* bytesWritten) {
  if (!target) return STG_E_INVALIDPOINTER;
  ULONGLONG totalRead = 0, totalWritten = 0;
  HRESULT result = S_OK;
  BYTE chunk[4096];
  while (totalRead < bytes.QuadPart) {
    const ULONGLONG left = bytes.QuadPart - totalRead;
    ULONG read = 0, written = 0;
    result = Read(chunk, left < sizeof chunk ? static_cast<ULONG>(left) : ULONG{sizeof chunk}, &read);
    if (FAILED(result) || read == 0) break;
    totalRead += read;
    result = target->Write(chunk, read, &written);
    // Counted before the failure test, so whatever a failing target reports as written is still
    // included.
    totalWritten += written;
    if (FAILED(result)) break;
  }
  if (bytesRead) bytesRead->QuadPart = totalRead;
  if (bytesWritten) bytesWritten->QuadPart = totalWritten;
  return result;
}

HRESULT CHGlobalStream::Stat(STATSTG* stat, DWORD) {
  if (!stat) return STG_E_INVALIDPOINTER;
  SIZE_T size = 0;
  if (!BlockSize(&size)) return STG_E_INVALIDHANDLE;
  std::memset(stat, 0, sizeof *stat);
  stat->type = STGTY_STREAM;
  stat->cbSize.QuadPart = size;
  return S_OK;
}

}  // namespace platform
