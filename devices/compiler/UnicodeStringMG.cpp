/*
 * Converts between UTF-16 texts and narrow strings that may hold a marker, and keeps the table
 * that index markers point into. EncodeText tries plain narrow text first and otherwise writes an
 * inline marker or finds or adds a table entry; DecodeText goes the other way through the shared
 * m_decoded buffer. For saving, MarkTextUsed has to collect the ids of the texts first, because
 * Save writes only marked entries. Load replaces the table, while MergeLoad adds to it and reports
 * changed ids to CUnicodeIdxStringCopyControlsMG.
 */
#include "devices/compiler/UnicodeStringMG.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "devices/compiler/UnicodeIdxStringCopyControlsMG.h"
#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "platform/win/CodePage.h"
#include "platform/win/String.h"

namespace {

// Both prefixes are kMarkerPrefixLength (12) characters long. An index marker adds 8 hex digits
// and is 20 long; an inline marker adds a 4-digit decimal count and 4 hex digits per code unit, so
// with one unit it is 20 long too.
constexpr char kIndexPrefix[] = "@\tUN_\n\n_ID\t@";
constexpr char kInlinePrefix[] = "@\tUN_\n\n_ST\t@";
constexpr int kInlineCountDigits = 4;
constexpr int kUnitDigits = 4;
constexpr int kIdDigits = 8;
constexpr WORD kMaxEntryLength = 0xFFFF;

bool HasPrefix(LPCSTR text, const char* prefix) {
  // Twenty characters is the length of an index marker and of an inline marker with one unit, so
  // one test serves both. It also keeps the prefix comparison and the reading of an id inside the
  // text.
  if (!text || strnlen(text, CUnicodeStringMG::kIndexMarkerLength) < CUnicodeStringMG::kIndexMarkerLength) {
    return false;
  }
  return std::memcmp(text, prefix, CUnicodeStringMG::kMarkerPrefixLength) == 0;
}

int DigitValue(char digit, int base) {
  int value = -1;
  if (digit >= '0' && digit <= '9') value = digit - '0';
  else if (digit >= 'A' && digit <= 'F') value = digit - 'A' + 10;
  else if (digit >= 'a' && digit <= 'f') value = digit - 'a' + 10;
  // Letters get their hex value first and are refused here for base 10: 'A' is 10, which is not
  // below 10.
  return value < base ? value : -1;
}

// `digits` characters of one number; false when one of them is not a digit (the text's end
// among them).
bool ParseNumber(LPCSTR text, int digits, int base, DWORD& value) {
  // After a failure the value holds the digits read so far: "12x4" leaves 12. Reading stops at the
  // first bad character, so a terminator is never passed.
  value = 0;
  for (int i = 0; i < digits; ++i) {
    const int digit = DigitValue(text[i], base);
    if (digit < 0) return false;
    value = value * static_cast<DWORD>(base) + static_cast<DWORD>(digit);
  }
  return true;
}

}  // namespace

CUnicodeStringMG& CUnicodeStringMG::GetInstance() {
  static CUnicodeStringMG instance;
  return instance;
}

CUnicodeStringMG::CUnicodeStringMG() = default;

CUnicodeStringMG::~CUnicodeStringMG() = default;

LPCSTR CUnicodeStringMG::GetIndexMarkerPrefix() { return kIndexPrefix; }

BOOL CUnicodeStringMG::IsIndexMarker(LPCSTR text) { return HasPrefix(text, kIndexPrefix) ? TRUE : FALSE; }

BOOL CUnicodeStringMG::IsInlineMarker(LPCSTR text) { return HasPrefix(text, kInlinePrefix) ? TRUE : FALSE; }

BOOL CUnicodeStringMG::IsMarker(LPCSTR text) { return IsIndexMarker(text) || IsInlineMarker(text); }

