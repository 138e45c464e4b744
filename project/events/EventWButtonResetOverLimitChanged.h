// A word button's reset value is shown only when it resets over the limit.
#pragma once

#include "project/EventBase.h"

class CEventWButtonResetOverLimitChanged : public CEventBase {
 public:
  static CEventWButtonResetOverLimitChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
