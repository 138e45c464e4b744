#include "project/AttributeBool.h"

#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "foundation/common/Language.h"
#include "platform/ui/ComboBox.h"
#include "properties/NormalBoolDspF.h"

CAttributeBool::CAttributeBool(CControlBase* owner) : CAttributeBase(owner, kTypeBool) {
  VARIANT zero;
  VariantInit(&zero);
  zero.vt = VT_I2;
  AssignValue(zero);
  SetFiller(CNormalBoolDspF::GetInstance());
}

int CAttributeBool::ReadFrom(COMMON_EX::CByteReader& reader) {
  const int result = CAttributeBase::ReadFrom(reader);
  if (result != kRecordRead) return result;
  if (!ReadCountedText(reader, m_strTextFor0) || !ReadCountedText(reader, m_strTextFor1)) return kRecordBroken;
  return kRecordRead;
}

void CAttributeBool::WriteTo(COMMON_EX::CByteWriter& writer) {
  CAttributeBase::WriteTo(writer);
  WriteCountedText(writer, m_strTextFor0);
  WriteCountedText(writer, m_strTextFor1);
}

CAttributeBase* CAttributeBool::Clone(CControlBase* owner) {
  auto* copy = new CAttributeBool(owner);
  CopyBaseTo(*copy);
  copy->m_strTextFor0 = m_strTextFor0;
  copy->m_strTextFor1 = m_strTextFor1;
  return copy;
}

void CAttributeBool::SetTexts(LPCSTR textFor0, LPCSTR textFor1) {
  m_strTextFor0 = textFor0 ? textFor0 : "";
  m_strTextFor1 = textFor1 ? textFor1 : "";
}

LPCSTR CAttributeBool::GetStateText(int state) const {
  const CString& text = state ? m_strTextFor1 : m_strTextFor0;
  return text.IsEmpty() ? nullptr : text.GetString();
}

void CAttributeBool::FillCombo(CComboBox* combo) {
  if (!combo) return;
  constexpr UINT kNoTextId = 7001;
  constexpr UINT kYesTextId = 7002;
  combo->ResetContent();
  combo->AddString(m_strTextFor0.IsEmpty() ? CLanguage::GetInstance().LoadText(kNoTextId) : m_strTextFor0.GetString());
  combo->AddString(m_strTextFor1.IsEmpty() ? CLanguage::GetInstance().LoadText(kYesTextId) : m_strTextFor1.GetString());
  combo->SetCurSel(ToInt());
}
