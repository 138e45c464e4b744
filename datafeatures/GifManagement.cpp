/*
 * Keeps the project's GIF pictures in a list that owns them, finds them by GUID, and turns them
 * into a binary record and back. A record is a 12-byte header, a directory of offset and size
 * pairs, then the entries, each an 80-byte header followed by its GIF bytes. The whole library and
 * the copy list are written by the same routine, and Load and MergeLoad share one parser that
 * finishes before the library is touched. The copy list only points into the library, so its
 * pointers must go before the entries they refer to.
 */
#include "datafeatures/GifManagement.h"

#include <climits>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "foundation/gui/GUIEXGIF.h"
#include "platform/win/Guid.h"
#include "platform/win/String.h"

namespace {

// The player field of a stored header names an object of the process that wrote it;
// nothing reads it back, so it is written as 0.
constexpr DWORD kStoredPlayer = 0;

void WriteGuid(COMMON_EX::CByteWriter& writer, const GUID& guid) {
  writer.WriteU32(guid.Data1);
  writer.WriteU16(guid.Data2);
  writer.WriteU16(guid.Data3);
  writer.WriteBytes(guid.Data4, sizeof(guid.Data4));
}

bool ReadGuid(COMMON_EX::CByteReader& reader, GUID& guid) {
  reader.ReadU32(guid.Data1);
  reader.ReadU16(guid.Data2);
  reader.ReadU16(guid.Data3);
  return reader.ReadBytes(guid.Data4, sizeof(guid.Data4));
}

// Must write exactly GetSize() bytes, because SaveEntries puts that size in the directory before
// the entry is written. The header adds up to 16 + 1 + 1 + 2 + 32 + 20 + 4 + 4 = 80, with all ten
// frame slots written even when fewer are used.
void WriteEntry(COMMON_EX::CByteWriter& writer, const tagGifEntry& entry) {
  WriteGuid(writer, entry.guid);
  writer.WriteU8(entry.importType);
  writer.WriteU8(entry.frameCount);
  writer.WriteU16(entry.headerMark);
  writer.WriteBytes(entry.description, sizeof(entry.description));
  for (WORD frame : entry.frames) writer.WriteU16(frame);
  writer.WriteU32(kStoredPlayer);
  writer.WriteU32(static_cast<DWORD>(entry.gif.size()));
  writer.WriteBytes(entry.gif.data(), entry.gif.size());
}

// One entry of `size` bytes. Its header's GIF length must account for exactly the bytes
// after the header, or the entry is refused.
std::unique_ptr<tagGifEntry> ReadEntry(const BYTE* data, std::size_t size) {
  if (size < tagGifEntry::kHeaderSize) return nullptr;
  COMMON_EX::CByteReader reader(data, size);
  auto entry = std::make_unique<tagGifEntry>();
  ReadGuid(reader, entry->guid);
  reader.ReadU8(entry->importType);
  reader.ReadU8(entry->frameCount);
  reader.ReadU16(entry->headerMark);
  reader.ReadBytes(entry->description, sizeof(entry->description));
  for (WORD& frame : entry->frames) reader.ReadU16(frame);
  // Read only to step over its four bytes; the player is built anew from the GIF bytes.
  DWORD player = 0;
  DWORD gifLength = 0;
  reader.ReadU32(player);
  // An entry of 180 bytes must state a GIF length of 100; a shorter or longer one is refused.
  if (!reader.ReadU32(gifLength) || gifLength != reader.Remaining()) return nullptr;
  // The stored text may fill all 32 bytes, so the last one is forced to zero to keep the
  // description terminated.
  entry->description[tagGifEntry::kDescriptionSize - 1] = '\0';
  const BYTE* gif = reader.Take(gifLength);
  entry->gif.assign(gif, gif + gifLength);
  entry->MakePlayer();
  return entry;
}

}  // namespace

tagGifEntry::tagGifEntry() = default;
tagGifEntry::~tagGifEntry() = default;

// Call it after the GIF bytes are in place. An entry without bytes gets a null player, which users
// of the field have to expect.
void tagGifEntry::MakePlayer() {
  player = gif.empty() ? nullptr : std::make_unique<COM_GUI_EX::CGUIEXGIF>(gif.data(), static_cast<int>(gif.size()));
}

CGifManagement& CGifManagement::GetInstance() {
  static CGifManagement instance;
  return instance;
}

CGifManagement::CGifManagement() = default;

CGifManagement::~CGifManagement() = default;

