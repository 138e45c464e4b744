// A resized line stays inside its screen and its end points follow the rectangle.
#pragma once

#include "project/EventBase.h"

class CEventLineRectChanged : public CEventBase {
 public:
  static CEventLineRectChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
