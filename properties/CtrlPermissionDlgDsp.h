// The row of a control's "Dsp Permissions": the levels that may see the control, edited in
// the permission dialog. Its summary is "None", the levels ("1,2") or the stored number.
#pragma once

#include "properties/CustomDlgDsp.h"

class CCtrlPermissionDlgDsp : public CCustomDlgDsp {
 public:
  static constexpr UINT kNoneText = 7017;

  CCtrlPermissionDlgDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent);

  void CreateEditor(int firstTime) override;
  // The summary of a bound attribute: empty when the controls it stands for differ.
  static CString Summary(CAttributeBase& attribute);

};
