// A page's background or a picture control's picture: the picked file becomes stored PNG bytes.
#pragma once

#include "project/EventBase.h"

class CEventPicChanged : public CEventBase {
 public:
  static CEventPicChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
