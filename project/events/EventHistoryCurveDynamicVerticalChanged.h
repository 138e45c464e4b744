// A history curve's fixed vertical scale is shown only when it is not dynamic.
#pragma once

#include "project/EventBase.h"

class CEventHistoryCurveDynamicVerticalChanged : public CEventBase {
 public:
  static CEventHistoryCurveDynamicVerticalChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
