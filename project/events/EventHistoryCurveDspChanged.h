// A history curve's time scale follows its zoom rate.
#pragma once

#include "project/EventBase.h"

class CEventHistoryCurveDspChanged : public CEventBase {
 public:
  static CEventHistoryCurveDspChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
