// Limit colours of a panel or number are shown only when they are used.
#pragma once

#include "project/EventBase.h"

class CEventPanelUseLimitedColor : public CEventBase {
 public:
  static CEventPanelUseLimitedColor* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
