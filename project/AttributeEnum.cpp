/*
 * Keeps an index as the value and the chosen item's interned text beside it; setting one looks up
 * the other in the item list. The list can store more items than are counted, because a shorter
 * list overwrites only the front of a longer one. Saving and the combo box stop at the counted
 * items, while lookups by index or text search all stored ones.
 */
#include "project/AttributeEnum.h"

#include <cstring>
#include <string>

#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "foundation/common/InternedText.h"
#include "platform/ui/ComboBox.h"
#include "platform/win/CodePage.h"
#include "project/ControlBase.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

CAttributeEnum::CAttributeEnum(CControlBase* owner) : CAttributeBase(owner, kTypeEnum) {
  SetZeroValue(VT_I4);
}

// Items are appended, so this expects an attribute whose list is still empty. The current text
// comes from the trailer, after the base part.
int CAttributeEnum::ReadFrom(COMMON_EX::CByteReader& reader) {
  const int result = CAttributeBase::ReadFrom(reader);
  if (result != kRecordRead) return result;
  INT pageList = 0;
  INT count = 0;
  if (!ReadInternedNumber(reader, m_nCurrent) || !reader.ReadI32(pageList) || !reader.ReadI32(count) || count < 0)
    return kRecordBroken;
  // Each item takes at least its 4-byte length.
  if (reader.BoundCount(static_cast<std::uint64_t>(count), 4) < static_cast<std::size_t>(count)) return kRecordBroken;
  SetPageList(pageList);
  for (INT i = 0; i < count; ++i) {
    LPCSTR item = "";
    if (!ReadInternedText(reader, item)) return kRecordBroken;
    AddItem(item);
  }
  // Set only once every item has been read, so a record cut short leaves the old count.
  m_nItemCount = count;
  return kRecordRead;
}

void CAttributeEnum::WriteTo(COMMON_EX::CByteWriter& writer) {
  CAttributeBase::WriteTo(writer);
  WriteInternedNumber(writer, m_nCurrent);
  writer.WriteI32(IsPageList());
  // Stored items past the count are leftovers and stay out of the record: with 5 stored and 3
  // counted, 3 are written.
  const int count = m_nItemCount < StoredItemCount() ? m_nItemCount : StoredItemCount();
  writer.WriteI32(count);
  for (int i = 0; i < count; ++i) WriteCountedText(writer, (*m_pItems)[static_cast<std::size_t>(i)]);
}

int CAttributeEnum::SetValue(const VARIANT& value) {
  // An index is not checked against the list: one outside it gives an empty text and is still
  // passed on to the base.
  if (value.vt == VT_I4) {
    m_nCurrent = COMMON_EX::InternedNumberOf(GetItem(value.lVal));  // the items are interned
    return CAttributeBase::SetValue(value);
  }
  if (value.vt != VT_BSTR) return 0;
  // SysStringLen gives 0 for a null BSTR, so a null text is looked up as an empty one.
  const std::u16string_view wide(value.bstrVal ? value.bstrVal : u"", SysStringLen(value.bstrVal));
  LPCSTR current = COMMON_EX::InternText(platform::WideToAnsi(wide));
  m_nCurrent = COMMON_EX::InternedNumberOf(current);
  const int index = FindItem(current);
  if (index < 0) return 0;
  VARIANT chosen;
  VariantInit(&chosen);
  chosen.vt = VT_I4;
  chosen.lVal = index;
  return CAttributeBase::SetValue(chosen);
}

// Leaves the caller's string untouched when the index has no stored item.
void CAttributeEnum::ToText(CString& out, LPCSTR /*format*/) {
  const int index = Value().lVal;
  if (index >= 0 && index < StoredItemCount()) out = (*m_pItems)[static_cast<std::size_t>(index)];
}

CAttributeBase* CAttributeEnum::Clone(CControlBase* owner) {
  auto* copy = new CAttributeEnum(owner);
  CopyBaseTo(*copy);
  copy->m_nCurrent = m_nCurrent;
  // The copy gets its own vector, so either list can change alone; the interned texts themselves
  // are shared.
  if (m_pItems) copy->m_pItems = std::make_unique<std::vector<LPCSTR>>(*m_pItems);
  copy->m_nItemCount = m_nItemCount;
  return copy;
}

