/*
 * Words a control's permission value for its property row. CreateEditor lets the base class place
 * the box and the button, then writes the text from Summary, which formats the value that the
 * linked attributes share.
 */
#include "properties/CtrlPermissionDlgDsp.h"

#include "foundation/common/Language.h"
#include "platform/ui/RichEdit.h"
#include "project/AttributeBase.h"
#include "project/ScrAttrList.h"

CCtrlPermissionDlgDsp::CCtrlPermissionDlgDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent)
    : CCustomDlgDsp(attribute, rect, id, parent) {
  // Runs the override that the base constructor could not reach.
  m_bInConstruction = 1;
  CreateEditor(1);
  m_bInConstruction = 0;
}

CString CCtrlPermissionDlgDsp::Summary(CAttributeBase& attribute) {
  BYTE value = static_cast<BYTE>(attribute.ToInt());
  if (COMMON_EX::CMNEXList<CAttributeBase>* targets = attribute.GetLinkedAttributes(); targets && targets->GetCount() > 1) {
    const auto* first = targets->GetHead();
    const BYTE common = first->pItem ? static_cast<BYTE>(first->pItem->ToInt()) : 0;
    for (const auto* node = first; node; node = node->pNext) {
      // Just the low bytes are compared, so 0x0103 and 0x0003 agree. A missing item is passed over
      // here, though a missing first item sets the common value to 0.
      if (node->pItem && static_cast<BYTE>(node->pItem->ToInt()) != common) return CString();
    }
    value = common;
  }
  CString text;
  if (value)
    FormatPermissionText(value, text);
  else
    text = CLanguage::GetInstance().LoadText(kNoneText);
  return text;
}

void CCtrlPermissionDlgDsp::CreateEditor(int firstTime) {
  if (!GetSafeHwnd() || !m_pAttribute) return;
  CCustomDlgDsp::CreateEditor(firstTime);
  WriteQuietly(m_pValueEdit.get(), Summary(*m_pAttribute));
}
