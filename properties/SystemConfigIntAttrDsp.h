// A number setting of the screen page (and the page's own number): the panel's parameter,
// read again on every layout; a typed value reaches the parameter through the attribute's
// change handler.
#pragma once

#include "properties/IntegerInputAttrDsp.h"

class CSystemConfigIntAttrDsp : public CIntegerInputAttrDsp {
 public:
  static constexpr UINT kPageIdName = 7206;

  CSystemConfigIntAttrDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent);

  void CreateEditor(int firstTime) override;

};
