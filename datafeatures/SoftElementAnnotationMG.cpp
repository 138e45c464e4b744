/*
 * Holds soft element notes in memory, in one address-ordered map per type code. The default
 * records are built on first use, and everything that reads or changes the maps builds them first,
 * since a later build would replace whole maps and lose notes. Import can add records, while an
 * edit only changes a record that exists. A walk starts with MoveFirst and goes on with GetNext,
 * through one cursor shared by the whole object.
 */
#include "datafeatures/SoftElementAnnotationMG.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "devices/plc/MemoryNoteManager.h"
#include "editor/SoftElementTypeTable.h"
#include "platform/win/CodePage.h"

namespace {

// Code 4 is skipped, so index 4 gives 5 and index 9 gives 10.
constexpr int kIndexCodes[CSoftElementAnnotationMG::kTypeCount] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10};

}  // namespace

CSoftElementAnnotationMG::CSoftElementAnnotationMG(CProject* project) : m_pProject(project) {}

CSoftElementAnnotationMG::~CSoftElementAnnotationMG() = default;

int CSoftElementAnnotationMG::TypeIndexToCode(int index) {
  return index >= 0 && index < kTypeCount ? kIndexCodes[index] : kUnknownCode;
}

// On 0 the prefix is left as the caller had it.
int CSoftElementAnnotationMG::GetPrefixByCode(int code, CString& prefix) {
  const tagSoftElementType* row = SoftElementTypeTable::Find(code);
  if (!row) return 0;
  prefix = row->prefix;
  return 1;
}

int CSoftElementAnnotationMG::GetTypePrefix(int index, CString& prefix) {
  return GetPrefixByCode(TypeIndexToCode(index), prefix);
}

// The result is itself a printf pattern: prefix "D" gives "D%d", and codes 1 and 2 get "%o". An
// unknown code leaves the prefix empty, so the pattern is a bare number.
void CSoftElementAnnotationMG::GetNameFormat(int code, CString& format) {
  CString prefix;
  GetPrefixByCode(code, prefix);
  format.Format(IsOctalCode(code) ? "%s%%o" : "%s%%d", static_cast<LPCSTR>(prefix));
}

int CSoftElementAnnotationMG::FindTypeByPrefix(int* code, const char* text, int n) {
  if (!code || !text || n < 0) return 0;
  const std::size_t length = strnlen(text, static_cast<std::size_t>(n));
  for (int position = 0; position < SoftElementTypeTable::GetCount(); ++position) {
    const tagSoftElementType* row = SoftElementTypeTable::GetAt(position);
    if (std::strncmp(row->prefix, text, length) == 0 && std::strlen(row->prefix) >= length) {
      *code = static_cast<int>(row->code);
      return 1;
    }
  }
  return 0;
}

// A lead byte right before the terminator counts as one byte. Two double-byte characters with
// maxBytes 3 give 2, as the second would end at 4.
int CSoftElementAnnotationMG::CutToCharacters(const char* text, int maxBytes) {
  if (!text) return 0;
  int kept = 0;
  while (text[kept] != '\0') {
    const int step = IsDBCSLeadByte(static_cast<BYTE>(text[kept])) && text[kept + 1] != '\0' ? 2 : 1;
    if (kept + step > maxBytes) break;
    kept += step;
  }
  return kept;
}

// Keeps at most 127 bytes and zeroes the rest, so the note is terminated. The text must not lie
// inside `out`, which is cleared before the copy.
void CSoftElementAnnotationMG::CopyNote(char* out, const char* text) {
  const int kept = CutToCharacters(text, tagSoftElementNote::kNoteSize - 1);
  std::memset(out, 0, tagSoftElementNote::kNoteSize);
  if (kept > 0) std::memcpy(out, text, static_cast<std::size_t>(kept));
}

