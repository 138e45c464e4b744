// Keeps a control inside its screen (or the panel's usable area) when it moves.
#pragma once

#include "project/EventBase.h"

class CControlBase;

class CEventControlStPointChanged : public CEventBase {
 public:
  static CEventControlStPointChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
  // Moves the control back inside; its own flag is off around the writes.
  void KeepInside(CControlBase* control);
};
