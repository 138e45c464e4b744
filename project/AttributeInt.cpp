/*
 * Starts the value as a VT_I4 zero and clones through the base copy.
 */
#include "project/AttributeInt.h"

CAttributeInt::CAttributeInt(CControlBase* owner) : CAttributeBase(owner, kTypeInt) {
  SetZeroValue(VT_I4);
}

CAttributeBase* CAttributeInt::Clone(CControlBase* owner) {
  auto* copy = new CAttributeInt(owner);
  CopyBaseTo(*copy);
  return copy;
}
