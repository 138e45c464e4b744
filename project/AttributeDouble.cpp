/*
 * Starts the value as a VT_R8 zero; Clone needs nothing beyond the base copy.
 */
#include "project/AttributeDouble.h"

CAttributeDouble::CAttributeDouble(CControlBase* owner) : CAttributeBase(owner, kTypeDouble) {
  VARIANT zero;
  VariantInit(&zero);
  zero.vt = VT_R8;
  AssignValue(zero);
}

CAttributeBase* CAttributeDouble::Clone(CControlBase* owner) {
  auto* copy = new CAttributeDouble(owner);
  CopyBaseTo(*copy);
  return copy;
}
