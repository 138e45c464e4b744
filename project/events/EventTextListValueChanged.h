// A list's item count follows its texts.
#pragma once

#include "project/EventBase.h"

class CEventTextListValueChanged : public CEventBase {
 public:
  static CEventTextListValueChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
