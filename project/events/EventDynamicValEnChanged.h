// An editable number takes its limits either fixed or from registers.
#pragma once

#include "project/EventBase.h"

class CEventDynamicValEnChanged : public CEventBase {
 public:
  static CEventDynamicValEnChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