int CUnicodeStringMG::MarkerLength(LPCSTR text) {
  if (IsIndexMarker(text)) return kIndexMarkerLength;
  if (!IsInlineMarker(text)) return 0;
  DWORD count = 0;
  LPCSTR units = text + kMarkerPrefixLength;
  // With an unreadable count only the prefix is taken as the marker.
  if (!ParseNumber(units, kInlineCountDigits, 10, count)) return kMarkerPrefixLength;
  units += kInlineCountDigits;
  DWORD carried = 0;
  // Counts the complete groups of four hex digits, up to the stated count. A count of 0003
  // followed by only two groups gives 12 + 4 + 8 = 24 bytes.
  for (DWORD unit = 0; carried < count && ParseNumber(units + kUnitDigits * carried, kUnitDigits, 16, unit);) ++carried;
  return static_cast<int>(units - text) + static_cast<int>(carried) * kUnitDigits;
}

BOOL CUnicodeStringMG::ParseIndexMarker(LPCSTR text, DWORD& id) {
  if (!IsIndexMarker(text)) return FALSE;
  return ParseNumber(text + kMarkerPrefixLength, kIdDigits, 16, id) ? TRUE : FALSE;
}

BOOL CUnicodeStringMG::ReplaceIndex(LPSTR text, DWORD from, DWORD to) {
  DWORD id = 0;
  if (!ParseIndexMarker(text, id) || id != from) return FALSE;
  char digits[kIdDigits + 1];
  // Always eight digits, and the copy leaves out the terminator, so whatever follows the marker in
  // the text stays. Changing id 10 to 31 turns 0000000A into 0000001F.
  std::snprintf(digits, sizeof(digits), "%08X", static_cast<unsigned int>(to));
  std::memcpy(text + kMarkerPrefixLength, digits, kIdDigits);
  return TRUE;
}

void CUnicodeStringMG::ToNarrow(LPCWSTR text, CString& out) {
  out = text ? CString(platform::WideToAnsi(std::u16string_view(text))) : CString();
}

void CUnicodeStringMG::AppendCodeUnitsHex(const WCHAR* units, int count, CString& out) {
  for (int i = 0; units && i < count; ++i) out.AppendFormat("%04X", static_cast<unsigned int>(units[i]));
}

int CUnicodeStringMG::EncodeText(LPCWSTR text, CString& out, BOOL inlineForm) {
  // An empty or null text leaves `out` as the caller passed it.
  if (!text || !*text) return 0;
  const std::size_t length = platform::WideLength(text);
  bool usedDefault = false;
  std::string narrow = platform::WideToAnsi(std::u16string_view(text, length), CP_ACP, &usedDefault);
  // The narrow form is kept only if no character had to be replaced by the code page's default;
  // otherwise the text would not come back the same.
  if (!usedDefault) {
    out = CString(narrow);
    return 0;
  }
  if (inlineForm) EncodeInline(text, length, out);
  else EncodeIndex(text, length, out);
  return 1;
}

void CUnicodeStringMG::EncodeInline(LPCWSTR text, std::size_t length, CString& out) const {
  // The limit of 4096 keeps the count within its four decimal digits.
  const int count = static_cast<int>(std::min<std::size_t>(length, kMaxInlineUnits));
  out = kInlinePrefix;
  out.AppendFormat("%04d", count);
  AppendCodeUnitsHex(text, count, out);
}

// Texts longer than an entry can hold keep their first 65535 units.
void CUnicodeStringMG::EncodeIndex(LPCWSTR text, std::size_t length, CString& out) {
  // Bounded before the cast, because 65536 units would otherwise wrap to a length of 0.
  const WORD count = static_cast<WORD>(std::min<std::size_t>(length, kMaxEntryLength));
  // An equal text reuses its entry, so repeated texts share one id and the table does not grow.
  const tagUnicodeStrSaveData* found = FindText(text, count);
  const DWORD id = found ? found->id : AddText(text, count);
  out = kIndexPrefix;
  out.AppendFormat("%08X", static_cast<unsigned int>(id));
}

