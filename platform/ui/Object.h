// The root of the framework's classes: runtime class information for every object.
#pragma once

#include "platform/ui/RuntimeClass.h"

class CObject {
 public:
  virtual ~CObject() = default;

  virtual CRuntimeClass* GetRuntimeClass() const;
  BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;

  static CRuntimeClass classCObject;

 protected:
  CObject() = default;
};
