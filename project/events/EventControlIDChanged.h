// Names a control after its type and ID ("Button_12").
#pragma once

#include "project/EventBase.h"

class CEventControlIDChanged : public CEventBase {
 public:
  static CEventControlIDChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
