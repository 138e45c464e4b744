// The row of a real-number attribute: digits, one decimal point and a leading minus sign.
// Every change is its own undo step. A number that the control's data type cannot hold (a
// limit or constant of a signed word past 32767) is not taken: it is refused with the type's
// range when the field loses the focus or on Return or Tab, and the value from before the
// edit comes back.
#pragma once

#include <memory>
#include <vector>

#include "properties/AttributeDspBase.h"

class CDoubleInputAttrDsp : public CAttributeDspBase {
 public:
  static constexpr UINT kEditId = 2;

  CDoubleInputAttrDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent);
  ~CDoubleInputAttrDsp() override;

  void CreateEditor(int firstTime) override;
  void ClearValue() override;
  BOOL PreTranslateMessage(MSG* message) override;

  // Whether a minus sign typed over the selection [start, end) of `text` can stand.
  static bool IsMinusAllowed(LPCSTR text, long start, long end);
  // Whether a decimal point typed over the selection would be a second one.
  static bool IsSecondPoint(LPCSTR text, long start, long end);
  // Whether `character` typed over the selection is refused.
  static bool Refuses(UINT character, LPCSTR text, long start, long end);

  CRichEditCtrl* GetEdit() const { return m_pEdit.get(); }
  void SetAttribute(CAttributeBase* attribute) override;

 protected:
  void OnEditChange();
  void OnEditKillFocus();

  DECLARE_MESSAGE_MAP()

 private:
  bool CanHold(const CString& text) const;
  // The range of the data type of the control (or controls) whose attribute the row edits;
  // false when none has one.
  bool TypeRange(double& low, double& high) const;
  CString HeldText() const;
  // Takes the typed number or refuses it: on leaving the field, on Return and on Tab.
  void CommitTyped();
  // The values of the attribute and of every control's attribute it edits, before the edit.
  void RememberBeforeEdit();
  void RefuseTyped();

  struct tagHeldValue {
    CAttributeBase* attribute;
    double value;
  };
  std::unique_ptr<CRichEditCtrl> m_pEdit;
  // The field was changed since it took the focus, from these values.
  bool m_bEdited = false;
  bool m_wasMixed = false;
  std::vector<tagHeldValue> m_beforeEdit;
};
