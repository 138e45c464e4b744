/*
 * Gives the control painters their shared fills, frames, arrow, colours, font and text placement.
 * FillSolid is the base that FrameSolid and DrawDownArrow build their shapes from.
 * SelectControlFont changes the DC, so its caller must select the returned font back when done.
 */
#include "platform/ui/ControlDrawing.h"

#include <vector>

#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowInternals.h"
#include "platform/ui/WindowMessages.h"

namespace platform::ui {

void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
  const HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// The top and bottom strips take the corners and the side strips fit between them, so no pixel is
// filled twice while the rectangle is at least two thicknesses high.
void FrameSolid(HDC dc, const RECT& rect, COLORREF color, int thickness) {
  const LONG t = thickness;
  FillSolid(dc, RECT{rect.left, rect.top, rect.right, rect.top + t}, color);
  FillSolid(dc, RECT{rect.left, rect.bottom - t, rect.right, rect.bottom}, color);
  FillSolid(dc, RECT{rect.left, rect.top + t, rect.left + t, rect.bottom - t}, color);
  FillSolid(dc, RECT{rect.right - t, rect.top + t, rect.right, rect.bottom - t}, color);
}

HBRUSH AskControlColors(HWND control, HDC dc, UINT message) {
  const HWND parent = GetParent(control);
  LRESULT answer = 0;
  if (parent) answer = SendMessageA(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
  if (answer) return reinterpret_cast<HBRUSH>(answer);
  return reinterpret_cast<HBRUSH>(DefaultControlColors(dc, message));
}

HGDIOBJ SelectControlFont(HWND control, HDC dc) {
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0));
  // A handle that no longer names a font is treated like none.
  if (!font || GetObjectType(font) != OBJ_FONT) font = GetStockObject(DEFAULT_GUI_FONT);
  return SelectObject(dc, font);
}

// The four rows are 7, 5, 3 and 1 pixels wide, from cy - 2 down to cy + 1.
void DrawDownArrow(HDC dc, const RECT& rect, COLORREF color) {
  const LONG cx = (rect.left + rect.right) / 2;
  const LONG cy = (rect.top + rect.bottom) / 2;
  // Rows of a 7-pixel-wide triangle, drawn as lines so it stays crisp.
  for (LONG row = 0; row < 4; ++row) FillSolid(dc, RECT{cx - 3 + row, cy - 2 + row, cx + 4 - row, cy - 1 + row}, color);
}

std::string WindowTextOf(HWND hwnd) {
  const int length = GetWindowTextLengthA(hwnd);
  if (length <= 0) return {};
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  const int copied = GetWindowTextA(hwnd, buffer.data(), length + 1);
  // Uses the count really copied, as the text may have become shorter since its length was asked.
  return std::string(buffer.data(), static_cast<std::size_t>(copied > 0 ? copied : 0));
}

// For a 16-pixel line, a rectangle from 10 to 22 becomes 8 to 24; if the bounds end at 23, it
// moves up to 7 to 23. Without font metrics the rectangle comes back unchanged.
RECT WholeLineRect(HDC dc, const RECT& rect, const RECT& bounds) {
  TEXTMETRICA metrics{};
  if (!GetTextMetricsA(dc, &metrics) || rect.bottom - rect.top >= metrics.tmHeight) return rect;
  const LONG height = metrics.tmHeight;
  LONG top = rect.top + (rect.bottom - rect.top - height) / 2;
  if (top + height > bounds.bottom) top = bounds.bottom - height;
  return RECT{rect.left, top, rect.right, top + height};
}

}  // namespace platform::ui
