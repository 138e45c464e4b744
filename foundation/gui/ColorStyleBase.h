// The editor's colour scheme: a table of 1024 ARGB colour slots that dialogs, panes and lists
// read by index, and the conversions of colours to the panel's 16-bit 5-6-5 pixels.
#pragma once

#include <memory>

#include "platform/win/WinTypes.h"

class CColorStyleBase {
 public:
  static constexpr int kColorCount = 1024;

  // Making any scheme clears the current one, so the next colour query picks the scheme
  // afresh rather than reading a half-built table.
  CColorStyleBase();
  virtual ~CColorStyleBase();
  CColorStyleBase(const CColorStyleBase&) = delete;
  CColorStyleBase& operator=(const CColorStyleBase&) = delete;

  int GetScheme() const { return m_nScheme; }
  // The stored ARGB value; 0 outside the table.
  DWORD GetColorARGB(int index) const;

  // The scheme colour queries read: the light-blue scheme unless another has been made current.
  static CColorStyleBase* GetCurrent();
  static void SetCurrent(CColorStyleBase* scheme);

 protected:
  explicit CColorStyleBase(int scheme);
  void SetColor(int index, BYTE red, BYTE green, BYTE blue);

 private:
  int m_nScheme = 0;
  std::unique_ptr<DWORD[]> m_pColors;
};

// The current scheme's colour of the slot, alpha dropped; 0 outside 0–1023.
COLORREF GetStyleColor(int index);
// The current scheme's stored ARGB value; 0 outside 0–1023.
DWORD GetStyleColorARGB(int index);
// 5-6-5 with blue in the high bits, low bits of each channel dropped.
WORD ColorTo565(COLORREF colour);
// 5-6-5 with blue in the high bits when blueHigh, else red.
WORD ColorTo565Ex(COLORREF colour, bool blueHigh);
