// The USB update password goes into the panel's 16 parameter words from 160.
#pragma once

#include "project/EventBase.h"

class CEventUSBUptPwdChanged : public CEventBase {
 public:
  static CEventUSBUptPwdChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
