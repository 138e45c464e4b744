// The System list's settings are the panel's system parameters: a change is copied there.
#pragma once

#include "project/EventBase.h"

class CEventHardwareExParamsChanged : public CEventBase {
 public:
  static CEventHardwareExParamsChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
  // Which saver, loop and brightness settings the list shows after a change.
  static void UpdateVisibility(CAttributeBase* attribute, int value);
};
