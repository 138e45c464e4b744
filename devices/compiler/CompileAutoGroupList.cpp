/*
 * Sorts controls into groups as they arrive and hands the groups out through one shared cursor.
 * ResetIterator has to come before the first NextGroup, which otherwise returns null.
 */
#include "devices/compiler/CompileAutoGroupList.h"

#include "devices/compiler/CompileAutoGroup.h"
#include "project/ControlBase.h"

CCompileAutoGroupList::~CCompileAutoGroupList() {
  for (POSITION at = m_groups.GetHeadPosition(); at;) delete m_groups.GetNext(at);
  m_groups.RemoveAll();
}

void CCompileAutoGroupList::AddControl(CControlBase* control, CScreenBase* owner) {
  if (!control) return;
  if (control->CanJoinAutoGroup()) {
    for (POSITION at = m_groups.GetHeadPosition(); at;) {
      CCompileAutoGroup* group = m_groups.GetNext(at);
      // The search ends at a closed group even if a later one would accept the control, which then
      // opens a new group at the tail.
      if (group->IsClosed()) break;
      if (!group->Accepts(control)) continue;
      group->AddMember(control);
      control->SetRuntimeLink(group);
      m_bMerged = 1;
      return;
    }
  }
  auto* group = new CCompileAutoGroup(owner);
  group->AddMember(control);
  control->SetRuntimeLink(group);
  m_groups.AddTail(group);
}

void CCompileAutoGroupList::ResetIterator() { m_cursor = m_groups.GetHeadPosition(); }

CCompileAutoGroup* CCompileAutoGroupList::NextGroup() { return m_cursor ? m_groups.GetNext(m_cursor) : nullptr; }
