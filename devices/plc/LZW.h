// The variable-width LZW code of PLC documentation files. Codes 1 to 256 stand for the single
// bytes 0 to 255 and new strings take 257 upward; there are no clear or end codes. A code is
// as wide as the highest code defined so far needs (9 bits at the start) and is packed from
// the least significant bit of each byte upward.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/win/WinTypes.h"

class CLZW {
 public:
  static constexpr DWORD kFirstFreeCode = 257;
  static constexpr int kMaxWidth = 32;

  // The decompressed size N at the start of the stream; 0 when fewer than 4 bytes are given.
  static DWORD GetDecodedSize(const BYTE* stream, std::size_t streamSize);
  // The most bytes that `codeBytes` bytes of codes can yield: every code adds at most one
  // byte to the longest string known, so c codes of at least 9 bits give c (c + 1) / 2.
  static ULONGLONG GetMostDecodedBytes(std::size_t codeBytes);

  // Decodes the codes after N into `out` until N bytes are out, never writing past N nor
  // reading past the stream; *outSize becomes N. FALSE (and the reason in GetError) when a
  // code is not defined yet, the codes run out before N bytes or the width overflows.
  BOOL Decode(BYTE* out, DWORD* outSize, const BYTE* stream, std::size_t streamSize);
  LPCSTR GetError() const { return m_error; }

 private:
  struct Entry {
    DWORD prefix;  // 0 for a single byte
    DWORD length;
    BYTE last;
    BYTE first;
  };

  void Reset();
  static ULONGLONG Key(DWORD prefix, BYTE last) { return (static_cast<ULONGLONG>(prefix) << 8) | last; }
  DWORD HighestCode() const { return static_cast<DWORD>(m_entries.size()) - 1; }
  // Writes the part of the code's string that still fits below `limit`.
  void WriteString(DWORD code, BYTE* out, DWORD position, DWORD limit) const;
  BOOL Fail(LPCSTR error);

  std::vector<Entry> m_entries;  // index = code; entry 0 unused
  std::unordered_map<ULONGLONG, DWORD> m_known;
  LPCSTR m_error = "";
};
