// A yes/no project setting of the screen page; the choice shown is the panel's parameter,
// read again on every layout.
#pragma once

#include "properties/SelectAttrDsp.h"

class CSystemConfigBoolAttrDsp : public CSelectAttrDsp {
 public:
  CSystemConfigBoolAttrDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent);

  void CreateEditor(int firstTime) override;

};
