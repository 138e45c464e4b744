// Pasting controls merges the copied string table into the project's; entries whose text
// the project already has, or whose id is taken, get other ids. This keeps the pasted
// controls that hold table references (curves and history lists) and the complete old → new
// id table of the merge, from which every pasted marker text is rewritten exactly once.
#pragma once

#include <map>
#include <vector>

#include "platform/win/WinTypes.h"

class CControlBase;
class CString;

class CUnicodeIdxStringCopyControlsMG {
 public:
  static constexpr int kCurveType = 20;
  static constexpr int kHistoryListType = 24;

  static CUnicodeIdxStringCopyControlsMG& GetInstance();

  CUnicodeIdxStringCopyControlsMG();
  CUnicodeIdxStringCopyControlsMG(const CUnicodeIdxStringCopyControlsMG&) = delete;
  CUnicodeIdxStringCopyControlsMG& operator=(const CUnicodeIdxStringCopyControlsMG&) = delete;
  virtual ~CUnicodeIdxStringCopyControlsMG();

  // Keeps curves and history lists; other controls hold no table references.
  void RegisterControl(CControlBase* control);
  // Forgets the kept controls and the id table: the start of a paste.
  void Clear();
  int GetControlCount() const { return static_cast<int>(m_controls.size()); }
  CControlBase* GetControlAt(int index) const;

  // Records that the pasted entry `from` is `to` in the project's table. The first pair
  // for an id stands.
  void RemapIndex(DWORD from, DWORD to);
  void ClearIdMap() { m_idMap.clear(); }
  const std::map<DWORD, DWORD>& GetIdMap() const { return m_idMap; }
  // The project's id of a pasted id (the id itself when it kept its number).
  DWORD MapId(DWORD id) const;
  // Rewrites an index-form marker whose id the merge renumbered; TRUE when it did.
  BOOL RemapText(LPSTR text) const;
  BOOL RemapText(CString& text) const;
  // Rewrites the kept curves' texts (both scale units, every channel name) and the kept
  // history lists' column titles from the complete id table; run once the whole table is
  // merged.
  void RemapControls();

 private:
  std::vector<CControlBase*> m_controls;  // not owned: the pasted controls
  std::map<DWORD, DWORD> m_idMap;
};
