#include "project/AttributeBool.h"

#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "foundation/common/InternedText.h"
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
  if (!ReadInternedText(reader, m_pTextFor0) || !ReadInternedText(reader, m_pTextFor1)) return kRecordBroken;
  return kRecordRead;
}

void CAttributeBool::WriteTo(COMMON_EX::CByteWriter& writer) {
  CAttributeBase::WriteTo(writer);
  WriteCountedText(writer, m_pTextFor0);
  WriteCountedText(writer, m_pTextFor1);
}

CAttributeBase* CAttributeBool::Clone(CControlBase* owner) {
  auto* copy = new CAttributeBool(owner);
  CopyBaseTo(*copy);
  copy->m_pTextFor0 = m_pTextFor0;
  copy->m_pTextFor1 = m_pTextFor1;
  return copy;
}

void CAttributeBool::SetTexts(LPCSTR textFor0, LPCSTR textFor1) {
  m_pTextFor0 = textFor0 ? COMMON_EX::InternText(textFor0) : "";
  m_pTextFor1 = textFor1 ? COMMON_EX::InternText(textFor1) : "";
}

LPCSTR CAttributeBool::GetStateText(int state) const {
  LPCSTR text = state ? m_pTextFor1 : m_pTextFor0;
  return *text ? text : nullptr;
}

void CAttributeBool::FillCombo(CComboBox* combo) {
  if (!combo) return;
  constexpr UINT kNoTextId = 7001;
  constexpr UINT kYesTextId = 7002;
  combo->ResetContent();
  combo->AddString(*m_pTextFor0 ? m_pTextFor0 : CLanguage::GetInstance().LoadText(kNoTextId));
  combo->AddString(*m_pTextFor1 ? m_pTextFor1 : CLanguage::GetInstance().LoadText(kYesTextId));
  combo->SetCurSel(ToInt());
}
