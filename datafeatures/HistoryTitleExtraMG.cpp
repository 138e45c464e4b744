/*
 * Keeps the entries in a vector, stores them as a count followed by fixed-size records, and checks
 * their addresses against the device. Lookups go by key, while m_nCurrent remembers the entry last
 * added or replaced. An entry for a new item is first stored under kNoKey, then SetCurrentKey
 * gives it the node id; DropPendingEntry discards it if that never happened. Whatever changes the
 * vector must keep m_nCurrent in step.
 */
#include "datafeatures/HistoryTitleExtraMG.h"

#include "project/Project.h"

#include "datafeatures/HistoryDataMG.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/CompileError.h"
#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"

static_assert(sizeof(CHistoryTitleExtraMG::HisTitleExtraNode) == CHistoryTitleExtraMG::kEntrySize,
              "entries are stored as is");
static_assert(sizeof(CHistoryTitleExtraMG::HIS_TITLE_COMPILE) == 12, "compiled records are 12 bytes");

namespace {

using Entry = CHistoryTitleExtraMG::HisTitleExtraNode;

// The field order here is the stored order and must match WriteEntry.
bool ReadEntry(COMMON_EX::CByteReader& reader, Entry& entry) {
  INT* fields[] = {&entry.key,          &entry.port,          &entry.station,
                   &entry.dataType,     &entry.registerType,  &entry.address,
                   &entry.integerPlaces, &entry.decimalPlaces, &entry.reserved};
  for (INT* field : fields) {
    if (!reader.ReadI32(*field)) return false;
  }
  return true;
}

void WriteEntry(COMMON_EX::CByteWriter& writer, const Entry& entry) {
  const INT fields[] = {entry.key,          entry.port,          entry.station,
                        entry.dataType,     entry.registerType,  entry.address,
                        entry.integerPlaces, entry.decimalPlaces, entry.reserved};
  for (INT field : fields) writer.WriteI32(field);
}

}  // namespace

CHistoryTitleExtraMG::CHistoryTitleExtraMG(CProject* project) : m_pProject(project) {}

CHistoryTitleExtraMG::~CHistoryTitleExtraMG() = default;

int CHistoryTitleExtraMG::Load(const BYTE* data, UINT length) {
  COMMON_EX::CByteReader reader(data, length);
  DWORD count = 0;
  if (!reader.ReadU32(count)) return 0;
  if (count > kMaxEntries) return static_cast<int>(reader.Position());
  // Only whole entries are taken: a count of 3 with 80 bytes left gives 2 entries, 72 bytes.
  const std::size_t whole = reader.BoundCount(count, kEntrySize);
  std::vector<HisTitleExtraNode> entries(whole);
  for (HisTitleExtraNode& entry : entries) ReadEntry(reader, entry);
  m_entries.swap(entries);
  // The old index referred to the replaced entries.
  m_nCurrent = -1;
  return static_cast<int>(reader.Position());
}

int CHistoryTitleExtraMG::Save(BYTE* out, UINT capacity) {
  if (m_entries.empty()) return 0;
  // Two entries need 4 + 2 * 36 = 76 bytes.
  const std::size_t needed = sizeof(DWORD) + kEntrySize * m_entries.size();
  if (!out) return static_cast<int>(needed);
  if (capacity < needed) return 0;
  COMMON_EX::CByteWriter writer(out, capacity);
  writer.WriteU32(static_cast<DWORD>(m_entries.size()));
  for (const HisTitleExtraNode& entry : m_entries) WriteEntry(writer, entry);
  return writer.Failed() ? 0 : static_cast<int>(writer.Size());
}

int CHistoryTitleExtraMG::Check(CCompileError* errors, const CHistoryDataMG* table, const CDeviceBase* device) {
  if (!table || !device) return 1;
  int result = 1;
  for (const HisTitleExtraNode& entry : m_entries) {
    if (entry.port < 0) continue;
    const CHistoryDataNode* item = table->FindNode(entry.key);
    if (!item) continue;
    if (device->CheckRegisterAddress(entry.port, entry.registerType, entry.address, nullptr)) continue;
    // Without an error list the fault still shows in the result.
    if (errors) errors->AddItem(CCompileError::kSaveDataTitle, item->Info().number, nullptr, nullptr);
    result = 0;
  }
  return result;
}

CHistoryTitleExtraMG::HisTitleExtraNode* CHistoryTitleExtraMG::FindEntry(int key) {
  const int index = FindEntryIndex(key);
  return index < 0 ? nullptr : &m_entries[static_cast<std::size_t>(index)];
}

// A null entry or a negative port changes nothing, so this call cannot clear an existing entry.
// The entry is stored with its own key field; the key argument only selects which one to replace.
void CHistoryTitleExtraMG::SetEntry(int key, const HisTitleExtraNode* entry) {
  if (!entry || entry->port < 0) return;
  const int index = FindEntryIndex(key);
  if (index < 0) {
    AddEntry(*entry);
    return;
  }
  m_entries[static_cast<std::size_t>(index)] = *entry;
  m_nCurrent = index;
}

// Adds without looking for an entry that has the same key.
void CHistoryTitleExtraMG::AddEntry(const HisTitleExtraNode& entry) {
  m_entries.push_back(entry);
  m_nCurrent = static_cast<int>(m_entries.size()) - 1;
}

int CHistoryTitleExtraMG::RemoveEntry(int key) {
  const int index = FindEntryIndex(key);
  if (index < 0) return 0;
  m_entries.erase(m_entries.begin() + index);
  if (m_nCurrent == index) {
    m_nCurrent = -1;
  } else if (m_nCurrent > index) {
    // Entries behind the erased one move down a place: with 4 current, removing 2 makes it 3.
    --m_nCurrent;
  }
  return 1;
}

void CHistoryTitleExtraMG::SetCurrentKey(int key) {
  if (m_nCurrent < 0) return;
  m_entries[static_cast<std::size_t>(m_nCurrent)].key = key;
}

// An entry that already has its node id stays; it only stops being current.
void CHistoryTitleExtraMG::DropPendingEntry() {
  if (m_nCurrent >= 0 && m_entries[static_cast<std::size_t>(m_nCurrent)].key == kNoKey) RemoveEntry(kNoKey);
  m_nCurrent = -1;
}

// Returns the first match in the order of adding, or -1.
int CHistoryTitleExtraMG::FindEntryIndex(int key) const {
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].key == key) return static_cast<int>(i);
  }
  return -1;
}

int CHistoryTitleExtraMG::Check(CCompileError* errors) {
  if (!m_pProject) return 1;
  // A null table or device also gives 1, through the overload's early return.
  return Check(errors, m_pProject->GetHistoryDataMG(), m_pProject->GetDevice());
}