LPCWSTR CUnicodeStringMG::DecodeText(LPCSTR text, BOOL convertPlain) {
  if (!text) return nullptr;
  if (IsInlineMarker(text)) return DecodeInline(text);
  DWORD id = 0;
  // An index marker with bad digits or an unknown id gives null and is never converted as plain
  // text, even with convertPlain set.
  if (IsIndexMarker(text)) return ParseIndexMarker(text, id) ? GetTextById(id) : nullptr;
  return convertPlain ? ToWide(text) : nullptr;
}

// The count is bounded by the decoded-text buffer and the units by the string's end, so a
// marker that claims more than it carries decodes to what it carries.
LPCWSTR CUnicodeStringMG::DecodeInline(LPCSTR text) {
  // Clearing the whole buffer supplies the terminator wherever the loop below stops; the count is
  // held to 1999, so the last unit stays 0.
  std::fill(std::begin(m_decoded), std::end(m_decoded), WCHAR{0});
  DWORD count = 0;
  ParseNumber(text + kMarkerPrefixLength, kInlineCountDigits, 10, count);
  count = std::min<DWORD>(count, kDecodedCapacity - 1);
  LPCSTR units = text + kMarkerPrefixLength + kInlineCountDigits;
  for (DWORD i = 0; i < count; ++i) {
    DWORD unit = 0;
    if (!ParseNumber(units + kUnitDigits * i, kUnitDigits, 16, unit)) break;
    m_decoded[i] = static_cast<WCHAR>(unit);
  }
  return m_decoded;
}

LPCWSTR CUnicodeStringMG::CopyToDecoded(const WCHAR* units, std::size_t count) {
  // Leaves room for the terminator: a longer table entry is returned as its first 1999 units,
  // while the entry itself stays whole.
  count = std::min<std::size_t>(count, kDecodedCapacity - 1);
  std::copy(units, units + count, m_decoded);
  m_decoded[count] = 0;
  return m_decoded;
}

void CUnicodeStringMG::MarkTextUsed(LPCSTR text) {
  DWORD id = 0;
  // Each id is kept once. It is not checked against the table here; Save passes over marked ids
  // that have no entry.
  if (!ParseIndexMarker(text, id) || IsIdUsed(id)) return;
  m_usedIds.Add(id);
}

BOOL CUnicodeStringMG::IsIdUsed(DWORD id) const {
  for (INT_PTR i = 0; i < m_usedIds.GetSize(); ++i) {
    if (m_usedIds[i] == id) return TRUE;
  }
  return FALSE;
}

DWORD CUnicodeStringMG::AddText(const WCHAR* units, WORD count) {
  auto entry = std::make_unique<tagUnicodeStrSaveData>();
  // m_nextId is the last id given out, not the next free one, so the first text of an empty table
  // gets id 1.
  entry->id = ++m_nextId;
  entry->length = count;
  // One unit more than the length, all zero, gives the terminator; with null units the entry is a
  // text of zeros.
  entry->text.assign(static_cast<std::size_t>(count) + 1, 0);
  if (units) std::copy(units, units + count, entry->text.begin());
  m_entries.push_back(std::move(entry));
  return m_nextId;
}

// The last match, as the table has always answered when a text was added twice.
const CUnicodeStringMG::tagUnicodeStrSaveData* CUnicodeStringMG::FindText(const WCHAR* units, WORD count) const {
  if (!units) return nullptr;
  for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
    const tagUnicodeStrSaveData& entry = **it;
    // Lengths are compared first, which keeps the unit comparison inside the entry's text.
    if (entry.length == count && std::equal(units, units + count, entry.text.begin())) return &entry;
  }
  return nullptr;
}

