// Refuses more decimal places than the number's digits leave room for.
#pragma once

#include "project/EventBase.h"

class CEventNumberFloatCountPreChange : public CEventBase {
 public:
  static CEventNumberFloatCountPreChange* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
