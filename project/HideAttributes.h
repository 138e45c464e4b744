// The Hide group: what the screen keeps about a control and the property grid never shows
// as such: selection, multiple-selection role, z-order position and group number.
//
// "Group" holds a number that is only meaningful within the control's screen: the number of
// the screen's group the control belongs to, 0 for none. It is never a pointer: a record
// from the file, the clipboard or an undo snapshot cannot make it refer to memory.
#pragma once

#include "project/AttrList.h"

class CHideAttributes : public CAttrList {
 public:
  enum Slot : int { kSelected, kMultiSelect, kLayers, kGroup, kSlotCount };
  static constexpr UINT kCaptionId = 7100;

  CHideAttributes(CControlBase* owner, int make);

  void Bind() override;

 private:
};