const CUnicodeStringMG::tagUnicodeStrSaveData* CUnicodeStringMG::FindById(DWORD id) const {
  // Searched from the back, so the entry added last answers if two share an id.
  for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
    if ((*it)->id == id) return it->get();
  }
  return nullptr;
}

LPCWSTR CUnicodeStringMG::GetTextById(DWORD id) {
  const tagUnicodeStrSaveData* entry = FindById(id);
  return entry ? CopyToDecoded(entry->text.data(), entry->length) : nullptr;
}

const CUnicodeStringMG::tagUnicodeStrSaveData* CUnicodeStringMG::GetEntryAt(int index) const {
  if (index < 0 || index >= GetEntryCount()) return nullptr;
  return m_entries[static_cast<std::size_t>(index)].get();
}

void CUnicodeStringMG::RemoveAll() {
  m_entries.clear();
  // Numbering starts again at 1. The used marks are not touched here; Load clears them itself.
  m_nextId = 0;
}

BOOL CUnicodeStringMG::HasValidHeader(const BYTE* data, UINT length, WORD& count) {
  COMMON_EX::CByteReader reader(data, length);
  // Four fixed words and the u16 entry count make up the 18 bytes of kHeaderSize. A count of zero
  // is refused like a wrong header.
  for (DWORD expected : kHeaderWords) {
    DWORD word = 0;
    if (!reader.ReadU32(word) || word != expected) return FALSE;
  }
  return reader.ReadU16(count) && count != 0 ? TRUE : FALSE;
}

int CUnicodeStringMG::ReadEntry(const BYTE* data, UINT length, std::unique_ptr<tagUnicodeStrSaveData>& entry) {
  entry.reset();
  COMMON_EX::CByteReader reader(data, length);
  DWORD tag = 0;
  // Returning 0 for a wrong tag is what ends the loops in Load and MergeLoad.
  if (!reader.ReadU32(tag) || tag != kEntryTag) return 0;
  DWORD id = 0;
  WORD count = 0;
  // An entry of length zero is stepped over: its header bytes are reported as read while `entry`
  // stays null, so the loops go on to the next one.
  if (!reader.ReadU32(id) || !reader.ReadU16(count) || count == 0) return static_cast<int>(reader.Position());
  entry = std::make_unique<tagUnicodeStrSaveData>();
  entry->id = id;
  entry->length = count;
  entry->text.assign(static_cast<std::size_t>(count) + 1, 0);
  // A text cut short stays empty and is not counted as read.
  if (reader.CanRead(2u * count)) {
    for (WORD i = 0; i < count; ++i) {
      WORD unit = 0;
      reader.ReadU16(unit);
      entry->text[i] = static_cast<WCHAR>(unit);
    }
  }
  return static_cast<int>(reader.Position());
}

int CUnicodeStringMG::LoadEntry(const BYTE* data, UINT length) {
  std::unique_ptr<tagUnicodeStrSaveData> entry;
  const int used = ReadEntry(data, length, entry);
  if (!entry) return used;
  // Keeps the counter at the highest id loaded, so AddText cannot hand out an id that is already
  // in the table. After ids 4 and 9 the next new text gets 10.
  m_nextId = std::max(m_nextId, entry->id);
  m_entries.push_back(std::move(entry));
  return used;
}

int CUnicodeStringMG::Load(const BYTE* data, UINT length) {
  WORD count = 0;
  // The header is checked before anything is cleared, so refused data leaves the current table and
  // marks intact. A good header also proves that length is at least kHeaderSize, which keeps
  // length - position from going below zero.
  if (!HasValidHeader(data, length, count)) return 0;
  m_usedIds.RemoveAll();
  RemoveAll();
  UINT position = kHeaderSize;
  for (WORD i = 0; i < count; ++i) {
    const int used = LoadEntry(data + position, length - position);
    if (used <= 0) break;  // the same bytes would be refused again
    position += static_cast<UINT>(used);
  }
  return static_cast<int>(position);
}

