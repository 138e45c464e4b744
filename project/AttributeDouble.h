// A floating-point attribute.
#pragma once

#include "project/AttributeBase.h"

// GetDouble reads the variant's field without checking its type, so it counts on a VT_R8 value.
class CAttributeDouble : public CAttributeBase {
 public:
  explicit CAttributeDouble(CControlBase* owner = nullptr);

  CAttributeBase* Clone(CControlBase* owner) override;

  double GetDouble() const { return Value().dblVal; }
};
