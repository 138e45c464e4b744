// The toolbar's flat look: buttons on the face colour; a hot button gets a thin accent
// frame, a pressed or checked one the pressed colour as well; a disabled image is veiled by
// every other pixel of the face colour; separators are thin lines across the row.
#include "platform/ui/ToolbarPaint.h"

#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/ControlDrawing.h"
#include "platform/ui/Paint.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/Window.h"

namespace {

using namespace platform::ui;

constexpr COLORREF kSeparatorColor = RGB(190, 190, 190);

void DrawSeparator(HDC dc, const RECT& rect, bool across) {
  if (across) {
    const LONG y = (rect.top + rect.bottom) / 2;
    FillSolid(dc, RECT{rect.left + 2, y, rect.right - 2, y + 1}, kSeparatorColor);
    return;
  }
  const LONG x = (rect.left + rect.right) / 2;
  FillSolid(dc, RECT{x, rect.top + 2, x + 1, rect.bottom - 2}, kSeparatorColor);
}

void VeilDisabled(HDC dc, const RECT& area, COLORREF face) {
  for (LONG y = area.top; y < area.bottom; ++y)
    for (LONG x = area.left + ((y & 1) ? 1 : 0); x < area.right; x += 2) SetPixel(dc, x, y, face);
}

void DrawButton(HDC dc, const ToolbarPaintItem& item, const ToolbarPaintState& state, COLORREF face) {
  const BYTE bits = item.button.fsState;
  const bool enabled = (bits & TBSTATE_ENABLED) && !(bits & TBSTATE_INDETERMINATE);
  const RECT& rect = item.rect;
  if (enabled && (bits & (TBSTATE_CHECKED | TBSTATE_PRESSED))) {
    FillSolid(dc, rect, kButtonPressed);
    FrameSolid(dc, rect, kAccent);
  } else if (enabled && item.hot) {
    FrameSolid(dc, rect, kAccent);
  }
  if (!state.images || item.button.iBitmap < 0) return;
  const int x = rect.left + (rect.right - rect.left - state.imageSize.cx) / 2;
  const int y = rect.top + (rect.bottom - rect.top - state.imageSize.cy) / 2;
  ImageList_Draw(state.images, item.button.iBitmap, dc, x, y, ILD_TRANSPARENT);
  if (!enabled) VeilDisabled(dc, RECT{x, y, x + state.imageSize.cx, y + state.imageSize.cy}, face);
}

}  // namespace

namespace platform::ui {

LRESULT PaintToolbar(HWND toolbar) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(toolbar, &paint);
  if (!dc) return 0;
  RECT client{};
  GetClientRect(toolbar, &client);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  FillSolid(dc, client, face);
  const ToolbarPaintState state = ToolbarStateForPaint(toolbar);
  for (const ToolbarPaintItem& item : state.items) {
    if (item.button.fsState & TBSTATE_HIDDEN) continue;
    if (item.button.fsStyle & TBSTYLE_SEP)
      DrawSeparator(dc, item.rect, state.vertical || item.rect.bottom - item.rect.top < item.rect.right - item.rect.left);
    else
      DrawButton(dc, item, state, face);
  }
  EndPaint(toolbar, &paint);
  return 0;
}

}  // namespace platform::ui
