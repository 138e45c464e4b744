// The row of an integer attribute: a decimal or octal number field that takes digits only.
// All changes until the field loses the focus are one undo step. A number its attribute
// cannot hold (past the int range, a station past 255, an address outside its PLC's range)
// is refused with a message when the field loses the focus or on Return or Tab, and the value from before the
// edit comes back.
#pragma once

#include <memory>

#include "properties/AttributeDspBase.h"

class COctOrDecEdit;

class CIntegerInputAttrDsp : public CAttributeDspBase {
 public:
  static constexpr UINT kEditId = 2;

  CIntegerInputAttrDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent);
  ~CIntegerInputAttrDsp() override;

  void SetAttribute(CAttributeBase* attribute) override;
  void CreateEditor(int firstTime) override;
  void ClearValue() override;
  BOOL PreTranslateMessage(MSG* message) override;

  // The typed octal digits as a number held at the int range (digits past 32 bits would
  // otherwise wrap into an unrelated value).
  static int ParseOctal(LPCSTR text);

  COctOrDecEdit* GetEdit() const { return m_pEdit.get(); }

 protected:
  void OnEditChange();
  void OnEditKillFocus();

  DECLARE_MESSAGE_MAP()

 private:
  bool IsOctalAttribute() const;
  // Sets the attribute from the edit's text; the number parsed for octal attributes.
  long long CommitText(const CString& text);
  // The typed number, not held at any range (a number past it is refused, not shortened).
  long long TypedNumber(const CString& text) const;
  bool CanHold(long long typed) const;
  // The attribute's value as the field shows it.
  CString HeldText() const;
  // Puts the value from before the edit back and says why, with the pickers' message.
  void RefuseTyped(int restored);
  // Takes the typed number or refuses it: on leaving the field, on Return and on Tab.
  void CommitTyped();
  bool IsStationAttribute() const;
  // A station names the range it must lie in; other numbers name their attribute.
  CString RefusalText() const;

  std::unique_ptr<COctOrDecEdit> m_pEdit;
  // The field was changed since it took the focus, from this value.
  bool m_bEdited = false;
  int m_nValueBeforeEdit = 0;
};
