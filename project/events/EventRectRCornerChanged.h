// A rectangle's radius is shown only for rounded corners.
#pragma once

#include "project/EventBase.h"

class CEventRectRCornerChanged : public CEventBase {
 public:
  static CEventRectRCornerChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
