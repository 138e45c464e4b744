// An alarm bar hides removed alarms only when it does not show them.
#pragma once

#include "project/EventBase.h"

class CEventAlarmInvalidChanged : public CEventBase {
 public:
  static CEventAlarmInvalidChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
