// A UTF-16 drop-down list for texts the ANSI code page cannot hold, made by the wide window
// functions and kept out of the framework's window map (see CUnicodeEdit).
#pragma once

#include "platform/ui/ComboBox.h"
#include "platform/win/StringW.h"

class CUnicodeComboBox : public CComboBox {
 public:
  // GetLBText(index, text) reads through a buffer of this many units, terminator included.
  static constexpr int kEntryBufferUnits = 2048;

  CUnicodeComboBox() = default;
  ~CUnicodeComboBox() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int AddString(LPCWSTR text);
  void ResetContent();
  // The entry's text, at most kEntryBufferUnits - 1 units of it; returns its length in the
  // text, or CB_ERR.
  int GetLBText(int index, CStringW& text) const;
  // The entry into the caller's buffer of `size` units: at most size - 1 units and a
  // terminator. Returns the units copied, or CB_ERR.
  int GetLBText(int index, LPWSTR buffer, int size) const;
};
