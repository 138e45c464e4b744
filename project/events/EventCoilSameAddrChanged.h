// A bit button's write coil is shown only when it differs from the read coil.
#pragma once

#include "project/EventBase.h"

class CEventCoilSameAddrChanged : public CEventBase {
 public:
  static CEventCoilSameAddrChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