int CUnicodeStringMG::MergeLoadEntry(const BYTE* data, UINT length) {
  std::unique_ptr<tagUnicodeStrSaveData> entry;
  const int used = ReadEntry(data, length, entry);
  if (!entry) return used;
  const DWORD readId = entry->id;
  const tagUnicodeStrSaveData* found = FindText(entry->text.data(), entry->length);
  // A text already in the table brings its existing id; a new one gets the next number, not the id
  // it was stored with. If the pasted entry 3 matches entry 7, the pair 3 to 7 is recorded; if it
  // is new and the last id is 12, the pair is 3 to 13.
  const DWORD newId = found ? found->id : AddText(entry->text.data(), entry->length);
  if (newId != readId) CUnicodeIdxStringCopyControlsMG::GetInstance().RemapIndex(readId, newId);
  return used;
}

// The merge only collects the renumbering: the pasted texts are rewritten afterwards from
// the complete table, each once, so that a text renumbered to an id that a later entry
// gives up is not renumbered a second time.
int CUnicodeStringMG::MergeLoad(const BYTE* data, UINT length) {
  WORD count = 0;
  if (!HasValidHeader(data, length, count)) return 0;
  // Only the id map is emptied. Clear would also drop the registered controls that RemapControls
  // needs at the end.
  CUnicodeIdxStringCopyControlsMG::GetInstance().ClearIdMap();
  UINT position = kHeaderSize;
  for (WORD i = 0; i < count; ++i) {
    const int used = MergeLoadEntry(data + position, length - position);
    if (used <= 0) break;
    position += static_cast<UINT>(used);
  }
  CUnicodeIdxStringCopyControlsMG::GetInstance().RemapControls();
  return static_cast<int>(position);
}

int CUnicodeStringMG::SaveEntry(const tagUnicodeStrSaveData& entry, BYTE* out, UINT capacity) {
  const UINT size = kEntryHeaderSize + 2u * entry.length;
  // A null buffer asks for the size: three units need 10 + 6 = 16 bytes. The terminator is not
  // stored.
  if (!out) return static_cast<int>(size);
  if (capacity < size) return 0;
  COMMON_EX::CByteWriter writer(out, capacity);
  writer.WriteU32(kEntryTag);
  writer.WriteU32(entry.id);
  writer.WriteU16(entry.length);
  for (WORD i = 0; i < entry.length; ++i) writer.WriteU16(static_cast<WORD>(entry.text[i]));
  return static_cast<int>(size);
}

// Only the entries that the saved texts marked as used are written; the count is that of
// the entries written, so a marked id that names no entry cannot make a reader take the
// next section's bytes for entries.
int CUnicodeStringMG::Save(BYTE* out, UINT capacity) {
  std::vector<const tagUnicodeStrSaveData*> used;
  for (const auto& entry : m_entries) {
    // The file's entry count is a u16, so no more than 65535 entries are taken.
    if (used.size() < kMaxEntryLength && IsIdUsed(entry->id)) used.push_back(entry.get());
  }
  // With nothing marked not even a header is written, in line with HasValidHeader refusing a zero
  // count.
  if (used.empty()) return 0;
  std::size_t size = kHeaderSize;
  for (const tagUnicodeStrSaveData* entry : used) size += kEntryHeaderSize + 2u * entry->length;
  if (!out) return static_cast<int>(size);
  // Checked against the full size before the first write, so a buffer that is too small is left
  // untouched.
  if (capacity < size) return 0;

  COMMON_EX::CByteWriter writer(out, capacity);
  for (DWORD word : kHeaderWords) writer.WriteU32(word);
  writer.WriteU16(static_cast<WORD>(used.size()));
  UINT position = kHeaderSize;
  for (const tagUnicodeStrSaveData* entry : used) {
    position += static_cast<UINT>(SaveEntry(*entry, out + position, capacity - position));
  }
  return static_cast<int>(position);
}
