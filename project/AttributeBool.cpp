#include "project/AttributeBool.h"

#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"

CAttributeBool::CAttributeBool(CControlBase* owner) : CAttributeBase(owner, kTypeBool) {
  VARIANT zero;
  VariantInit(&zero);
  zero.vt = VT_I2;
  AssignValue(zero);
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