// Shared by AddGif and UpdateGif. Clearing the description and the frames first keeps the rest of
// a longer earlier value from staying behind in the entry and in the saved record.
void CGifManagement::SetFields(tagGifEntry& entry, BYTE importType, LPCSTR description, const CWordArray& frames) {
  entry.importType = importType;
  entry.frameCount = static_cast<BYTE>(frames.GetSize());
  std::memset(entry.description, 0, sizeof(entry.description));
  if (description) {
    // At most 31 characters are copied, so the last byte stays zero. A null description leaves the
    // text empty.
    const std::size_t length = strnlen(description, tagGifEntry::kDescriptionSize - 1);
    std::memcpy(entry.description, description, length);
  }
  std::fill(std::begin(entry.frames), std::end(entry.frames), WORD{0});
  // Of twelve frames given, the first ten are stored while frameCount still says 12; GetStateCount
  // limits that to 10.
  const INT_PTR kept = std::min<INT_PTR>(frames.GetSize(), tagGifEntry::kMaxFrames);
  for (INT_PTR i = 0; i < kept; ++i) entry.frames[i] = frames[i];
}

tagGifEntry* CGifManagement::AddGif(BYTE importType, LPCSTR description, const BYTE* gif, UINT length,
                                    const CWordArray& frames) {
  auto entry = std::make_unique<tagGifEntry>();
  if (CoCreateGuid(&entry->guid) != S_OK) CoCreateGuid(&entry->guid);
  SetFields(*entry, importType, description, frames);
  if (gif && length > 0) entry->gif.assign(gif, gif + length);
  entry->MakePlayer();
  m_entries.push_back(std::move(entry));
  // The library keeps ownership. Entries are held by pointer, so the returned address survives
  // growth of the list and is valid until the entry is removed or the library is cleared or loaded
  // again.
  return m_entries.back().get();
}

// Leaves the GUID, the GIF bytes and the player alone, so controls that refer to the entry still
// find it.
BOOL CGifManagement::UpdateGif(const GUID* id, BYTE importType, LPCSTR description, const CWordArray& frames) {
  tagGifEntry* entry = FindByGuid(id);
  if (!entry) return FALSE;
  SetFields(*entry, importType, description, frames);
  return TRUE;
}

// The copy list never keeps a reference to an entry the library no longer has.
BOOL CGifManagement::RemoveByGuid(const GUID* id) {
  tagGifEntry* entry = FindByGuid(id);
  if (!entry) return FALSE;
  // Goes by pointer value and takes out every occurrence, while the entry still exists.
  std::erase(m_copyList, entry);
  std::erase_if(m_entries, [entry](const std::unique_ptr<tagGifEntry>& held) { return held.get() == entry; });
  return TRUE;
}

void CGifManagement::RemoveAll() {
  m_copyList.clear();
  m_entries.clear();
}

tagGifEntry* CGifManagement::FindByGuid(const GUID* id) const {
  if (!id) return nullptr;
  for (const auto& entry : m_entries) {
    if (GuidEquals(&entry->guid, id)) return entry.get();
  }
  return nullptr;
}

// Positions follow the order of adding or loading, and removing an entry moves the later ones down
// by one.
tagGifEntry* CGifManagement::GetAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return m_entries[static_cast<std::size_t>(index)].get();
}

// An unknown or null id is ignored. The list keeps the order of the calls, which is also the order
// in the saved record.
void CGifManagement::AddToCopyList(const GUID* id) {
  if (const tagGifEntry* entry = FindByGuid(id)) m_copyList.push_back(entry);
}

int CGifManagement::SaveEntries(const std::vector<const tagGifEntry*>& entries, BYTE* out, UINT capacity) {
  // An empty list has no record at all, for the size query as well as for writing; ParseRecord
  // likewise refuses a count of 0.
  if (entries.empty()) return 0;
  const DWORD count = static_cast<DWORD>(entries.size());
  std::size_t total = kRecordHeaderSize + kDirectoryPairSize * entries.size();
  for (const tagGifEntry* entry : entries) total += entry->GetSize();
  // The size answer is an int and the directory's offsets are u32: a larger library is
  // refused as the other savers refuse theirs, never answered with a wrapped size.
  if (total > static_cast<std::size_t>(INT_MAX)) return out ? 0 : -1;
  if (!out) return static_cast<int>(total);
  if (capacity < total) return 0;

  COMMON_EX::CByteWriter writer(out, capacity);
  writer.WriteU32(kMagic);
  writer.WriteU32(0);  // the total, once it is known
  writer.WriteU32(count);
  // Offsets count from the start of the record. Two GIFs of 100 and 50 bytes give a directory of
  // 16 bytes, entries at 28 and 208, and a total of 338.
  DWORD offset = kRecordHeaderSize + kDirectoryPairSize * count;
  for (const tagGifEntry* entry : entries) {
    writer.WriteU32(offset);
    writer.WriteU32(entry->GetSize());
    offset += entry->GetSize();
  }
  for (const tagGifEntry* entry : entries) WriteEntry(writer, *entry);
  // Fills the total in at byte 4, right after the magic.
  writer.PatchU32(4, static_cast<DWORD>(writer.Size()));
  return writer.Failed() ? 0 : static_cast<int>(writer.Size());
}

