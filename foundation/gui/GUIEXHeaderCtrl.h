// The kit's header: the report list's column captions on a flat background, optionally
// taller than the platform's header by a height factor.
#pragma once

#include "platform/ui/HeaderCtrl.h"
#include "platform/win/Collections.h"

namespace COM_GUI_EX {

class CGUIEXHeaderCtrl : public CHeaderCtrl {
 public:
  CGUIEXHeaderCtrl() = default;

  double GetHeightFactor() const { return m_dHeightFactor; }
  COLORREF GetTextColor() const { return m_crText; }
  COLORREF GetBkColor() const { return m_crBackground; }

 protected:
  LRESULT OnLayout(WPARAM wParam, LPARAM lParam);
  void OnPaint();

  DECLARE_MESSAGE_MAP()

 private:
  void DrawCaption(CDC& dc, int index);

  CStringArray m_strings;
  int m_nReserved = 0;
  double m_dHeightFactor = 1.0;
  COLORREF m_crText = 0;
  COLORREF m_crBackground = 0xE0E0E0;
};

}  // namespace COM_GUI_EX
