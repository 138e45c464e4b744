/*
 * Writes the attribute's value as text into a dialog row, once the base class has made the box.
 */
#include "properties/CustomShowValueDlgDsp.h"

#include "platform/ui/RichEdit.h"
#include "project/AttributeBase.h"

CCustomShowValueDlgDsp::CCustomShowValueDlgDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent)
    : CCustomDlgDsp(attribute, rect, id, parent) {
  m_bInConstruction = 1;
  CreateEditor(1);
  m_bInConstruction = 0;
}

void CCustomShowValueDlgDsp::CreateEditor(int firstTime) {
  if (!GetSafeHwnd() || !m_pAttribute) return;
  CCustomDlgDsp::CreateEditor(firstTime);
  CString text;
  // For a byte array the text stays empty, and writing it still clears the box.
  if (m_pAttribute->GetType() != CAttributeBase::kTypeBytesArray) m_pAttribute->ToText(text);
  WriteQuietly(m_pValueEdit.get(), text);
}
