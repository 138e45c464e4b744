// The controls' plain look: each control's WM_PAINT. They read what to draw through the
// controls' own messages; not for use outside platform/ui.
#pragma once

#include "platform/ui/WindowTypes.h"

namespace platform::ui {

LRESULT PaintButton(HWND button);
LRESULT PaintStatic(HWND label);
LRESULT PaintEdit(HWND edit);
LRESULT PaintComboBox(HWND combo);
LRESULT PaintListBox(HWND list);
constexpr int kComboButtonWidth = 17;
// A combo box's open list tells the combo box which item was picked (wParam: its index).
constexpr UINT kComboPickItem = 0x0400 + 0x7E01;
// Shows the combo box's list as a popup under it, without taking the activation.
HWND OpenComboList(HWND combo);
// The items of a combo box's list in `rect` of `dc`, the selection highlighted.
void DrawComboItems(HWND combo, HDC dc, const RECT& rect, int firstItem);

}  // namespace platform::ui
