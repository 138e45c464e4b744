// A number field that reads and writes its value in octal or decimal. It takes only digits
// of its base and the minus sign, and no input method composes into it while it has focus.
#pragma once

#include "platform/ui/RichEdit.h"
#include "platform/win/Ime.h"

class COctOrDecEdit : public CRichEditCtrl {
 public:
  enum { kDecimal = 0, kOctal = 1 };

  // 1 selects octal, any other value decimal.
  void SetMode(int mode);
  int GetMode() const { return m_mode; }
  // The trimmed text scanned in the current base; 0 without a window or digits.
  int GetValue() const;
  void SetValue(int value);

 protected:
  void OnChar(UINT character, UINT repeat, UINT flags);
  void OnSetFocus(CWnd* oldWnd);
  void OnKillFocus(CWnd* newWnd);
  DECLARE_MESSAGE_MAP()

 private:
  bool Accepts(UINT character) const;

  int m_mode = kDecimal;
  HIMC m_detachedContext = nullptr;
  bool m_contextDetached = false;
};
