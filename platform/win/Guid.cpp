/*
 * Fills 16 bytes from getrandom, then overwrites the six bits that mark the version and variant.
 */
#include "platform/win/Guid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

namespace {

bool FillRandom(BYTE* out, std::size_t size) {
  std::size_t filled = 0;
  // A call may deliver fewer bytes than asked or be interrupted by a signal, so the loop continues
  // from what is filled.
  while (filled < size) {
    const ssize_t got = getrandom(out + filled, size - filled, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    filled += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

HRESULT CoCreateGuid(GUID* guid) {
  if (!guid) return E_INVALIDARG;
  BYTE bytes[16];
  if (!FillRandom(bytes, sizeof bytes)) return E_FAIL;
  std::memcpy(&guid->Data1, bytes, 4);
  std::memcpy(&guid->Data2, bytes + 4, 2);
  std::memcpy(&guid->Data3, bytes + 6, 2);
  std::memcpy(guid->Data4, bytes + 8, 8);
  // Puts 4 in the top hex digit: 0xABCD becomes 0x4BCD.
  guid->Data3 = static_cast<WORD>((guid->Data3 & 0x0FFF) | 0x4000);
  guid->Data4[0] = static_cast<BYTE>((guid->Data4[0] & 0x3F) | 0x80);
  return S_OK;
}
