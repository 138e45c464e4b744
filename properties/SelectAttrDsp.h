// The row of a choice: a drop-down list that the attribute's filler fills. The attribute
// stores the position of the chosen entry; every choice is its own undo step.
#pragma once

#include <memory>

#include "properties/AttributeDspBase.h"

class CComboBox;

class CSelectAttrDsp : public CAttributeDspBase {
 public:
  static constexpr UINT kComboId = 3;
  // How far the list drops; a fixed pixel extent, not a design size.
  static constexpr int kDropExtent = 500;

  CSelectAttrDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent);
  ~CSelectAttrDsp() override;

  void CreateEditor(int firstTime) override;
  void ClearValue() override;
  // Steps to the next entry, from the last back to the first, and commits it.
  void Activate() override;

  CComboBox* GetCombo() const { return m_pCombo.get(); }

 protected:
  void OnSelChange();
  void OnComboKillFocus();

  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<CComboBox> m_pCombo;
};
