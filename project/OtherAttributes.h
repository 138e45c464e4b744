// The Other group: the attributes of the control's own class, which the class creates and
// binds itself.
#pragma once

#include "project/AttrList.h"

class COtherAttributes : public CAttrList {
 public:
  static constexpr UINT kCaptionId = 7120;

  COtherAttributes(CControlBase* owner, int make);
};
