// A number's digit counts and settings follow its value type.
#pragma once

#include "project/EventBase.h"

class CEventNumberVarTypeChanged : public CEventBase {
 public:
  static CEventNumberVarTypeChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
