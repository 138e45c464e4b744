/*
 * Keeps counted UTF-16 text in one malloc block: length prefix, content, zero terminator. The
 * allocating calls end in Allocate, which hands out a pointer to the content rather than to the
 * block. Freeing and length queries step back over the prefix with Start, so they work only on
 * pointers that came from these allocators.
 */
#include "platform/win/Bstr.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kPrefixBytes = sizeof(DWORD);
constexpr std::size_t kTerminatorBytes = sizeof(OLECHAR);
// Leaves room for prefix and terminator within 32 bits, so the size sum in Allocate cannot wrap.
constexpr UINT kMaxBytes = 0xFFFFFFFFu - kPrefixBytes - kTerminatorBytes;

BYTE* Start(BSTR text) { return reinterpret_cast<BYTE*>(text) - kPrefixBytes; }

BSTR Allocate(const void* content, UINT bytes) {
  if (bytes > kMaxBytes) return nullptr;
  BYTE* block = static_cast<BYTE*>(std::malloc(kPrefixBytes + bytes + kTerminatorBytes));
  if (!block) return nullptr;
  const DWORD length = bytes;
  std::memcpy(block, &length, kPrefixBytes);
  if (content)
    std::memcpy(block + kPrefixBytes, content, bytes);
  else
    std::memset(block + kPrefixBytes, 0, bytes);
  std::memset(block + kPrefixBytes + bytes, 0, kTerminatorBytes);
  return reinterpret_cast<BSTR>(block + kPrefixBytes);
}

UINT CharacterCount(LPCOLESTR text) {
  UINT count = 0;
  while (text[count]) ++count;
  return count;
}

}  // namespace

BSTR SysAllocString(LPCOLESTR text) { return text ? SysAllocStringLen(text, CharacterCount(text)) : nullptr; }

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  // Checked before the multiplication, which could wrap: 0x80000001 characters would come out as 2
  // bytes.
  if (length > kMaxBytes / sizeof(OLECHAR)) return nullptr;
  return Allocate(text, length * static_cast<UINT>(sizeof(OLECHAR)));
}

BSTR SysAllocStringByteLen(LPCSTR bytes, UINT length) { return Allocate(bytes, length); }

void SysFreeString(BSTR text) {
  if (text) std::free(Start(text));
}

UINT SysStringByteLen(BSTR text) {
  if (!text) return 0;
  DWORD length = 0;
  std::memcpy(&length, Start(text), kPrefixBytes);
  return length;
}

// An odd byte length rounds down, so 5 bytes count as 2 characters.
UINT SysStringLen(BSTR text) { return SysStringByteLen(text) / sizeof(OLECHAR); }
