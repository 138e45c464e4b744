/*
 * Implements the window class of the colour grids, with the colours and one selection kept as
 * state of each window. Messages change that state and invalidate the window; painting and hit
 * testing both take their rectangles from ColorGridCell, so what is drawn and what is clicked
 * agree. Only a mouse click notifies the parent. Selecting by message is silent, so a parent can
 * change selections from inside its own click handler.
 */
#include "platform/framework/ColorGrid.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/ui/ButtonControl.h"
#include "platform/ui/ControlDrawing.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/ui/ControlSupport.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowRecord.h"

namespace platform::framework {

using platform::ui::CControlState;
using platform::ui::FillSolid;
using platform::ui::FrameSolid;
using platform::ui::NotifyParent;
using platform::ui::StateOf;

namespace {

struct ColorGridState : CControlState {
  std::vector<COLORREF> colors;
  int selected = -1;
};

ColorGridState& State(HWND grid) { return StateOf<ColorGridState>(grid); }

// Rounds up, so a part-filled row counts: 48 colours give 55 / 8 = 6 rows, and 1 gives 8 / 8 = 1.
int Rows(const ColorGridState& state) {
  return static_cast<int>((state.colors.size() + kColorGridColumns - 1) / kColorGridColumns);
}

// With fewer than eight colours the cells share the whole width, which lets a single cell fill its
// window.
int Columns(const ColorGridState& state) {
  return std::min<int>(kColorGridColumns, static_cast<int>(state.colors.size()));
}

// Gives -1 outside the cells, which includes the strip at the right and bottom edges that the
// integer division in ColorGridCell can leave over.
int CellAt(HWND grid, POINT point) {
  const ColorGridState& state = State(grid);
  for (int i = 0; i < static_cast<int>(state.colors.size()); ++i) {
    const RECT cell = ColorGridCell(grid, i);
    if (point.x >= cell.left && point.x < cell.right && point.y >= cell.top && point.y < cell.bottom) return i;
  }
  return -1;
}

LRESULT Paint(HWND grid) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(grid, &paint);
  const ColorGridState& state = State(grid);
  RECT client{};
  GetClientRect(grid, &client);
  FillSolid(dc, client, GetSysColor(COLOR_BTNFACE));
  for (int i = 0; i < static_cast<int>(state.colors.size()); ++i) {
    const RECT cell = ColorGridCell(grid, i);
    FillSolid(dc, RECT{cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2}, state.colors[i]);
    FrameSolid(dc, cell, i == state.selected ? RGB(0, 0, 0) : GetSysColor(COLOR_BTNFACE), 2);
  }
  EndPaint(grid, &paint);
  return 0;
}

void Select(HWND grid, int index) {
  ColorGridState& state = State(grid);
  // An index outside the cells, -1 included, clears the selection.
  state.selected = index >= 0 && index < static_cast<int>(state.colors.size()) ? index : -1;
  InvalidateRect(grid, nullptr, TRUE);
}

LRESULT OnClick(HWND grid, LPARAM lParam) {
  const int index = CellAt(grid, POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))});
  if (index < 0) return 0;
  // The selection is set before the parent is told, because the parent answers by asking for it
  // with CGM_GETSEL.
  Select(grid, index);
  NotifyParent(grid, BN_CLICKED);
  return 0;
}

LRESULT SetColor(HWND grid, WPARAM index, COLORREF color) {
  ColorGridState& state = State(grid);
  if (index >= state.colors.size()) return FALSE;
  state.colors[index] = color;
  InvalidateRect(grid, nullptr, TRUE);
  return TRUE;
}

LRESULT ColorGridProc(HWND grid, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: return Paint(grid);
    case WM_LBUTTONDOWN: return OnClick(grid, lParam);
    case CGM_SETCOLORS: {
      const auto* colors = reinterpret_cast<const COLORREF*>(lParam);
      // A null array gives an empty range whatever the count says.
      State(grid).colors.assign(colors, colors + (colors ? wParam : 0));
      // The old index may lie beyond the new colours, so the selection is dropped; this call also
      // repaints.
      Select(grid, -1);
      return TRUE;
    }
    case CGM_GETCOLOR: {
      const ColorGridState& state = State(grid);
      return wParam < state.colors.size() ? static_cast<LRESULT>(state.colors[wParam]) : CLR_INVALID;
    }
    case CGM_SETCOLOR: return SetColor(grid, wParam, static_cast<COLORREF>(lParam));
    case CGM_GETSEL: return State(grid).selected;
    case CGM_SETSEL: Select(grid, static_cast<int>(wParam)); return TRUE;
    default: return DefWindowProcA(grid, message, wParam, lParam);
  }
}

}  // namespace

void EnsureColorGridClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSA windowClass{};
    windowClass.style = CS_GLOBALCLASS | CS_PARENTDC;
    windowClass.lpfnWndProc = ColorGridProc;
    windowClass.lpszClassName = kColorGridClass;
    RegisterClassA(&windowClass);
  });
}

// An empty grid counts as one row and one column to avoid dividing by zero. For 16 colours in a
// client area of 136 by 28, index 9 is column 1, row 1, and its cell is {17, 14, 34, 28}.
RECT ColorGridCell(HWND grid, int index) {
  const ColorGridState& state = State(grid);
  RECT client{};
  GetClientRect(grid, &client);
  const int columns = std::max(1, Columns(state));
  const int rows = std::max(1, Rows(state));
  const LONG width = (client.right - client.left) / columns;
  const LONG height = (client.bottom - client.top) / rows;
  const LONG column = index % kColorGridColumns;
  const LONG row = index / kColorGridColumns;
  return RECT{column * width, row * height, (column + 1) * width, (row + 1) * height};
}

}  // namespace platform::framework
