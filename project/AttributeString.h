// A text attribute. The value is UTF-16; the attribute keeps the same text in the system code
// page beside it, which is what the editor and the compiler read.
#pragma once

#include "project/AttributeBase.h"

class CAttributeString : public CAttributeBase {
 public:
  explicit CAttributeString(CControlBase* owner = nullptr);

  int ReadFrom(COMMON_EX::CByteReader& reader) override;
  void WriteTo(COMMON_EX::CByteWriter& writer) override;
  int SetValue(const VARIANT& value) override;
  CAttributeBase* Clone(CControlBase* owner) override;

  LPCSTR GetText() const { return m_strText.GetString(); }

 private:
  void RefreshText();

  CString m_strText;
};
