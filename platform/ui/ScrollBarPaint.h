// The look of a window's scroll bars (WS_HSCROLL, WS_VSCROLL), drawn in its frame; not for
// use outside platform/ui.
#pragma once

#include "platform/ui/WindowTypes.h"

namespace platform::ui {

// Both bars, and the corner square between them, in a DC on the whole window.
void PaintWindowScrollBars(HWND hwnd, HDC windowDc);
// Draws the bars again at once, as the desktop platform does when the owner changes them.
void RedrawWindowScrollBars(HWND hwnd);

}  // namespace platform::ui
