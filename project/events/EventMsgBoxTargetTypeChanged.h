// A message box writes its answer to a register or to a coil; only that one is shown.
#pragma once

#include "project/EventBase.h"

class CEventMsgBoxTargetTypeChanged : public CEventBase {
 public:
  static CEventMsgBoxTargetTypeChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
