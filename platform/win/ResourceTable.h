// The resources of the running executable: the images linked into it (registered at
// start-up) and, taking precedence, what a resource update appended to its file, read from
// /proc/self/exe on the first look-up. Entries live as long as the process.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "platform/win/ResourceImage.h"

namespace platform {

class CResourceTable {
 public:
  static CResourceTable& Instance();

  // Adds an image linked into the executable; an entry that an earlier image already has
  // stays as it was. False (with a line on stderr) for a malformed image.
  bool AddBuiltInImage(const std::uint8_t* data, std::size_t size);
  std::size_t BuiltInImageCount() const { return m_builtInImages.load(std::memory_order_acquire); }

  // The entry in exactly this language, or null.
  const ResourceImageEntry* FindExact(const CResourceName& type, const CResourceName& name, LANGID language);
  // The platform's usual choice: the given (UI) language, then neutral, then English, then
  // any language the resource has.
  const ResourceImageEntry* FindPreferred(const CResourceName& type, const CResourceName& name, LANGID language);
  // The error a failed look-up reports: no such type, no such name, or not in that language.
  DWORD MissingError(const CResourceName& type, const CResourceName& name);
  // The executable's appended resources were there but damaged, and are not used.
  bool AppendedDamaged(std::string* problem);

 private:
  using Key = std::tuple<CResourceName, CResourceName, LANGID>;
  using Entries = std::map<Key, ResourceImageEntry>;

  CResourceTable() = default;
  void LoadAppendedOnce();
  const ResourceImageEntry* FindExactLocked(const Key& key) const;
  const ResourceImageEntry* FindAnyLanguageLocked(const CResourceName& type, const CResourceName& name) const;
  bool IsVisible(const Entries& entries, const ResourceImageEntry& entry) const;

  std::mutex m_mutex;
  std::once_flag m_appendedLoaded;
  Entries m_builtIn;
  Entries m_appended;
  bool m_appendedReplacesBuiltIn = false;
  std::string m_appendedProblem;  // set when the appended resources are damaged
  std::vector<std::unique_ptr<std::vector<BYTE>>> m_ownedBytes;
  std::atomic<std::size_t> m_builtInImages{0};
};

}  // namespace platform