void CSoftElementAnnotationMG::BuildDefaults() const {
  if (m_bDefaultsBuilt) return;
  m_bDefaultsBuilt = true;
  for (int index = 0; index < kTypeCount; ++index) {
    const int code = TypeIndexToCode(index);
    CString format;
    GetNameFormat(code, format);
    const tagSoftElementType* row = SoftElementTypeTable::Find(code);
    const int count = row ? SoftElementTypeTable::GetAddressCount(*row) : 0;
    NoteMap notes;
    for (int address = 0; address < count; ++address) {
      tagSoftElementNote record;
      record.code = code;
      record.address = address;
      char name[32] = {};
      std::snprintf(name, sizeof name, static_cast<LPCSTR>(format), address);
      std::memcpy(record.name, name, tagSoftElementNote::kMaxNameLength);
      record.name[tagSoftElementNote::kMaxNameLength] = '\0';
      notes.emplace_hint(notes.end(), address, record);
    }
    // Stored even when empty: a type without addresses counts 0, yet MoveFirst succeeds on it.
    m_notes[code] = std::move(notes);
  }
}

int CSoftElementAnnotationMG::GetCount(int code) const {
  BuildDefaults();
  const auto type = m_notes.find(code);
  return type == m_notes.end() ? 0 : static_cast<int>(type->second.size());
}

int CSoftElementAnnotationMG::MoveFirst(int code) {
  BuildDefaults();
  const auto type = m_notes.find(code);
  if (type == m_notes.end()) return 0;
  m_cursorCode = code;
  m_cursor = type->second.begin();
  return 1;
}

int CSoftElementAnnotationMG::GetNext(int code, tagSoftElementNote* out) {
  BuildDefaults();
  const auto type = m_notes.find(code);
  // The code is compared before the iterators, because iterators of two different maps must not be
  // compared.
  if (type == m_notes.end() || code != m_cursorCode || m_cursor == type->second.end()) return 0;
  if (out) *out = m_cursor->second;
  ++m_cursor;
  return 1;
}

void CSoftElementAnnotationMG::ImportNotes(MemoryNoteManager* notes) {
  if (!notes) return;
  BuildDefaults();
  notes->Rewind();
  tagMemoryNote source;
  while (notes->GetNext(source)) {
    std::u16string wide;
    for (int i = 0; i < tagMemoryNote::kTextUnits && source.text[i] != 0; ++i)
      wide.push_back(static_cast<char16_t>(source.text[i]));
    // A source entry without text leaves the present note alone.
    if (wide.empty()) continue;
    const std::string narrow = platform::WideToAnsi(wide);
    NoteMap& type = m_notes[source.area];
    auto existing = type.find(source.index);
    // An address outside the defaults gets a record with an empty name.
    if (existing == type.end()) {
      tagSoftElementNote record;
      record.code = source.area;
      record.address = source.index;
      existing = type.emplace(source.index, record).first;
    }
    CopyNote(existing->second.note, narrow.c_str());
  }
}

void CSoftElementAnnotationMG::SetNote(int code, int address, const char* text) {
  BuildDefaults();
  const auto type = m_notes.find(code);
  if (type == m_notes.end()) return;
  const auto record = type->second.find(address);
  if (record == type->second.end()) return;
  CopyNote(record->second.note, text ? text : "");
}

// Takes a one-letter prefix and digits in the type's base: with X octal, "X17" reaches address 15.
void CSoftElementAnnotationMG::SetNoteByName(const char* name, const char* text) {
  int code = kUnknownCode;
  if (!name || !FindTypeByPrefix(&code, name, 1)) return;
  const char* digits = name + 1;
  // strtol would also take blanks and a sign, so the first character must be a digit.
  if (*digits < '0' || *digits > '9') return;
  char* end = nullptr;
  errno = 0;
  const long address = std::strtol(digits, &end, IsOctalCode(code) ? 8 : 10);
  if (errno != 0 || end == digits || address > 0x7FFFFFFFL) return;
  SetNote(code, static_cast<int>(address), text);
}
