/*
 * Adds two optional state texts to the base attribute and stores them as a trailer after the base
 * record, state 0 first in both reading and writing. They are held as interned numbers, where 0
 * means none.
 */
#include "project/AttributeBool.h"

#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "foundation/common/InternedText.h"
#include "foundation/common/Language.h"
#include "platform/ui/ComboBox.h"
#include "properties/NormalBoolDspF.h"

CAttributeBool::CAttributeBool(CControlBase* owner) : CAttributeBase(owner, kTypeBool) {
  SetZeroValue(VT_I2);
  SetFiller(CNormalBoolDspF::GetInstance());
}

int CAttributeBool::ReadFrom(COMMON_EX::CByteReader& reader) {
  const int result = CAttributeBase::ReadFrom(reader);
  // The base's answer goes back unchanged, so the caller can still tell a record that is not taken
  // from a broken one.
  if (result != kRecordRead) return result;
  if (!ReadInternedNumber(reader, m_nTextFor0) || !ReadInternedNumber(reader, m_nTextFor1)) return kRecordBroken;
  return kRecordRead;
}

void CAttributeBool::WriteTo(COMMON_EX::CByteWriter& writer) {
  CAttributeBase::WriteTo(writer);
  WriteInternedNumber(writer, m_nTextFor0);
  WriteInternedNumber(writer, m_nTextFor1);
}

CAttributeBase* CAttributeBool::Clone(CControlBase* owner) {
  auto* copy = new CAttributeBool(owner);
  CopyBaseTo(*copy);
  copy->m_nTextFor0 = m_nTextFor0;
  copy->m_nTextFor1 = m_nTextFor1;
  return copy;
}

void CAttributeBool::SetTexts(LPCSTR textFor0, LPCSTR textFor1) {
  m_nTextFor0 = textFor0 ? COMMON_EX::InternTextNumber(textFor0) : 0;
  m_nTextFor1 = textFor1 ? COMMON_EX::InternTextNumber(textFor1) : 0;
}

LPCSTR CAttributeBool::GetStateText(int state) const {
  const std::uint32_t text = state ? m_nTextFor1 : m_nTextFor0;
  return text ? COMMON_EX::InternedTextOf(text) : nullptr;
}

void CAttributeBool::FillCombo(CComboBox* combo) {
  if (!combo) return;
  constexpr UINT kNoTextId = 7001;
  constexpr UINT kYesTextId = 7002;
  combo->ResetContent();
  // State 0 must be added first: the value itself serves as the index of the selected row, so 0
  // picks the "No" text and 1 the "Yes" text.
  combo->AddString(m_nTextFor0 ? COMMON_EX::InternedTextOf(m_nTextFor0) : CLanguage::GetInstance().LoadText(kNoTextId));
  combo->AddString(m_nTextFor1 ? COMMON_EX::InternedTextOf(m_nTextFor1) : CLanguage::GetInstance().LoadText(kYesTextId));
  combo->SetCurSel(ToInt());
}
