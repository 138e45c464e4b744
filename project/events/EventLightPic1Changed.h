// A light's ON picture file becomes its stored "ON Picture Data".
#pragma once

#include "project/EventBase.h"

class CEventLightPic1Changed : public CEventBase {
 public:
  static CEventLightPic1Changed* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
