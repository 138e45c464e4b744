// A page button's register or coil operation shows that operation's settings.
#pragma once

#include "project/EventBase.h"

class CEventPageLinkedOpeChanged : public CEventBase {
 public:
  static CEventPageLinkedOpeChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
