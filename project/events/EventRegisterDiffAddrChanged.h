// A number's write register is shown only when it differs from the read register.
#pragma once

#include "project/EventBase.h"

class CEventRegisterDiffAddrChanged : public CEventBase {
 public:
  static CEventRegisterDiffAddrChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
