// The automatic groups of one compiled screen, in creation order. Each control goes into the
// first earlier group that takes it, unless a group that can share with nobody (a curve, a
// list, a message box) stands in the way, or opens a group of its own; the control is told
// its group through its runtime link for the length of the compile.
#pragma once

#include "platform/win/Collections.h"
#include "platform/win/WinTypes.h"

class CCompileAutoGroup;
class CControlBase;
class CScreenBase;

class CCompileAutoGroupList {
 public:
  CCompileAutoGroupList() = default;
  CCompileAutoGroupList(const CCompileAutoGroupList&) = delete;
  CCompileAutoGroupList& operator=(const CCompileAutoGroupList&) = delete;
  // Destroys every group.
  virtual ~CCompileAutoGroupList();

  void AddControl(CControlBase* control, CScreenBase* owner);
  void ResetIterator();
  CCompileAutoGroup* NextGroup();
  int GetCount() const { return static_cast<int>(m_groups.GetCount()); }
  // 1 once a control joined a group that already existed.
  int IsMerged() const { return m_bMerged; }

 private:
  CList<CCompileAutoGroup*> m_groups;
  POSITION m_cursor = nullptr;
  int m_bMerged = 0;
};
