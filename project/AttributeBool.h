// A yes/no attribute, held as a 16-bit integer. It may carry its own texts for the two
// states; without them the property grid shows "No" and "Yes".
#pragma once

#include "project/AttributeBase.h"

class CComboBox;

class CAttributeBool : public CAttributeBase {
 public:
  explicit CAttributeBool(CControlBase* owner = nullptr);

  int ReadFrom(COMMON_EX::CByteReader& reader) override;
  void WriteTo(COMMON_EX::CByteWriter& writer) override;
  CAttributeBase* Clone(CControlBase* owner) override;

  // Either text may be null (none).
  virtual void SetTexts(LPCSTR textFor0, LPCSTR textFor1);
  // The text of state 0 or 1, null when there is none.
  LPCSTR GetStateText(int state) const;
  // The two state texts ("No" and "Yes" where the attribute has none), the value selected.
  virtual void FillCombo(CComboBox* combo);
  SHORT GetBool() const { return Value().iVal; }

 private:
  // The numbers of interned texts (InternedText.h): most Bools carry the same few texts or
  // none (0).
  std::uint32_t m_nTextFor0 = 0;
  std::uint32_t m_nTextFor1 = 0;
};
