// A choice among the panel's settings on the screen page: the options of the setting (the
// screens' names for the screen saver's jump) and the parameter's value, read again on
// every layout. A stored attribute that disagrees with the parameter takes its value.
#pragma once

#include <vector>

#include "properties/SelectAttrDsp.h"

class CSystemConfigEnumAttrDsp : public CSelectAttrDsp {
 public:
  CSystemConfigEnumAttrDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent);

  void CreateEditor(int firstTime) override;

  // The options of a setting in the current project; empty for other names or without one.
  static std::vector<CString> OptionsOf(CAttributeBase& attribute);

};
