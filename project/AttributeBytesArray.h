// A byte-array attribute: pictures, and structured records whose layout the owning control
// knows. Empty (no value at all) until first set.
#pragma once

#include "project/AttributeBase.h"

class CAttributeBytesArray : public CAttributeBase {
 public:
  explicit CAttributeBytesArray(CControlBase* owner = nullptr);

  CAttributeBase* Clone(CControlBase* owner) override;
};
