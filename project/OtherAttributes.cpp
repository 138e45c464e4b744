/*
 * Sets the kind and caption; make is ignored and no attribute is created.
 */
#include "project/OtherAttributes.h"

COtherAttributes::COtherAttributes(CControlBase* owner, int /*make*/) : CAttrList(owner, kKindOther) {
  SetCaptionById(kCaptionId);
}
