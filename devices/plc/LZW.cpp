/*
 * Expands an LZW stream whose first four bytes hold the decoded size. Decode rebuilds the string
 * table as it reads: CodeReader delivers the next code, WriteString spells its string into the
 * output, and the previous string plus the first byte of the current one becomes a new entry. The
 * number of entries sets the width of the next code, so one entry too many or too few would
 * misalign the reads that follow.
 */
#include "devices/plc/LZW.h"

#include <bit>
#include <cstring>

namespace {

constexpr char kDamaged[] = "Source is damaged";
constexpr char kDictionaryFull[] = "Dictionary is full. Source is too big or demaged";
constexpr int kFirstWidth = 9;

// Reads codes of a given width, least significant bit first, within the stream.
class CodeReader {
 public:
  CodeReader(const BYTE* data, std::size_t size) : m_data(data), m_bitsLeft(static_cast<ULONGLONG>(size) * 8) {}

  bool Read(int width, DWORD& code) {
    if (m_bitsLeft < static_cast<ULONGLONG>(width)) return false;
    code = 0;
    for (int bit = 0; bit < width; ++bit) {
      // Code 257 read from the bytes 01 01 at position 0 takes bit 0 of the first byte and, as its
      // bit 8, bit 0 of the second.
      const ULONGLONG at = m_position + static_cast<ULONGLONG>(bit);
      if ((m_data[at / 8] >> (at % 8)) & 1u) code |= 1u << bit;
    }
    m_position += static_cast<ULONGLONG>(width);
    m_bitsLeft -= static_cast<ULONGLONG>(width);
    return true;
  }

 private:
  const BYTE* m_data;
  ULONGLONG m_position = 0;
  ULONGLONG m_bitsLeft;
};

}  // namespace

DWORD CLZW::GetDecodedSize(const BYTE* stream, std::size_t streamSize) {
  if (!stream || streamSize < 4) return 0;
  DWORD size = 0;
  std::memcpy(&size, stream, 4);
  return size;
}

ULONGLONG CLZW::GetMostDecodedBytes(std::size_t codeBytes) {
  // Nine bytes hold 72 bits, so 8 codes and at most 36 bytes.
  const ULONGLONG codes = static_cast<ULONGLONG>(codeBytes) * 8 / kFirstWidth;
  return codes * (codes + 1) / 2;
}

void CLZW::Reset() {
  m_entries.assign(kFirstFreeCode, Entry{});
  m_known.clear();
  for (DWORD byte = 0; byte < 256; ++byte) {
    const BYTE value = static_cast<BYTE>(byte);
    m_entries[byte + 1] = Entry{0, 1, value, value};
  }
}

BOOL CLZW::Fail(LPCSTR error) {
  m_error = error;
  Reset();
  return FALSE;
}

void CLZW::WriteString(DWORD code, BYTE* out, DWORD position, DWORD limit) const {
  // The string is spelled from its last byte back to its first along the prefixes; bytes
  // that would land at or past the limit are passed over.
  DWORD index = m_entries[code].length;
  for (DWORD at = code; at != 0; at = m_entries[at].prefix) {
    --index;
    // With position 8, length 4 and limit 10, only offsets 8 and 9 are written.
    if (position + index < limit) out[position + index] = m_entries[at].last;
  }
}

BOOL CLZW::Decode(BYTE* out, DWORD* outSize, const BYTE* stream, std::size_t streamSize) {
  m_error = "";
  Reset();
  if (!stream || streamSize < 4) return Fail(kDamaged);
  const DWORD total = GetDecodedSize(stream, streamSize);
  if (outSize) *outSize = total;
  if (total > 0 && !out) return Fail(kDamaged);
  CodeReader reader(stream + 4, streamSize - 4);
  DWORD written = 0;
  DWORD previous = 0;
  while (written < total) {
    const int width = std::bit_width(HighestCode());
    if (width >= kMaxWidth) return Fail(kDictionaryFull);
    DWORD code = 0;
    if (!reader.Read(width, code)) return Fail(kDamaged);
    if (code == 0 || code > HighestCode()) return Fail(kDamaged);
    WriteString(code, out, written, total);
    const Entry current = m_entries[code];
    // Comparing the length with the room left, instead of adding first, keeps the DWORD sum from
    // wrapping.
    written = current.length >= total - written ? total : written + current.length;
    if (previous != 0) {
      const ULONGLONG key = Key(previous, current.first);
      // A string already known gets no second code; a duplicate would push the numbering, and in
      // time the width, ahead. After codes 66 and 67 ("A" and "B"), entry 257 becomes "AB" with
      // prefix 66 and length 2.
      if (m_known.find(key) == m_known.end()) {
        const DWORD defined = static_cast<DWORD>(m_entries.size());
        m_entries.push_back(Entry{previous, m_entries[previous].length + 1, current.first, m_entries[previous].first});
        m_known.emplace(key, defined);
      }
    }
    previous = code;
  }
  Reset();
  return TRUE;
}
