#include "project/AttributeInt.h"

CAttributeInt::CAttributeInt(CControlBase* owner) : CAttributeBase(owner, kTypeInt) {
  VARIANT zero;
  VariantInit(&zero);
  zero.vt = VT_I4;
  AssignValue(zero);
}

CAttributeBase* CAttributeInt::Clone(CControlBase* owner) {
  auto* copy = new CAttributeInt(owner);
  CopyBaseTo(*copy);
  return copy;
}
