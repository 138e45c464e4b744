// The row of one level's system password on the screen page: a number of at most 8 digits
// kept in two of the panel's parameters (low half in 2L + 30, high half in 2L + 31), read
// again on every layout. The field shows "*" for each character and gives nothing to the
// clipboard, so the password is not read off the screen.
#pragma once

#include "properties/IntegerInputAttrDsp.h"

class CProject;

class CPermissionPwdDsp : public CIntegerInputAttrDsp {
 public:
  static constexpr int kMaxDigits = 8;

  CPermissionPwdDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent);

  void CreateEditor(int firstTime) override;

  // The password of level 1..6 as stored; 0 without a project or for another level.
  static int LevelPassword(const CProject* project, int level);

};
