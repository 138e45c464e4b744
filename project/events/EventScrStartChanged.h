// One start-up page per project: a page marked as such unmarks the others.
#pragma once

#include "project/EventBase.h"

class CEventScrStartChanged : public CEventBase {
 public:
  static CEventScrStartChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
