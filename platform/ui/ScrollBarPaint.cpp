#include "platform/ui/ScrollBarPaint.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/ui/ControlDrawing.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBarLayout.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/WindowTable.h"

namespace platform::ui {

namespace {

constexpr COLORREF kTrack = RGB(240, 240, 240);
constexpr COLORREF kThumb = RGB(192, 192, 192);
constexpr COLORREF kThumbDragged = RGB(128, 128, 128);
constexpr COLORREF kArrow = RGB(96, 96, 96);
constexpr COLORREF kArrowDisabled = RGB(191, 191, 191);

enum class Direction { kUp, kDown, kLeft, kRight };

// A 7-pixel triangle drawn as lines so it stays crisp; `row` 0 is the wide base.
void DrawArrow(HDC dc, const RECT& rect, Direction direction, COLORREF color) {
  const LONG cx = (rect.left + rect.right) / 2;
  const LONG cy = (rect.top + rect.bottom) / 2;
  for (LONG row = 0; row < 4; ++row) {
    const LONG half = 3 - row;
    switch (direction) {
      case Direction::kDown: FillSolid(dc, RECT{cx - half, cy - 2 + row, cx + half + 1, cy - 1 + row}, color); break;
      case Direction::kUp: FillSolid(dc, RECT{cx - half, cy + 1 - row, cx + half + 1, cy + 2 - row}, color); break;
      case Direction::kRight: FillSolid(dc, RECT{cx - 2 + row, cy - half, cx - 1 + row, cy + half + 1}, color); break;
      case Direction::kLeft: FillSolid(dc, RECT{cx + 1 - row, cy - half, cx + 2 - row, cy + half + 1}, color); break;
    }
  }
}

// The thumb sits inside the track with a small margin across the bar.
RECT InsetAcross(RECT rect, bool vertical) {
  if (vertical) {
    rect.left += 2;
    rect.right -= 2;
  } else {
    rect.top += 2;
    rect.bottom -= 2;
  }
  return rect;
}

void PaintBar(HDC dc, const RECT& rect, bool vertical, const ScrollBarState& state) {
  const ScrollBarLayout layout = LayOutScrollBar(rect, vertical, state);
  FillSolid(dc, rect, kTrack);
  const bool empty = layout.thumb.left == layout.thumb.right || layout.thumb.top == layout.thumb.bottom;
  const COLORREF arrow = empty ? kArrowDisabled : kArrow;
  DrawArrow(dc, layout.lineUp, vertical ? Direction::kUp : Direction::kLeft, arrow);
  DrawArrow(dc, layout.lineDown, vertical ? Direction::kDown : Direction::kRight, arrow);
  if (!empty) FillSolid(dc, InsetAcross(layout.thumb, vertical), state.dragging ? kThumbDragged : kThumb);
}

}  // namespace

void PaintWindowScrollBars(HWND hwnd, HDC windowDc) {
  RECT vertical{};
  RECT horizontal{};
  ScrollBarState state;
  const bool hasVertical = ReadWindowScrollBar(hwnd, SB_VERT, vertical, state);
  if (hasVertical) PaintBar(windowDc, vertical, true, state);
  const bool hasHorizontal = ReadWindowScrollBar(hwnd, SB_HORZ, horizontal, state);
  if (hasHorizontal) PaintBar(windowDc, horizontal, false, state);
  if (hasVertical && hasHorizontal)
    FillSolid(windowDc, RECT{vertical.left, horizontal.top, vertical.right, horizontal.bottom}, kTrack);
}

namespace {

// A window that is hidden, or inside a hidden or minimised one, shows no scroll bar: it is
// painted with the rest of its frame once the window shows. A list filled with thousands of
// rows before its dialog shows would otherwise paint its bar once per row.
bool ShowsOnScreen(HWND hwnd) {
  CWindowTable& table = CWindowTable::Instance();
  auto lock = table.Lock();
  for (WindowPtr window = table.Find(hwnd); window; window = table.Find(window->parent)) {
    if (!(window->style & WS_VISIBLE) || window->minimised) return false;
  }
  return true;
}

}  // namespace

void RedrawWindowScrollBars(HWND hwnd) {
  if (!ShowsOnScreen(hwnd)) return;
  const HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  PaintWindowScrollBars(hwnd, dc);
  ReleaseDC(hwnd, dc);
}

}  // namespace platform::ui
