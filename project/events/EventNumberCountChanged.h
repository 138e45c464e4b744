// A number's digit counts keep within its largest count, and its sample text follows them.
#pragma once

#include "project/EventBase.h"

class CControlBase;

class CEventNumberCountChanged : public CEventBase {
 public:
  static CEventNumberCountChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
  static void RebuildSampleText(CControlBase* control);
  static int GetIntegerCount(CControlBase* control);
  static int GetFloatCount(CControlBase* control);
};
