// A history curve's custom scale label is shown only when used.
#pragma once

#include "project/EventBase.h"

class CEventHCUseCustomTimeChanged : public CEventBase {
 public:
  static CEventHCUseCustomTimeChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
