/*
 * Answers resource look-ups from two ordered maps, one filled from registered images and one
 * loaded once from the executable's own file. A look-up first makes sure that load has run, then
 * takes the mutex and searches. An appended entry decides over a built-in one with the same key,
 * even when it only marks a removal. Entries point into image bytes, so the table keeps the
 * buffers it copied or read itself.
 */
#include "platform/win/ResourceTable.h"

#include <cstdio>

#include "platform/win/AppendedResources.h"
#include "platform/win/LastError.h"

namespace platform {
namespace {

constexpr const char* kOwnExecutable = "/proc/self/exe";

void ReportDamagedAppendedResources(const std::string& problem) {
  std::fprintf(stderr,
               "tavolex: the resources appended to this executable are damaged (%s)\n",
               problem.c_str());
}

}  // namespace

CResourceTable& CResourceTable::Instance() {
  static CResourceTable* table = new CResourceTable;  // resource data stays valid until exit
  return *table;
}

// Parsing happens before the lock, and a malformed image changes nothing in the table. Aligned
// data is used where it lies, so it must stay in place as long as the table does.
bool CResourceTable::AddBuiltInImage(const std::uint8_t* data, std::size_t size) {
  // Strings are handed out as pointers to 16-bit units, so the data must be aligned.
  std::unique_ptr<std::vector<BYTE>> copy;
  // Data offsets are multiples of 4, so an aligned start aligns the data of each entry as well.
  if (reinterpret_cast<std::uintptr_t>(data) % 4 != 0) {
    copy = std::make_unique<std::vector<BYTE>>(data, data + size);
    data = copy->data();
  }
  ResourceImage image;
  std::string problem;
  if (!ParseResourceImage(data, size, image, problem)) {
    std::fprintf(stderr, "tavolex: a built-in resource image is malformed (%s)\n", problem.c_str());
    return false;
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  // Only the owning pointer moves; the bytes that the parsed entries point to stay where they are.
  if (copy) m_ownedBytes.push_back(std::move(copy));
  for (const ResourceImageEntry& entry : image.entries)
    m_builtIn.try_emplace(Key(entry.type, entry.name, entry.language), entry);
  m_builtInImages.fetch_add(1, std::memory_order_release);
  return true;
}

// Must be called without m_mutex held: the load takes that mutex itself, and it is not recursive.
void CResourceTable::LoadAppendedOnce() {
  std::call_once(m_appendedLoaded, [this] {
    AppendedResourcesFile file;
    // A failed read counts as no appended resources, and call_once does not try again.
    if (!ReadAppendedResources(kOwnExecutable, file)) return;
    if (file.section.state == AppendedResources::State::Damaged) {
      ReportDamagedAppendedResources(file.section.problem);
      std::lock_guard<std::mutex> lock(m_mutex);
      // AppendedDamaged() goes by this text being non-empty.
      m_appendedProblem = file.section.problem;
      return;
    }
    if (file.section.state != AppendedResources::State::Valid) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Moving the vector hands over its buffer, so pointers into the bytes remain valid.
    auto bytes = std::make_unique<std::vector<BYTE>>(std::move(file.bytes));
    m_appendedReplacesBuiltIn = (file.section.image.flags & kResourceImageReplacesBuiltIn) != 0;
    for (const ResourceImageEntry& entry : file.section.image.entries)
      m_appended.insert_or_assign(Key(entry.type, entry.name, entry.language), entry);
    m_ownedBytes.push_back(std::move(bytes));
  });
}

// The caller holds m_mutex. A removal marker ends the search with null instead of falling through
// to the built-in entry, which is how it hides it.
const ResourceImageEntry* CResourceTable::FindExactLocked(const Key& key) const {
  const auto appended = m_appended.find(key);
  if (appended != m_appended.end())
    return (appended->second.flags & kResourceEntryRemoved) ? nullptr : &appended->second;
  if (m_appendedReplacesBuiltIn) return nullptr;
  const auto builtIn = m_builtIn.find(key);
  return builtIn == m_builtIn.end() ? nullptr : &builtIn->second;
}

// Tells the maps apart by address, so `entries` must be one of the two members and not a copy. A
// built-in entry is hidden by any appended entry with its key, removed or not.
bool CResourceTable::IsVisible(const Entries& entries, const ResourceImageEntry& entry) const {
  if (&entries == &m_appended) return (entry.flags & kResourceEntryRemoved) == 0;
  if (m_appendedReplacesBuiltIn) return false;
  return !m_appended.contains(Key(entry.type, entry.name, entry.language));
}

// Language 0 is the lowest, so the scan starts at the first language of this type and name. If
// built-in 1033 is marked removed, the scan passes it and finds 2052.
const ResourceImageEntry* CResourceTable::FindAnyLanguageLocked(const CResourceName& type,
                                                                const CResourceName& name) const {
  for (const Entries* entries : {&m_appended, &m_builtIn}) {
    for (auto it = entries->lower_bound(Key(type, name, 0)); it != entries->end(); ++it) {
      if (std::get<0>(it->first) != type || std::get<1>(it->first) != name) break;
      if (IsVisible(*entries, it->second)) return &it->second;
    }
  }
  return nullptr;
}

const ResourceImageEntry* CResourceTable::FindExact(const CResourceName& type, const CResourceName& name,
                                                    LANGID language) {
  LoadAppendedOnce();
  std::lock_guard<std::mutex> lock(m_mutex);
  return FindExactLocked(Key(type, name, language));
}

// Asked for 2052 when only 0 and 1033 exist, this gives the neutral entry.
const ResourceImageEntry* CResourceTable::FindPreferred(const CResourceName& type, const CResourceName& name,
                                                        LANGID language) {
  LoadAppendedOnce();
  std::lock_guard<std::mutex> lock(m_mutex);
  for (LANGID candidate : {language, LANGID{0}, LANG_ENGLISH_US}) {
    if (const ResourceImageEntry* entry = FindExactLocked(Key(type, name, candidate))) return entry;
  }
  return FindAnyLanguageLocked(type, name);
}

// `problem` is overwritten in either case, with an empty text when nothing is damaged.
bool CResourceTable::AppendedDamaged(std::string* problem) {
  LoadAppendedOnce();
  std::lock_guard<std::mutex> lock(m_mutex);
  if (problem) *problem = m_appendedProblem;
  return !m_appendedProblem.empty();
}

// Meant for after a failed look-up: it widens the search from the name to the type and reports the
// narrowest level that was missing.
DWORD CResourceTable::MissingError(const CResourceName& type, const CResourceName& name) {
  LoadAppendedOnce();
  std::lock_guard<std::mutex> lock(m_mutex);
  if (FindAnyLanguageLocked(type, name)) return ERROR_RESOURCE_LANG_NOT_FOUND;
  for (const Entries* entries : {&m_appended, &m_builtIn}) {
    // Number 1 is the lowest valid name, so the scan begins at the first name of the type and
    // meets its texts after its numbers.
    for (auto it = entries->lower_bound(Key(type, CResourceName(WORD{1}), 0)); it != entries->end(); ++it) {
      if (std::get<0>(it->first) != type) break;
      if (IsVisible(*entries, it->second)) return ERROR_RESOURCE_NAME_NOT_FOUND;
    }
  }
  return ERROR_RESOURCE_TYPE_NOT_FOUND;
}

}  // namespace platform
