// A word or page button's limit is named and shown by the kind of write it makes.
#pragma once

#include "project/EventBase.h"

class CEventWButtonTypeChanged : public CEventBase {
 public:
  static CEventWButtonTypeChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
