// A date-time text's settings, clock register and sample follow its display type.
#pragma once

#include "project/EventBase.h"

class CEventAsciiTimeChanged : public CEventBase {
 public:
  static CEventAsciiTimeChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
