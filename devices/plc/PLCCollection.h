// The catalogue of PLC models a port may talk to, and the factory that makes a PLC object
// by protocol id. Built once at start-up with the names in the UI language of that moment.
#pragma once

#include <memory>

#include "foundation/common/InitSetting.h"
#include "platform/win/WinTypes.h"

class CPLCBase;

class CPLCCollection {
 public:
  static constexpr int kCapacity = 100;
  static constexpr int kNameSize = 200;

  // Made on first use (the editor's start-up, after the UI language is chosen).
  static CPLCCollection& GetInstance();
  // Exit; the next GetInstance builds the catalogue anew.
  static void DeleteInstance();

  CPLCCollection();
  CPLCCollection(const CPLCCollection&) = delete;
  CPLCCollection& operator=(const CPLCCollection&) = delete;
  virtual ~CPLCCollection();

  // A new object of the family with its default tables; null for an id not listed.
  std::unique_ptr<CPLCBase> CreatePLC(int protocolId) const;
  std::unique_ptr<CPLCBase> CreatePLCByName(LPCSTR name) const;
  // Exact, case-sensitive comparison; 0 when no listed model has the name.
  int FindIdByName(LPCSTR name) const;
  // Null when the id is not listed.
  LPCSTR GetName(int protocolId) const;
  int GetListedCount() const { return m_nListedCount; }

  // Iteration over the listed models; the cursor is shared, so callers rewind first. Name
  // buffers (either may be null) receive at most size - 1 characters.
  void Rewind() { m_nCursor = 0; }
  BOOL GetNext(int* protocolId, LPSTR name, LPSTR secondName, int size = kNameSize);

  // The list position chosen last in the device selection ("PLC", "LastSelected").
  int GetLastSelected() const;
  void SetLastSelected(int position) const;
  const CInitSetting& GetProfile() const { return m_profile; }

 private:
  struct tagSlot {
    char name[kNameSize];
    int protocolId;
    char secondName[kNameSize];
  };

  CInitSetting m_profile;
  std::unique_ptr<tagSlot[]> m_pSlots;
  int m_nListedCount = 0;
  int m_nCursor = 0;
};
