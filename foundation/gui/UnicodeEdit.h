// A UTF-16 edit window for texts the ANSI code page cannot hold. The window is made by the
// wide window functions and kept out of the framework's window map: its notifications go to
// the parent as those of any child control.
#pragma once

#include "platform/ui/Edit.h"
#include "platform/win/StringW.h"

class CUnicodeEdit : public CEdit {
 public:
  // Text read by GetText() is cut to this many units.
  static constexpr int kTextCapacity = 2047;

  CUnicodeEdit() = default;
  ~CUnicodeEdit() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  CStringW GetText() const;
  // Copies at most size - 1 units and a terminator into the caller's buffer; returns the
  // units copied.
  int GetText(LPWSTR buffer, int size) const;
  void SetText(LPCWSTR text);
  void ClearText();
};
