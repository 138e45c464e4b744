// A dialog row whose summary is the attribute's own text (byte arrays show nothing).
#pragma once

#include "properties/CustomDlgDsp.h"

class CCustomShowValueDlgDsp : public CCustomDlgDsp {
 public:
  CCustomShowValueDlgDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent);

  void CreateEditor(int firstTime) override;

};
