// A panel's size changed: it stays on its screen, and its dial is measured anew.
#pragma once

#include "project/EventBase.h"

class CEventPanelChanged : public CEventBase {
 public:
  static CEventPanelChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
