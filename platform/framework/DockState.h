// The saved arrangement of a frame's bars: for each bar its id, whether it is shown and,
// when docked, its dock bar, row and offset. Kept in the application's profile, one section
// per bar.
#pragma once

#include "platform/ui/Object.h"
#include "platform/win/Collections.h"

class CControlBarInfo {
 public:
  UINT m_nBarID = 0;
  BOOL m_bVisible = TRUE;
  UINT m_nDockBarID = 0;  // 0: not docked
  int m_nRow = 0;
  int m_nPosition = 0;
};

class CDockState : public CObject {
  DECLARE_DYNAMIC(CDockState)

 public:
  CDockState() = default;
  ~CDockState() override { Clear(); }
  CDockState(const CDockState&) = delete;
  CDockState& operator=(const CDockState&) = delete;

  // Sections "<profileName>-Summary" (Bars=<count>) and "<profileName>-Bar<n>". Entries
  // that are missing or out of range are left out; LoadState replaces what the state held.
  void LoadState(LPCSTR profileName);
  void SaveState(LPCSTR profileName) const;
  void Clear();
  // The state owns the record from now on.
  void Add(CControlBarInfo* info) { m_arrBarInfo.Add(info); }

  CArray<CControlBarInfo*, CControlBarInfo*> m_arrBarInfo;
};
