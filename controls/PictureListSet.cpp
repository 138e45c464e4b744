/*
 * Converts picture list entries to and from one little-endian byte array. The constructor checks
 * only that the offset table fits; ReadEntry checks an entry when it is asked for, so an index
 * below the count can still fail. Write builds the entry bodies first, because the offsets and the
 * total size in front of them depend on their lengths.
 */
#include "controls/PictureListSet.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "foundation/common/ByteReader.h"

namespace {

// Low byte first: 0x4E6F6465 goes out as 65 64 6F 4E.
void PutU32(std::vector<BYTE>& out, DWORD value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

void PutU16(std::vector<BYTE>& out, WORD value) {
  out.push_back(static_cast<BYTE>(value));
  out.push_back(static_cast<BYTE>(value >> 8));
}

// A text stored in `size` bytes ends at its first NUL or at the end of those bytes.
CString TextWithin(const BYTE* bytes, std::size_t size) {
  if (!bytes || size == 0) return CString();
  const void* end = std::memchr(bytes, 0, size);
  // Bytes 41 42 00 43 with size 4 give length 2; without a NUL the length is the full size.
  const std::size_t length = end ? static_cast<std::size_t>(static_cast<const BYTE*>(end) - bytes) : size;
  return CString(reinterpret_cast<const char*>(bytes), static_cast<int>(length));
}

}  // namespace

// A count whose offsets do not fit behind the header names no entry at all: the offsets
// would be read from the entries' own bytes.
CPictureListSet::CPictureListSet(std::vector<BYTE> bytes) : m_bytes(std::move(bytes)) {
  // Reads from m_bytes because the parameter has been moved from. An early return leaves m_nCount
  // at 0.
  COMMON_EX::CByteReader reader(m_bytes.data(), m_bytes.size());
  DWORD total = 0;
  DWORD count = 0;
  reader.ReadU32(total);
  if (!reader.ReadU32(count) || reader.BoundCount(count, 4) < count) return;
  m_nCount = static_cast<int>(count);
}

bool CPictureListSet::ReadEntry(int index, tagPictureListEntry& out) const {
  if (index < 0 || index >= m_nCount) return false;
  COMMON_EX::CByteReader set(m_bytes.data(), m_bytes.size());
  DWORD offset = 0;
  // The table slot comes first, then the place it names: index 2 has its offset at byte 8 + 2 * 4
  // = 16.
  if (!set.Seek(kHeaderSize + static_cast<std::size_t>(index) * 4) || !set.ReadU32(offset) || !set.Seek(offset))
    return false;
  DWORD entrySize = 0;
  DWORD magic = 0;
  set.ReadU32(entrySize);
  if (!set.ReadU32(magic) || magic != kEntryMagic || entrySize < kEntryHeaderSize) return false;
  // Everything of the entry is read inside its own size, which must lie inside the set.
  const BYTE* entry = m_bytes.data() + offset;
  // The entry size counts from the entry's first byte, so the reader goes back there before Take
  // tests that the whole entry lies in the set.
  if (!set.Seek(offset) || !set.Take(entrySize)) return false;
  COMMON_EX::CByteReader reader(entry, entrySize);
  reader.Skip(8);
  DWORD textColor = 0;
  DWORD backColor = 0;
  WORD textSize = 0;
  WORD pathSize = 0;
  DWORD imageSize = 0;
  reader.ReadU32(textColor);
  reader.ReadU32(backColor);
  reader.ReadU16(textSize);
  reader.ReadU16(pathSize);
  reader.ReadU32(imageSize);
  // The parts are taken in the order they are stored. With sizes 3, 5 and 10 the entry must span
  // at least 24 + 18 = 42 bytes.
  const BYTE* text = reader.Take(textSize);
  const BYTE* path = reader.Take(pathSize);
  const BYTE* image = reader.Take(imageSize);
  // One test covers all the reads above, and it stands before the first write to `out` so that a
  // failed entry changes nothing there.
  if (reader.Failed()) return false;
  out.textColor = textColor;
  out.backColor = backColor;
  out.text = TextWithin(text, textSize);
  out.path = TextWithin(path, pathSize);
  // `out` may hold an earlier entry, so its picture is replaced or cleared.
  if (image)
    out.image.assign(image, image + imageSize);
  else
    out.image.clear();
  return true;
}

std::vector<BYTE> CPictureListSet::Write(const std::vector<tagPictureListEntry>& entries) {
  std::vector<BYTE> body;
  std::vector<DWORD> offsets;
  const DWORD headerSize = kHeaderSize + 4 * static_cast<DWORD>(entries.size());
  for (const tagPictureListEntry& entry : entries) {
    // Offsets count from the start of the set. Two entries need a 16-byte header, so the first
    // lies at 16; if it has no text, path or picture it takes 24 + 1 + 1 bytes and the second lies
    // at 42.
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
    // The sizes include the terminating NUL, so it is copied along with the characters.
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
