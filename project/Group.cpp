/*
 * Tracks controls by pointer in a member list, keeps the union of their rectangles and writes the
 * group's number into them. Adding, removing and asking all go through FindMember, so a control is
 * listed once. FormGroups rebuilds groups from the numbers that controls already carry, taking new
 * numbers from UnusedNumber and dropping groups left without members through DeleteFrom.
 */
#include "project/Group.h"

#include <map>

#include "platform/win/Geometry.h"
#include "project/ControlBase.h"
#include "project/ScreenBase.h"

CGroup::CGroup(CScreenBase* owner, int number) : m_pOwnerScreen(owner), m_nNumber(number) {}

// Empties the list without touching the members' numbers; setting those to 0 is Clear's work.
CGroup::~CGroup() { m_members.RemoveAll(); }

CGroup::MemberList::tagNode* CGroup::FindMember(const CControlBase* control) const {
  for (auto* node = m_members.GetHead(); node; node = node->pNext) {
    if (node->pItem == control) return node;
  }
  return nullptr;
}

void CGroup::AddControl(CControlBase* control) {
  if (!control) return;
  if (!FindMember(control)) {
    m_members.AddTail(control);
    CRect rect;
    control->GetRect(rect);
    // Four times -1 marks an empty group, so the first rectangle is taken whole; a union with it
    // would hold left and top at -1. Adding (30,5,80,40) to (10,10,50,50) gives (10,5,80,50).
    if (m_rect.left == -1 && m_rect.top == -1 && m_rect.right == -1 && m_rect.bottom == -1) {
      m_rect = rect;
    } else {
      m_rect.left = rect.left < m_rect.left ? rect.left : m_rect.left;
      m_rect.top = rect.top < m_rect.top ? rect.top : m_rect.top;
      m_rect.right = rect.right > m_rect.right ? rect.right : m_rect.right;
      m_rect.bottom = rect.bottom > m_rect.bottom ? rect.bottom : m_rect.bottom;
    }
  }
  // Runs for a control already listed too, so a number that has drifted is set again.
  if (control->GetGroup() != m_nNumber) control->SetGroup(m_nNumber);
}

void CGroup::RemoveControl(CControlBase* control) {
  auto* node = FindMember(control);
  if (!node) return;
  m_members.RemoveAt(node);
  // A control that has meanwhile taken another group's number keeps it.
  if (control->GetGroup() == m_nNumber) control->SetGroup(0);
}

int CGroup::HasControl(const CControlBase* control) const { return FindMember(control) ? 1 : 0; }

void CGroup::Clear() {
  for (auto* node = m_members.GetHead(); node; node = node->pNext) node->pItem->SetGroup(0);
  m_members.RemoveAll();
  m_rect = RECT{-1, -1, -1, -1};
  m_nHandleCounter = 0;
}

int CGroup::GetSelectionState() {
  int state = 0;
  for (auto* node = m_members.GetHead(); node; node = node->pNext) {
    CControlBase* control = node->pItem;
    if (!control->IsSelected()) continue;
    if (control->GetMultiSelect() < 2) return 1;
    state = 2;
  }
  return state;
}

void CGroup::DrawHandles(COM_GUI_EX::CGUIEXDC* target) {
  const int turn = m_nHandleCounter;
  // With three members the turns run 0, 1, 2 and back to 0, so one call in three draws.
  m_nHandleCounter = turn + 1 >= GetCount() ? 0 : turn + 1;
  if (turn != 0 || !m_pOwnerScreen) return;
  m_pOwnerScreen->DrawHandles(target, m_rect, GetSelectionState() >= 2);
}

void CGroup::FormGroups(CScreenBase* owner, const MemberList& controls, GroupList& groups) {
  std::map<int, CGroup*> byStoredNumber;
  for (auto* node = controls.GetHead(); node; node = node->pNext) {
    CControlBase* control = node->pItem;
    const int stored = control->GetGroup();
    if (stored == 0) continue;
    CGroup*& group = byStoredNumber[stored];
    if (!group) {
      // The number is taken after earlier groups joined the list: stored numbers 7, 3, 7 become 1,
      // 2, 1 in an empty list.
      group = new CGroup(owner, UnusedNumber(groups));
      groups.AddTail(group);
    }
    group->AddControl(control);
    // A record whose Group attribute cannot hold the number (a stored type that reads it back
    // otherwise) stays out of the group rather than being a member no one finds by number.
    if (control->GetGroup() != group->GetNumber()) group->RemoveControl(control);
  }
  for (const auto& [stored, group] : byStoredNumber) {
    if (group->GetCount() == 0) DeleteFrom(groups, group);
  }
}

void CGroup::DeleteFrom(GroupList& groups, CGroup* group) {
  for (auto* node = groups.GetHead(); node; node = node->pNext) {
    if (node->pItem != group) continue;
    groups.RemoveAt(node);
    // RemoveAt has taken the node away, so the loop must not step on from it.
    break;
  }
  delete group;
}

int CGroup::UnusedNumber(const GroupList& groups) {
  int highest = 0;
  for (auto* node = groups.GetHead(); node; node = node->pNext) {
    if (node->pItem->m_nNumber > highest) highest = node->pItem->m_nNumber;
  }
  return highest + 1;
}
