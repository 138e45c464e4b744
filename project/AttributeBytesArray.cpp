/*
 * Adds only a type code and a matching Clone to the base attribute.
 */
#include "project/AttributeBytesArray.h"

CAttributeBytesArray::CAttributeBytesArray(CControlBase* owner) : CAttributeBase(owner, kTypeBytesArray) {}

CAttributeBase* CAttributeBytesArray::Clone(CControlBase* owner) {
  auto* copy = new CAttributeBytesArray(owner);
  CopyBaseTo(*copy);
  return copy;
}
