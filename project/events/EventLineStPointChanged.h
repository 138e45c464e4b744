// A moved line stays inside its screen and its end points follow the rectangle.
#pragma once

#include "project/EventBase.h"

class CEventLineStPointChanged : public CEventBase {
 public:
  static CEventLineStPointChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
