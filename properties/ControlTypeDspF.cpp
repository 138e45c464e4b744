/*
 * Lists the names of the control types in a combo box and selects the attribute's own type.
 */
#include "properties/ControlTypeDspF.h"

#include "platform/ui/ComboBox.h"
#include "project/AttributeBase.h"
#include "project/ControlFactory.h"
#include "properties/OptionFillerSupport.h"

CControlTypeDspF* CControlTypeDspF::GetInstance() {
  static CControlTypeDspF instance;
  return &instance;
}

int CControlTypeDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  CComboBox* combo = option_filler::AsComboBox(window);
  if (!combo || !attribute) return 0;
  if (refill) {
    combo->ResetContent();
    CString name;
    for (int type = kFirstControlType; type <= kLastControlType; ++type) {
      if (GetControlTypeName(type, name)) combo->AddString(name.GetString());
    }
  }
  const int type = attribute->ToInt();
  // Rows count from the first type, so this match relies on each type in the range having a name.
  // A value outside the range leaves the selection as it was.
  if (type >= kFirstControlType && type <= kLastControlType) combo->SetCurSel(type - kFirstControlType);
  return 0;
}
