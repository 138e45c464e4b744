// Drawing helpers the controls' painters share (the common dialogs' own controls in
// platform/framework too); not for use above platform/.
#pragma once

#include <string>

#include "platform/gdi/GdiTypes.h"
#include "platform/ui/WindowTypes.h"

namespace platform::ui {

// The look's few fixed colours beyond the system palette.
constexpr COLORREF kControlBorder = RGB(122, 122, 122);
constexpr COLORREF kControlBorderDisabled = RGB(191, 191, 191);
constexpr COLORREF kButtonFace = RGB(225, 225, 225);
constexpr COLORREF kButtonPressed = RGB(204, 228, 247);
constexpr COLORREF kAccent = RGB(0, 120, 215);

void FillSolid(HDC dc, const RECT& rect, COLORREF color);
// A frame `thickness` pixels wide inside `rect`.
void FrameSolid(HDC dc, const RECT& rect, COLORREF color, int thickness = 1);
// Asks the control's parent for its colours (WM_CTLCOLOR* `message`, as the control is about to
// paint): the parent sets the DC's text and background colours and returns the brush to fill
// with. Without an answer the default colours of DefWindowProc are used.
HBRUSH AskControlColors(HWND control, HDC dc, UINT message);
// Selects the control's WM_GETFONT font (the stock GUI font when it has none) and returns the
// font it replaced.
HGDIOBJ SelectControlFont(HWND control, HDC dc);
// A small solid triangle pointing down, centred in `rect`.
void DrawDownArrow(HDC dc, const RECT& rect, COLORREF color);
std::string WindowTextOf(HWND hwnd);
// Where one line of text in the DC's font goes so that it shows whole: `rect` itself when it
// is as tall as the line; otherwise a line-tall rectangle centred on it, moved up where needed
// so that the line's descent stays inside `bounds` (what the control may paint).
RECT WholeLineRect(HDC dc, const RECT& rect, const RECT& bounds);

}  // namespace platform::ui
