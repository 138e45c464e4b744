// The catalogue of PLC models a port may talk to, and the factory that makes a PLC object
// by protocol id. Built once at start-up with the names in the UI language of that moment.
#pragma once

#include <memory>

#include "devices/ModelCatalogue.h"
#include "platform/win/WinTypes.h"

class CPLCBase;

class CPLCCollection : public CModelCatalogue {
 public:
  // Made on first use (the editor's start-up, after the UI language is chosen), once also
  // when two threads ask first.
  static CPLCCollection& GetInstance();
  // Exit; the next GetInstance builds the catalogue anew.
  static void DeleteInstance();

  CPLCCollection();
  CPLCCollection(const CPLCCollection&) = delete;
  CPLCCollection& operator=(const CPLCCollection&) = delete;
  ~CPLCCollection() override;

  // A new object of the family with its default tables; null for an id not listed.
  std::unique_ptr<CPLCBase> CreatePLC(int protocolId) const;
  std::unique_ptr<CPLCBase> CreatePLCByName(LPCSTR name) const;
  // Exact, case-sensitive comparison; 0 when no listed model has the name.
  using CModelCatalogue::FindIdByName;
  // Null when the id is not listed.
  LPCSTR GetName(int protocolId) const { return FindName(protocolId); }
  // Walks (CModelCatalogue::CWalk) give the protocol id and the two names; the last choice
  // is a list position under "PLC", "LastSelected".

};
