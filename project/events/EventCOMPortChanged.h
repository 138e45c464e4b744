// Shows "PLC Station" only when the chosen port's PLC is addressed by station.
#pragma once

#include "project/EventBase.h"

class CEventCOMPortChanged : public CEventBase {
 public:
  static CEventCOMPortChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
