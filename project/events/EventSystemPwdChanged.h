// A level's system password goes into the panel's two parameter words of that level.
#pragma once

#include "project/EventBase.h"

class CEventSystemPwdChanged : public CEventBase {
 public:
  static CEventSystemPwdChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
