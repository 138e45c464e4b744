// The Custom group: the control's identity (ID, name, type number), its lock and its
// permissions. Bound by name, so that files of every version bind; the attributes an older
// file lacks are created with their defaults while binding.
#pragma once

#include "project/AttrList.h"

class CCustomAttributes : public CAttrList {
 public:
  enum Slot : int { kID, kName, kType, kLock, kOpePermissions, kDspPermissions, kDisplayControl, kSlotCount };
  static constexpr UINT kCaptionId = 7010;

  CCustomAttributes(CControlBase* owner, int make);

  void Bind() override;

 private:
  void BindNamedAttributes();
  // Creates the attribute of a slot the list lacks and links it after `predecessor`, or at the
  // end when the predecessor is missing too.
  CAttributeBase* CreateMissing(int slot, CAttributeBase* predecessor);

};
