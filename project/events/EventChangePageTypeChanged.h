// A page button that jumps back has no target page to choose.
#pragma once

#include "project/EventBase.h"

class CEventChangePageTypeChanged : public CEventBase {
 public:
  static CEventChangePageTypeChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
