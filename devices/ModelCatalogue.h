// What the catalogues of panel models and of PLC models share: the listed models with their
// two names, looked up by id or by name; walks over the list, each with a cursor of its own so
// that two callers walking at once do not disturb each other; the last choice remembered in
// the profile; and the one instance made on first use, also when two threads ask first at the
// same moment.
#pragma once

#include <memory>

#include "foundation/common/InitSetting.h"
#include "platform/win/WinTypes.h"

class CModelCatalogue {
 public:
  static constexpr int kCapacity = 100;
  static constexpr int kNameSize = 200;

  CModelCatalogue(const CModelCatalogue&) = delete;
  CModelCatalogue& operator=(const CModelCatalogue&) = delete;
  virtual ~CModelCatalogue();

  int GetListedCount() const { return m_nListedCount; }

  // A walk over the listed models in their list order. Name buffers (either may be null)
  // receive at most size - 1 characters.
  class CWalk {
   public:
    explicit CWalk(const CModelCatalogue& catalogue) : m_catalogue(catalogue) {}
    BOOL GetNext(int* id, LPSTR name, LPSTR secondName, int size = kNameSize);

   private:
    const CModelCatalogue& m_catalogue;
    int m_nPosition = 0;
  };

  // A list position chosen last in the selection dialog, not an id.
  int GetLastSelected() const;
  void SetLastSelected(int position) const;
  const CInitSetting& GetProfile() const { return m_profile; }

 protected:
  struct tagEntry {
    char name[kNameSize];
    int id;
    char secondName[kNameSize];
    UINT nameTextId;
  };

  explicit CModelCatalogue(LPCSTR section);

  // Entries beyond the capacity are not listed.
  void AddEntry(int id, LPCSTR name, LPCSTR secondName, UINT nameTextId);
  const tagEntry* EntryAt(int position) const;
  // Exact, case-sensitive comparison; 0 when no listed model has the name.
  int FindIdByName(LPCSTR name) const;
  // Null when the id is not listed.
  LPCSTR FindName(int id) const;

  // The one instance of a catalogue class, made on first use under a lock shared by the
  // catalogues; Delete drops it so that the next use builds it anew.
  template <typename Catalogue>
  static Catalogue& Instance(std::unique_ptr<Catalogue>& instance) {
    CInstanceLock lock;
    if (!instance) instance = std::make_unique<Catalogue>();
    return *instance;
  }
  template <typename Catalogue>
  static void DeleteInstance(std::unique_ptr<Catalogue>& instance) {
    CInstanceLock lock;
    instance.reset();
  }

 private:
  // Recursive: building one catalogue may ask for the other.
  class CInstanceLock {
   public:
    CInstanceLock();
    ~CInstanceLock();
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;
  };

  CInitSetting m_profile;
  LPCSTR m_pSection;
  std::unique_ptr<tagEntry[]> m_pEntries;
  int m_nListedCount = 0;
};
