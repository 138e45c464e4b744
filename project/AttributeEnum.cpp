#include "project/AttributeEnum.h"

#include <string>

#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "foundation/common/InternedText.h"
#include "platform/ui/ComboBox.h"
#include "platform/win/CodePage.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

CAttributeEnum::CAttributeEnum(CControlBase* owner) : CAttributeBase(owner, kTypeEnum) {
  VARIANT zero;
  VariantInit(&zero);
  zero.vt = VT_I4;
  AssignValue(zero);
}

int CAttributeEnum::ReadFrom(COMMON_EX::CByteReader& reader) {
  const int result = CAttributeBase::ReadFrom(reader);
  if (result != kRecordRead) return result;
  INT pageList = 0;
  INT count = 0;
  if (!ReadInternedText(reader, m_pCurrent) || !reader.ReadI32(pageList) || !reader.ReadI32(count) || count < 0)
    return kRecordBroken;
  // Each item takes at least its 4-byte length.
  if (reader.BoundCount(static_cast<std::uint64_t>(count), 4) < static_cast<std::size_t>(count)) return kRecordBroken;
  m_bPageList = pageList;
  for (INT i = 0; i < count; ++i) {
    CString item;
    if (!ReadCountedText(reader, item)) return kRecordBroken;
    m_items.Add(item);
  }
  m_nItemCount = count;
  return kRecordRead;
}

void CAttributeEnum::WriteTo(COMMON_EX::CByteWriter& writer) {
  CAttributeBase::WriteTo(writer);
  WriteCountedText(writer, m_pCurrent);
  writer.WriteI32(m_bPageList);
  const int count = m_nItemCount < m_items.GetSize() ? m_nItemCount : static_cast<int>(m_items.GetSize());
  writer.WriteI32(count);
  for (int i = 0; i < count; ++i) WriteCountedText(writer, m_items[i]);
}

int CAttributeEnum::SetValue(const VARIANT& value) {
  if (value.vt == VT_I4) {
    m_pCurrent = COMMON_EX::InternText(GetItem(value.lVal));
    return CAttributeBase::SetValue(value);
  }
  if (value.vt != VT_BSTR) return 0;
  const std::u16string_view wide(value.bstrVal ? value.bstrVal : u"", SysStringLen(value.bstrVal));
  m_pCurrent = COMMON_EX::InternText(platform::WideToAnsi(wide));
  const int index = FindItem(m_pCurrent);
  if (index < 0) return 0;
  VARIANT chosen;
  VariantInit(&chosen);
  chosen.vt = VT_I4;
  chosen.lVal = index;
  return CAttributeBase::SetValue(chosen);
}

void CAttributeEnum::ToText(CString& out, LPCSTR /*format*/) {
  const int index = Value().lVal;
  if (index >= 0 && index < m_items.GetSize()) out = m_items[index];
}

CAttributeBase* CAttributeEnum::Clone(CControlBase* owner) {
  auto* copy = new CAttributeEnum(owner);
  CopyBaseTo(*copy);
  copy->m_pCurrent = m_pCurrent;
  copy->m_items = m_items;
  copy->m_nItemCount = m_nItemCount;
  return copy;
}

void CAttributeEnum::SetItems(const CStringArray& texts) {
  for (INT_PTR i = 0; i < texts.GetSize(); ++i) SetItemAt(static_cast<int>(i), texts[i].GetString());
  m_nItemCount = static_cast<int>(texts.GetSize());
  SetInt(0);
}

void CAttributeEnum::SetItemsFromList(const LPCSTR* texts, int count) {
  if (!texts || count < 0) count = 0;
  for (int i = 0; i < count; ++i) SetItemAt(i, texts[i]);
  m_nItemCount = count;
  SetInt(0);
}

void CAttributeEnum::FillCombo(CComboBox* combo) {
  if (!combo) return;
  combo->ResetContent();
  if (!m_bPageList) {
    for (int i = 0; i < m_nItemCount && i < m_items.GetSize(); ++i) combo->AddString(m_items[i].GetString());
  } else if (CScreensList* pages = CScreensList::GetPageNameSource()) {
    for (int i = 0; i < pages->GetScreenCount(); ++i) combo->AddString(pages->GetScreenAt(i)->GetPageName().GetString());
  }
  combo->SetCurSel(ToInt());
}

void CAttributeEnum::LoadItemsFromFiller(CComboBox* scratch) {
  if (!scratch || !scratch->GetSafeHwnd()) return;
  m_items.RemoveAll();
  m_nItemCount = 0;
  scratch->ResetContent();
  FillEditor(scratch, 1);
  CString text;
  const int count = scratch->GetCount();
  for (int i = 0; i < count; ++i) {
    scratch->GetLBText(i, text);
    if (text.IsEmpty()) continue;
    m_items.Add(text);
    ++m_nItemCount;
  }
}

LPCSTR CAttributeEnum::GetItem(int index) const {
  return index >= 0 && index < m_items.GetSize() ? m_items[index].GetString() : "";
}

int CAttributeEnum::FindItem(LPCSTR text) const {
  for (INT_PTR i = 0; i < m_items.GetSize(); ++i) {
    if (m_items[i].Compare(text) == 0) return static_cast<int>(i);
  }
  return -1;
}

void CAttributeEnum::SetItemAt(int index, LPCSTR text) {
  if (index < m_items.GetSize()) m_items.SetAt(index, text ? text : "");
  else m_items.Add(text ? text : "");
}
