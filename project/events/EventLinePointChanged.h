// A line's rectangle follows its end points.
#pragma once

#include "project/EventBase.h"

class CEventLinePointChanged : public CEventBase {
 public:
  static CEventLinePointChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
