// The cloud-cover page watches a register or a coil; only that one's settings are shown.
#pragma once

#include "project/EventBase.h"

class CEventScrRegCoilChanged : public CEventBase {
 public:
  static CEventScrRegCoilChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
