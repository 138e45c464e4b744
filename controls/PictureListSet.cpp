#include "controls/PictureListSet.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

void PutU32(std::vector<BYTE>& out, DWORD value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

void PutU16(std::vector<BYTE>& out, WORD value) {
  out.push_back(static_cast<BYTE>(value));
  out.push_back(static_cast<BYTE>(value >> 8));
}

// A text stored in `size` bytes ends at its first NUL or at the end of those bytes.
CString TextWithin(const BYTE* bytes, std::size_t size) {
  const void* end = std::memchr(bytes, 0, size);
  const std::size_t length = end ? static_cast<std::size_t>(static_cast<const BYTE*>(end) - bytes) : size;
  return CString(reinterpret_cast<const char*>(bytes), static_cast<int>(length));
}

}  // namespace

CPictureListSet::CPictureListSet(std::vector<BYTE> bytes) : m_bytes(std::move(bytes)) {
  if (m_bytes.size() < kHeaderSize) return;
  const std::uint64_t count = ReadU32(4);
  if (kHeaderSize + count * 4 > m_bytes.size()) return;
  m_nCount = static_cast<int>(count);
}

DWORD CPictureListSet::ReadU32(std::size_t offset) const {
  return static_cast<DWORD>(m_bytes[offset]) | static_cast<DWORD>(m_bytes[offset + 1]) << 8 |
         static_cast<DWORD>(m_bytes[offset + 2]) << 16 | static_cast<DWORD>(m_bytes[offset + 3]) << 24;
}

WORD CPictureListSet::ReadU16(std::size_t offset) const {
  return static_cast<WORD>(m_bytes[offset] | m_bytes[offset + 1] << 8);
}

bool CPictureListSet::ReadEntry(int index, tagPictureListEntry& out) const {
  if (index < 0 || index >= m_nCount) return false;
  const std::uint64_t setSize = m_bytes.size();
  const std::uint64_t offset = ReadU32(kHeaderSize + static_cast<std::size_t>(index) * 4);
  if (offset + kEntryHeaderSize > setSize) return false;
  const std::size_t at = static_cast<std::size_t>(offset);
  const std::uint64_t entrySize = ReadU32(at);
  if (ReadU32(at + 4) != kEntryMagic || entrySize < kEntryHeaderSize || offset + entrySize > setSize) return false;
  const std::uint64_t textSize = ReadU16(at + 16), pathSize = ReadU16(at + 18), imageSize = ReadU32(at + 20);
  if (kEntryHeaderSize + textSize + pathSize + imageSize > entrySize) return false;
  const BYTE* text = m_bytes.data() + at + kEntryHeaderSize;
  out.textColor = ReadU32(at + 8);
  out.backColor = ReadU32(at + 12);
  out.text = TextWithin(text, static_cast<std::size_t>(textSize));
  out.path = TextWithin(text + textSize, static_cast<std::size_t>(pathSize));
  const BYTE* image = text + textSize + pathSize;
  out.image.assign(image, image + imageSize);
  return true;
}

std::vector<BYTE> CPictureListSet::Write(const std::vector<tagPictureListEntry>& entries) {
  std::vector<BYTE> body;
  std::vector<DWORD> offsets;
  const DWORD headerSize = kHeaderSize + 4 * static_cast<DWORD>(entries.size());
  for (const tagPictureListEntry& entry : entries) {
    offsets.push_back(headerSize + static_cast<DWORD>(body.size()));
    const WORD textSize = static_cast<WORD>(entry.text.GetLength() + 1);
    const WORD pathSize = static_cast<WORD>(entry.path.GetLength() + 1);
    const DWORD imageSize = static_cast<DWORD>(entry.image.size());
    PutU32(body, kEntryHeaderSize + textSize + pathSize + imageSize);
    PutU32(body, kEntryMagic);
    PutU32(body, entry.textColor);
    PutU32(body, entry.backColor);
    PutU16(body, textSize);
    PutU16(body, pathSize);
    PutU32(body, imageSize);
    body.insert(body.end(), entry.text.GetString(), entry.text.GetString() + textSize);
    body.insert(body.end(), entry.path.GetString(), entry.path.GetString() + pathSize);
    body.insert(body.end(), entry.image.begin(), entry.image.end());
  }
  std::vector<BYTE> set;
  PutU32(set, headerSize + static_cast<DWORD>(body.size()));
  PutU32(set, static_cast<DWORD>(entries.size()));
  for (DWORD offset : offsets) PutU32(set, offset);
  set.insert(set.end(), body.begin(), body.end());
  return set;
}
