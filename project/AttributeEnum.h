// A choice among texts, held as the index of the chosen item. Set by index or by item text;
// the current item text follows the index.
#pragma once

#include <memory>
#include <vector>

#include "platform/win/Collections.h"
#include "project/AttributeBase.h"

class CComboBox;
class CScreensList;

class CAttributeEnum : public CAttributeBase {
 public:
  explicit CAttributeEnum(CControlBase* owner = nullptr);

  int ReadFrom(COMMON_EX::CByteReader& reader) override;
  void WriteTo(COMMON_EX::CByteWriter& writer) override;
  // VT_I4 is an index, VT_BSTR an item text; any other type is refused.
  int SetValue(const VARIANT& value) override;
  void ToText(CString& out, LPCSTR format = nullptr) override;
  CAttributeBase* Clone(CControlBase* owner) override;

  virtual void SetItems(const CStringArray& texts);
  virtual void SetItemsFromList(const LPCSTR* texts, int count);
  // The counted items, the value selected. A page list takes its pages from the project's
  // screens list, which fills it once screens exist; until then it lists nothing.
  virtual void FillCombo(CComboBox* combo);
  // For an Enum that must know its items while its list is empty: the items its filler puts
  // into `scratch` (the main frame's hidden combo box), empty entries left out.
  void LoadItemsFromFiller(CComboBox* scratch);

  LPCSTR GetText() const { return COMMON_EX::InternedTextOf(m_nCurrent); }
  int GetItemCount() const { return m_nItemCount; }
  // Item `index` of the list (which may hold more items than are counted); empty outside it.
  LPCSTR GetItem(int index) const;
  // The choices are the pages of the project rather than the item list.
  void SetPageList(int flag) { SetSmall(m_nPageList, kWideOfClass, flag); }
  int IsPageList() const { return Small(m_nPageList, kWideOfClass); }

 private:
  CScreensList* PageSource() const;
  int FindItem(LPCSTR text) const;
  void SetItemAt(int index, LPCSTR text);
  int StoredItemCount() const { return m_pItems ? static_cast<int>(m_pItems->size()) : 0; }
  void AddItem(LPCSTR text);

  // In the byte the base class leaves free (AttributeBase.h).
  std::int8_t m_nPageList = 0;
  int m_nItemCount = 0;
  std::uint32_t m_nCurrent = 0;  // the number of an interned text (InternedText.h): one of a few item texts
  // Interned too, since every control of a type lists the same items; made with the first
  // item, so that an Enum without items (most in a project) pays one pointer.
  std::unique_ptr<std::vector<LPCSTR>> m_pItems;
};
