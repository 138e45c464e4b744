// Keeps a control's size at least 1 and inside its screen's right and bottom edges.
#pragma once

#include "project/EventBase.h"

class CControlBase;

class CEventControlSizeChanged : public CEventBase {
 public:
  static CEventControlSizeChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
  void KeepInside(CControlBase* control);
};
