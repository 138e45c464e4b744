// A number's limits follow its digits and the range of its value type.
#pragma once

#include "project/EventBase.h"

class CEventNumberFormatChanged : public CEventBase {
 public:
  static CEventNumberFormatChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
