// Controls that the user grouped on a screen: they are selected, moved and framed together.
//
// The screen owns its groups and gives each a number unique on that screen; a member carries
// the number in its Hide attribute "Group" (0 for none), which is what the project file
// stores. The group holds its members without owning them. Removing a control from the
// screen removes it from its group first; deleting a group goes through Clear, so that no
// control keeps the number of a group that is gone.
#pragma once

#include "foundation/common/MNEXList.h"
#include "platform/win/WinTypes.h"

class CControlBase;
class CScreenBase;
namespace COM_GUI_EX {
class CGUIEXDC;
}

class CGroup {
 public:
  using MemberList = COMMON_EX::CMNEXList<CControlBase>;
  using GroupList = COMMON_EX::CMNEXList<CGroup>;

  CGroup(CScreenBase* owner, int number);
  CGroup(const CGroup&) = delete;
  CGroup& operator=(const CGroup&) = delete;
  virtual ~CGroup();

  int GetNumber() const { return m_nNumber; }
  CScreenBase* GetOwnerScreen() const { return m_pOwnerScreen; }
  int GetCount() const { return m_members.GetCount(); }
  const MemberList& GetMembers() const { return m_members; }
  // Left, top, right, bottom; all -1 while the group is empty.
  const RECT& GetRect() const { return m_rect; }

  void AddControl(CControlBase* control);
  void RemoveControl(CControlBase* control);
  int HasControl(const CControlBase* control) const;
  // Releases every member (its "Group" becomes 0) and empties the group.
  void Clear();
  // 1 when a selected member is single or the primary of a multiple selection, 2 when only
  // other members of a selection are selected, 0 when no member is selected.
  int GetSelectionState();
  // Each selected member asks in one drawing pass; the group draws its eight handles around
  // its rectangle once per pass, in the page's coordinates as single controls do.
  void DrawHandles(COM_GUI_EX::CGUIEXDC* target);

  // The screen's side of a load or paste: the controls that carry the same non-zero number
  // form one group, made anew in `groups` and numbered from 1 in order of first appearance;
  // every member's "Group" is rewritten to its new group's number.
  static void FormGroups(CScreenBase* owner, const MemberList& controls, GroupList& groups);
  // Takes the group out of the list and deletes it.
  static void DeleteFrom(GroupList& groups, CGroup* group);
  // A number no group of the list has.
  static int UnusedNumber(const GroupList& groups);

 private:
  MemberList::tagNode* FindMember(const CControlBase* control) const;

  CScreenBase* m_pOwnerScreen;
  MemberList m_members;
  RECT m_rect{-1, -1, -1, -1};
  int m_nHandleCounter = 0;
  int m_nNumber;
};
