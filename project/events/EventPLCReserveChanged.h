// A reserved station takes the editor's default PLC station and is not edited.
#pragma once

#include "project/EventBase.h"

class CEventPLCReserveChanged : public CEventBase {
 public:
  static CEventPLCReserveChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
