// A resized polygon stays inside its screen and its points stretch into the new size.
#pragma once

#include "project/EventBase.h"

class CEventPolygonSizeChanged : public CEventBase {
 public:
  static CEventPolygonSizeChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
};
