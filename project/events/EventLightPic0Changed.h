// A light's OFF picture file becomes its stored "OFF Picture Data".
#pragma once

#include "project/EventBase.h"

class CEventLightPic0Changed : public CEventBase {
 public:
  static CEventLightPic0Changed* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
