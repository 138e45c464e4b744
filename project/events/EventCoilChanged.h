// Coil addresses of PLCs that number their coils in octal are shown and taken in octal.
#pragma once

#include "project/EventBase.h"

class CEventCoilChanged : public CEventBase {
 public:
  static CEventCoilChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
