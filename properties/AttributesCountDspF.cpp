/*
 * Offers the numbers 1 to 3 in a combo box, but just for an attribute whose name equals a text
 * loaded from the language resources. For another attribute, or a window that is no combo box, the
 * list keeps its old content.
 */
#include "properties/AttributesCountDspF.h"

#include <algorithm>

#include "foundation/common/Language.h"
#include "platform/ui/ComboBox.h"
#include "project/AttributeBase.h"
#include "properties/OptionFillerSupport.h"

namespace {

constexpr UINT kCurveSizeNameId = 7828;
constexpr int kCurveCount = 3;

bool IsCurveSize(CAttributeBase* attribute) {
  LPCSTR name = attribute->GetName();
  return name && CString(CLanguage::GetInstance().LoadText(kCurveSizeNameId)).Compare(name) == 0;
}

}  // namespace

CAttributesCountDspF* CAttributesCountDspF::GetInstance() {
  static CAttributesCountDspF instance;
  return &instance;
}

int CAttributesCountDspF::Fill(CAttributeBase* attribute, CWnd* window, int /*refill*/) {
  CComboBox* combo = option_filler::AsComboBox(window);
  if (!combo || !attribute || !IsCurveSize(attribute)) return 0;
  combo->ResetContent();
  CString text;
  for (int i = 1; i <= kCurveCount; ++i) {
    text.Format("%d", i);
    combo->AddString(text.GetString());
  }
  // The attribute holds a zero-based index: 2 selects "3", while 7 is clamped to 2 and -1 to 0.
  combo->SetCurSel(std::clamp(attribute->ToInt(), 0, kCurveCount - 1));
  return 0;
}
