// Picks one PLC coil (bit address) for a caller's address record: the register picker's window
// and handling, with the PLC model's coil types (and "$B") in place of its register types.
#pragma once

#include "editor/settings/DlgSystemCtrlArea.h"

class CDlgCoilSelector : public CDlgSystemCtrlArea {
 public:
  using CDlgSystemCtrlArea::CDlgSystemCtrlArea;

 protected:
  void FillTypeList(CComboBox& list) override;
  UINT TypeLabelText() const override;
  UINT AddressLabelText() const override;
  int FirstAddress(int type) const override;
};
