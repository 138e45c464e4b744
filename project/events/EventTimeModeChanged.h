// The time shown by alarm controls and the history list follows their time mode.
#pragma once

#include "project/EventBase.h"

class CControlBase;

class CEventTimeModeChanged : public CEventBase {
 public:
  static CEventTimeModeChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
  static void UpdateSample(CControlBase* control, int mode);
};
