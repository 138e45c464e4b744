// A single-line edit that filters typed characters by a mode and tells its parent, when the
// focus leaves, that it is empty or that its value was out of range (and replaced).
#pragma once

#include "platform/ui/Edit.h"
#include "platform/win/String.h"

class CAdvEdit : public CEdit {
 public:
  enum Mode { kAnything = 0, kInteger = 1, kDecimal = 2, kAlphanumeric = 3, kAnyByte = 4 };
  // WM_COMMAND codes sent to the parent when the focus leaves.
  static constexpr WORD kNotifyEmpty = 1539;
  static constexpr WORD kNotifyOutOfRange = 1540;

  // Alignment 1 centres, 2 aligns right, anything else left. The owner moves the window into
  // place afterwards. A null instance means the program's own.
  BOOL Create(UINT id, int alignment, int mode, CWnd* parent, HINSTANCE instance);

  // The window text by the C library's rules (leading white space skipped, 0 without digits).
  int GetInt() const;
  double GetDouble() const;
  // Shown through the display format, "%d", "%g" or the text itself when it is empty.
  void SetInt(int value);
  void SetDouble(double value);
  void SetText(LPCSTR text);

  // Set by the owner after construction.
  int m_mode = kAnything;
  int m_beep = 1;
  int m_selectOnFocus = 0;
  int m_checkLimits = 0;
  int m_intMinimum = -2147483647 - 1;
  int m_intMaximum = 2147483647;
  double m_doubleMinimum = -2147483648.0;
  double m_doubleMaximum = 2147483647.0;
  CString m_textMinimum{"\x01"};
  CString m_textMaximum{"\xFF"};
  int m_intDefault = 0;
  double m_doubleDefault = 0.0;
  CString m_textDefault;
  CString m_displayFormat;

 protected:
  void OnChar(UINT character, UINT repeat, UINT flags);
  void OnKillFocus(CWnd* newWnd);
  void OnSetFocus(CWnd* oldWnd);
  void OnLButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  bool Accepts(UINT character, UINT flags) const;
  bool AcceptsByMode(UINT character) const;
  // Puts the default in and returns true when the checked value is out of range.
  bool ReplacedOutOfRange(const CString& trimmed);
  CString Text() const;
};
