/*
 * Fills the combo with the button size texts, one fewer for a history list, and selects the row
 * whose position is the attribute's value.
 */
#include "properties/HistoryCtrlBtnSizeDspF.h"

#include "foundation/common/Language.h"
#include "platform/ui/ComboBox.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "properties/OptionFillerSupport.h"

namespace {

// The position in this array is the attribute's value. The text a history list goes without must
// stay last, because Fill only shortens the count: 3 rows end at "S", 4 at "Hide".
constexpr UINT kSizeTextIds[] = {7871, 7872, 7873, 7874};  // "L", "M", "S", "Hide"
constexpr int kHistoryListType = 24;

}  // namespace

CHistoryCtrlBtnSizeDspF* CHistoryCtrlBtnSizeDspF::GetInstance() {
  static CHistoryCtrlBtnSizeDspF instance;
  return &instance;
}

int CHistoryCtrlBtnSizeDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  CComboBox* combo = option_filler::AsComboBox(window);
  CControlBase* control = option_filler::ControlOf(attribute);
  if (!combo || !control) return 0;
  if (refill) {
    combo->ResetContent();
    const int count = control->GetType() == kHistoryListType ? 3 : 4;
    for (int i = 0; i < count; ++i) combo->AddString(CLanguage::GetInstance().LoadText(kSizeTextIds[i]));
  }
  combo->SetCurSel(attribute->ToInt());
  return 0;
}