int CGifManagement::Save(BYTE* out, UINT capacity) {
  std::vector<const tagGifEntry*> entries;
  for (const auto& entry : m_entries) entries.push_back(entry.get());
  return SaveEntries(entries, out, capacity);
}

int CGifManagement::SaveCopyList(BYTE* out, UINT capacity) { return SaveEntries(m_copyList, out, capacity); }

// Reads a whole record into `entries` or refuses it (0): the record must lie within the
// data, and every directory pair must name a well-formed entry inside the record, after
// its directory.
int CGifManagement::ParseRecord(const BYTE* data, UINT length, EntryList& entries) {
  COMMON_EX::CByteReader reader(data, length);
  DWORD magic = 0;
  DWORD total = 0;
  DWORD count = 0;
  reader.ReadU32(magic);
  reader.ReadU32(total);
  if (!reader.ReadU32(count) || magic != kMagic || total == 0 || count == 0) return 0;
  if (total > length) return 0;
  // Computed in 64 bits, since a count of 0x20000000 times 8 would wrap to 0 in 32 bits and slip
  // past the next test.
  const std::uint64_t entriesStart = kRecordHeaderSize + std::uint64_t{kDirectoryPairSize} * count;
  if (entriesStart > total) return 0;

  for (DWORD i = 0; i < count; ++i) {
    DWORD offset = 0;
    DWORD size = 0;
    reader.ReadU32(offset);
    if (!reader.ReadU32(size)) return 0;
    if (offset < entriesStart || std::uint64_t{offset} + size > total) return 0;
    std::unique_ptr<tagGifEntry> entry = ReadEntry(data + offset, size);
    if (!entry) return 0;
    // A later pair can still be refused, leaving the list partly filled. Callers therefore pass a
    // list of their own and drop it when the result is 0.
    entries.push_back(std::move(entry));
  }
  return static_cast<int>(total);
}

int CGifManagement::Load(const BYTE* data, UINT length) {
  EntryList loaded;
  const int total = ParseRecord(data, length, loaded);
  if (total == 0) return 0;
  // Also empties the copy list, whose pointers refer to the entries being replaced.
  RemoveAll();
  m_entries = std::move(loaded);
  return total;
}

int CGifManagement::MergeLoad(const BYTE* data, UINT length) {
  EntryList loaded;
  const int total = ParseRecord(data, length, loaded);
  if (total == 0) return 0;
  for (auto& entry : loaded) {
    // The search covers entries added earlier in this loop, so a GUID repeated within the record
    // is added once. Skipped entries are destroyed together with the local list.
    if (FindByGuid(&entry->guid)) continue;
    m_entries.push_back(std::move(entry));
  }
  return total;
}

void GuidToText(const GUID* id, CString& text) {
  if (!id) {
    text.Empty();
    return;
  }
  text.Format("%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", id->Data1, id->Data2, id->Data3, id->Data4[0],
              id->Data4[1], id->Data4[2], id->Data4[3], id->Data4[4], id->Data4[5], id->Data4[6], id->Data4[7]);
}

void GuidFromText(GUID* id, LPCSTR text) {
  if (!id) return;
  // Scanning stops at the first part that does not match, and the remaining parts keep their 0.
  // The text 0000000A-0001 gives Data1 = 10, Data2 = 1 and zeros after that; a null text gives an
  // all-zero GUID.
  unsigned int parts[11] = {};
  if (text) {
    std::sscanf(text, "%8X-%4X-%4X-%2X%2X-%2X%2X%2X%2X%2X%2X", &parts[0], &parts[1], &parts[2], &parts[3], &parts[4],
                &parts[5], &parts[6], &parts[7], &parts[8], &parts[9], &parts[10]);
  }
  id->Data1 = parts[0];
  id->Data2 = static_cast<WORD>(parts[1]);
  id->Data3 = static_cast<WORD>(parts[2]);
  for (int i = 0; i < 8; ++i) id->Data4[i] = static_cast<BYTE>(parts[3 + i]);
}

// A null pointer equals nothing, not even another null. The GUID's 16 bytes have no padding, so
// comparing raw memory is exact.
BOOL GuidEquals(const GUID* a, const GUID* b) {
  if (!a || !b) return FALSE;
  return std::memcmp(a, b, sizeof(GUID)) == 0 ? TRUE : FALSE;
}
