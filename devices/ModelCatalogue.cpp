/*
 * Holds a fixed array of models, filled front to back by AddEntry, and answers every lookup by
 * scanning the part filled so far. Walks read the same array through EntryAt with a position of
 * their own. The last choice is not kept in memory: it is read from and written to the profile,
 * under the section given to the constructor.
 */
#include "devices/ModelCatalogue.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

constexpr char kLastSelectedKey[] = "LastSelected";

// Built on the first call, so it is ready even when a catalogue is asked for while other statics
// are still being initialised.
std::recursive_mutex& InstanceMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

// A null text gives an empty string; a null buffer or a size of 0 or less is left untouched.
void CopyOut(LPSTR buffer, int size, const char* text) {
  if (buffer && size > 0) std::snprintf(buffer, static_cast<std::size_t>(size), "%s", text ? text : "");
}

}  // namespace

CModelCatalogue::CInstanceLock::CInstanceLock() { InstanceMutex().lock(); }
CModelCatalogue::CInstanceLock::~CInstanceLock() { InstanceMutex().unlock(); }

// Only the pointer to the section name is kept, so the text must outlive the catalogue.
CModelCatalogue::CModelCatalogue(LPCSTR section)
    : m_profile(GetApplicationProfilePath()), m_pSection(section), m_pEntries(std::make_unique<tagEntry[]>(kCapacity)) {
  std::memset(m_pEntries.get(), 0, sizeof(tagEntry) * kCapacity);
}

CModelCatalogue::~CModelCatalogue() = default;

void CModelCatalogue::AddEntry(int id, LPCSTR name, LPCSTR secondName, UINT nameTextId) {
  if (m_nListedCount >= kCapacity) return;
  tagEntry& entry = m_pEntries[static_cast<std::size_t>(m_nListedCount++)];
  entry.id = id;
  entry.nameTextId = nameTextId;
  CopyOut(entry.name, kNameSize, name);
  CopyOut(entry.secondName, kNameSize, secondName);
}

const CModelCatalogue::tagEntry* CModelCatalogue::EntryAt(int position) const {
  if (position < 0 || position >= m_nListedCount) return nullptr;
  return &m_pEntries[static_cast<std::size_t>(position)];
}

// The first match in list order wins when two models share a name.
int CModelCatalogue::FindIdByName(LPCSTR name) const {
  for (int i = 0; name && i < m_nListedCount; ++i) {
    if (std::strcmp(m_pEntries[static_cast<std::size_t>(i)].name, name) == 0) return m_pEntries[static_cast<std::size_t>(i)].id;
  }
  return 0;
}

LPCSTR CModelCatalogue::FindName(int id) const {
  for (int i = 0; i < m_nListedCount; ++i) {
    if (m_pEntries[static_cast<std::size_t>(i)].id == id) return m_pEntries[static_cast<std::size_t>(i)].name;
  }
  return nullptr;
}

BOOL CModelCatalogue::CWalk::GetNext(int* id, LPSTR name, LPSTR secondName, int size) {
  const tagEntry* entry = m_catalogue.EntryAt(m_nPosition);
  if (!entry) return FALSE;
  ++m_nPosition;
  if (id) *id = entry->id;
  CopyOut(name, size, entry->name);
  CopyOut(secondName, size, entry->secondName);
  return TRUE;
}

// A missing key and a text that is no number both come back as position 0.
int CModelCatalogue::GetLastSelected() const {
  char value[32] = {};
  m_profile.GetString(m_pSection, kLastSelectedKey, value, sizeof value, "0");
  return std::atoi(value);
}

void CModelCatalogue::SetLastSelected(int position) const {
  char value[16];
  std::snprintf(value, sizeof value, "%d", position);
  m_profile.WriteString(m_pSection, kLastSelectedKey, value);
}