// Overwrites slots from the front and keeps any old tail uncounted: 3 texts over 5 items leave
// slots 3 and 4 as they were. The value is reset last, when the new items are in place.
void CAttributeEnum::SetItems(const CStringArray& texts) {
  for (INT_PTR i = 0; i < texts.GetSize(); ++i) SetItemAt(static_cast<int>(i), texts[i].GetString());
  m_nItemCount = static_cast<int>(texts.GetSize());
  SetInt(0);
}

void CAttributeEnum::SetItemsFromList(const LPCSTR* texts, int count) {
  // A null array or a negative count acts as an empty list.
  if (!texts || count < 0) count = 0;
  for (int i = 0; i < count; ++i) SetItemAt(i, texts[i]);
  m_nItemCount = count;
  SetInt(0);
}

// The pages of the project this attribute belongs to, found through its screen: the list made
// last may be another project's (a cancelled File > New, a cloud cover). An attribute on no
// screen yet takes that last list.
CScreensList* CAttributeEnum::PageSource() const {
  // With an owning control, only that control's screen is asked; the attribute's own screen counts
  // only without one.
  CControlBase* control = GetOwnerControl();
  CScreenBase* screen = control ? control->GetOwnerScreen() : GetOwnerScreen();
  CScreensList* pages = screen ? screen->GetScreensList() : nullptr;
  return pages ? pages : CScreensList::GetPageNameSource();
}

void CAttributeEnum::FillCombo(CComboBox* combo) {
  if (!combo) return;
  combo->ResetContent();
  if (!IsPageList()) {
    for (int i = 0; i < m_nItemCount && i < StoredItemCount(); ++i) combo->AddString(GetItem(i));
  } else if (CScreensList* pages = PageSource()) {
    for (int i = 0; i < pages->GetScreenCount(); ++i) combo->AddString(pages->GetScreenAt(i)->GetPageName().GetString());
  }
  combo->SetCurSel(ToInt());
}

void CAttributeEnum::LoadItemsFromFiller(CComboBox* scratch) {
  // Returns before clearing, so without a combo box window the present items stay.
  if (!scratch || !scratch->GetSafeHwnd()) return;
  if (m_pItems) m_pItems->clear();
  m_nItemCount = 0;
  scratch->ResetContent();
  FillEditor(scratch, 1);
  CString text;
  const int count = scratch->GetCount();
  for (int i = 0; i < count; ++i) {
    scratch->GetLBText(i, text);
    // Skipped entries close up the indices: "A", "", "B" become items 0 and 1.
    if (text.IsEmpty()) continue;
    // The buffer is reused on each pass, so the list must hold the interned copy.
    AddItem(COMMON_EX::InternText(text.GetString()));
    ++m_nItemCount;
  }
}

LPCSTR CAttributeEnum::GetItem(int index) const {
  return index >= 0 && index < StoredItemCount() ? (*m_pItems)[static_cast<std::size_t>(index)] : "";
}

// Compares exact bytes and returns the first match, so of two equal items the lower index wins.
int CAttributeEnum::FindItem(LPCSTR text) const {
  for (int i = 0; i < StoredItemCount(); ++i) {
    if (std::strcmp((*m_pItems)[static_cast<std::size_t>(i)], text) == 0) return i;
  }
  return -1;
}

// Stores the pointer as given; the text must be interned or otherwise outlive the list.
void CAttributeEnum::AddItem(LPCSTR text) {
  if (!m_pItems) m_pItems = std::make_unique<std::vector<LPCSTR>>();
  m_pItems->push_back(text);
}

// An index past the end appends instead of leaving a gap, so callers fill slots upward from 0.
void CAttributeEnum::SetItemAt(int index, LPCSTR text) {
  LPCSTR item = COMMON_EX::InternText(text ? text : "");
  if (index < StoredItemCount()) (*m_pItems)[static_cast<std::size_t>(index)] = item;
  else AddItem(item);
}
