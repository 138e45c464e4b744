// Where the list view's rows, cells and images are, and its vertical scrolling.
#include <algorithm>

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/ControlDrawing.h"
#include "platform/ui/HeaderControl.h"
#include "platform/ui/ListViewState.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollInfo.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"

namespace platform::ui {

namespace {

// Maps items and columns to client rectangles and points back to items, using the top row's index,
// one height shared by the rows, and the header's own column rectangles. No row positions are
// stored, so a new header size or row height needs only a fresh clamp of the top index, a scroll
// bar update and a repaint, which Layout and MeasureRows do. Scrolling goes through SetTopIndex,
// which also closes an open label editor.
constexpr int kCheckBoxSide = 16;  // the room a check box takes before an item's icon

DWORD Style(HWND list) { return static_cast<DWORD>(GetWindowLongA(list, GWL_STYLE)); }

int ImageWidth(HIMAGELIST images) {
  int cx = 0;
  int cy = 0;
  return ImageList_GetIconSize(images, &cx, &cy) ? cx : 0;
}

int ImageHeight(HIMAGELIST images) {
  int cx = 0;
  int cy = 0;
  return ImageList_GetIconSize(images, &cx, &cy) ? cy : 0;
}

int FontLineHeight(HWND list) {
  const HDC dc = GetDC(list);
  if (!dc) return 16;
  const HGDIOBJ previous = SelectControlFont(list, dc);
  TEXTMETRICA metrics{};
  const int height = GetTextMetricsA(dc, &metrics) ? static_cast<int>(metrics.tmHeight) : 16;
  SelectObject(dc, previous);
  ReleaseDC(list, dc);
  return height;
}

// The tallest need wins: text plus 4 pixels, or an image plus 1. A 13-pixel font gives 17, and a
// 32-pixel small image raises that to 33.
int DefaultRowHeight(HWND list) {
  const ListViewState& state = ListViewStateOf(list);
  int height = FontLineHeight(list) + 4;
  height = std::max(height, ImageHeight(state.images[LVSIL_SMALL]) + 1);
  height = std::max(height, ImageHeight(state.images[LVSIL_STATE]) + 1);
  if (state.exStyle & LVS_EX_CHECKBOXES) height = std::max(height, kCheckBoxSide + 1);
  return height;
}

// The item is not checked, and rows scrolled off above come out higher than the first row. With
// rows starting at 20, a top index of 3 and a height of 18, item 5 spans 56 to 74 and item 1
// starts at -16. The right edge is the last column's.
RECT RowRect(HWND list, int item) {
  const ListViewState& state = ListViewStateOf(list);
  const int y = RowsTop(list) + (item - state.top) * state.rowHeight;
  const int columns = ColumnCount(list);
  const LONG right = columns > 0 ? ColumnRect(list, columns - 1).right : 0;
  return RECT{0, y, right, y + state.rowHeight};
}

}  // namespace

int RowsTop(HWND list) {
  const ListViewState& state = ListViewStateOf(list);
  // The header's own style, not whether it shows yet: a list laid out before its window
  // shows (a cell editor opened while a dialog starts) has its rows under the header too.
  if (!state.header || !(GetWindowLongA(state.header, GWL_STYLE) & WS_VISIBLE)) return 0;
  RECT header{};
  GetWindowRect(state.header, &header);
  return header.bottom - header.top;
}

// Only whole rows count: 190 pixels at 18 a row give 10. The result can be 0 in a low window, so
// callers that step by pages raise it to 1.
int CountPerPage(HWND list) {
  RECT client{};
  GetClientRect(list, &client);
  const int rows = (client.bottom - RowsTop(list)) / std::max(1, ListViewStateOf(list).rowHeight);
  return std::max(0, rows);
}

// The header holds the column positions and is asked on each call; without a header, or for a
// column it does not know, the rectangle is empty.
RECT ColumnRect(HWND list, int column) {
  RECT client{};
  GetClientRect(list, &client);
  RECT rect{};
  const HWND header = ListViewStateOf(list).header;
  if (!header || !SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&rect)))
    return RECT{};
  return RECT{rect.left, 0, rect.right, client.bottom};
}

int StateImageWidth(HWND list) {
  const ListViewState& state = ListViewStateOf(list);
  if (state.images[LVSIL_STATE]) return ImageWidth(state.images[LVSIL_STATE]);
  return (state.exStyle & LVS_EX_CHECKBOXES) ? kCheckBoxSide : 0;
}

int SmallImageWidth(HWND list) { return ImageWidth(ListViewStateOf(list).images[LVSIL_SMALL]); }

bool ItemRect(HWND list, int item, int code, RECT* out) {
  const ListViewState& state = ListViewStateOf(list);
  if (!out || !ValidItem(state, item)) return false;
  const RECT row = RowRect(list, item);
  const RECT first = ColumnRect(list, 0);
  // State image, icon and label follow each other in the first column, clamped to its right edge.
  // With a 16-pixel check box and a 16-pixel icon in a column from 0 to 100, the icon spans 16 to
  // 32 and the label 32 to 100; at a width of 20 the label is empty.
  const LONG iconLeft = std::min(first.left + StateImageWidth(list), first.right);
  const LONG iconRight = std::min<LONG>(iconLeft + SmallImageWidth(list), first.right);
  switch (code) {
    case LVIR_BOUNDS: *out = row; return true;
    case LVIR_ICON: *out = RECT{iconLeft, row.top, iconRight, row.bottom}; return true;
    case LVIR_LABEL: *out = RECT{iconRight, row.top, first.right, row.bottom}; return true;
    case LVIR_SELECTBOUNDS:
      *out = (state.exStyle & LVS_EX_FULLROWSELECT) ? row : RECT{iconLeft, row.top, first.right, row.bottom};
      return true;
    default: return false;
  }
}

// Sub-item 0 with LVIR_BOUNDS is the whole row; other sub-items are their column's cell.
bool SubItemRect(HWND list, int item, int subItem, int code, RECT* out) {
  if (!out || subItem < 0 || subItem >= std::max(1, ColumnCount(list))) return false;
  if (subItem == 0) return ItemRect(list, item, code, out);
  const ListViewState& state = ListViewStateOf(list);
  if (!ValidItem(state, item) || code < LVIR_BOUNDS || code > LVIR_SELECTBOUNDS) return false;
  const RECT row = RowRect(list, item);
  const RECT column = ColumnRect(list, subItem);
  *out = RECT{column.left, row.top, column.right, row.bottom};
  // Cells after the first have no icon, so the answer is a rectangle of no width.
  if (code == LVIR_ICON) out->right = out->left;
  return true;
}

// Returns the item or -1, and writes iSubItem only when subItems is set. Check the item before the
// flags: LVHT_ABOVE and LVHT_ONITEMSTATEICON are the same bit.
int HitTest(HWND list, LVHITTESTINFO* info, bool subItems) {
  if (!info) return -1;
  const ListViewState& state = ListViewStateOf(list);
  RECT client{};
  GetClientRect(list, &client);
  const POINT pt = info->pt;
  info->flags = 0;
  info->iItem = -1;
  if (subItems) info->iSubItem = -1;
  if (pt.y < 0) info->flags |= LVHT_ABOVE;
  if (pt.y >= client.bottom) info->flags |= LVHT_BELOW;
  if (pt.x < 0) info->flags |= LVHT_TOLEFT;
  if (pt.x >= client.right) info->flags |= LVHT_TORIGHT;
  if (info->flags) return -1;
  info->flags = LVHT_NOWHERE;
  const int top = RowsTop(list);
  if (pt.y < top) return -1;
  // With rows starting at 20, a height of 18 and a top index of 3, a y of 60 lies two rows down,
  // on item 5. Space below the last item gives an index that ValidItem rejects.
  const int item = state.top + (pt.y - top) / std::max(1, state.rowHeight);
  if (!ValidItem(state, item)) return -1;
  int column = -1;
  for (int c = 0; c < ColumnCount(list) && column < 0; ++c) {
    const RECT rect = ColumnRect(list, c);
    if (pt.x >= rect.left && pt.x < rect.right) column = c;
  }
  if (column < 0) return -1;
  RECT icon{};
  ItemRect(list, item, LVIR_ICON, &icon);
  const LONG stateLeft = ColumnRect(list, 0).left;
  UINT flags = LVHT_ONITEMLABEL;
  if (column == 0 && pt.x < icon.left && pt.x >= stateLeft) flags = LVHT_ONITEMSTATEICON;
  else if (column == 0 && pt.x < icon.right) flags = LVHT_ONITEMICON;
  // Without full-row selection only the first column's cell is the item itself.
  if (column > 0 && !subItems && !(state.exStyle & LVS_EX_FULLROWSELECT)) return -1;
  info->flags = flags;
  info->iItem = item;
  if (subItems) info->iSubItem = column;
  return item;
}

void Layout(HWND list) {
  const ListViewState& state = ListViewStateOf(list);
  if (state.header) {
    RECT client{};
    GetClientRect(list, &client);
    WINDOWPOS place{};
    HDLAYOUT layout{&client, &place};
    if (Style(list) & LVS_NOCOLUMNHEADER) {
      ShowWindow(state.header, SW_HIDE);
    } else if (SendMessageA(state.header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout))) {
      SetWindowPos(state.header, nullptr, place.x, place.y, place.cx, place.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  // The header must be placed before this, since the page size depends on its height. SetTopIndex
  // returns early when the index stands, so the bar and the repaint are requested separately.
  SetTopIndex(list, ListViewStateOf(list).top);
  UpdateScrollBar(list);
  InvalidateRect(list, nullptr, FALSE);
}

void MeasureRows(HWND list) {
  int height = DefaultRowHeight(list);
  if (Style(list) & LVS_OWNERDRAWFIXED) {
    const UINT id = static_cast<UINT>(GetDlgCtrlID(list));
    // The default height is sent as a suggestion and stays if the parent leaves it or sets 0. One
    // answer serves all rows.
    MEASUREITEMSTRUCT item{ODT_LISTVIEW, id, 0, 0, static_cast<UINT>(height), 0};
    const HWND parent = GetParent(list);
    if (parent) SendMessageA(parent, WM_MEASUREITEM, id, reinterpret_cast<LPARAM>(&item));
    if (item.itemHeight > 0) height = static_cast<int>(std::min<UINT>(item.itemHeight, 1024));
  }
  ListViewStateOf(list).rowHeight = height;
  SetTopIndex(list, ListViewStateOf(list).top);
  UpdateScrollBar(list);
  InvalidateRect(list, nullptr, FALSE);
}

void SetTopIndex(HWND list, int top) {
  ListViewState& state = ListViewStateOf(list);
  // 25 items at 10 a page allow top indexes 0 to 15, so 20 becomes 15. Callers may therefore pass
  // values out of range.
  const int last = std::max(0, ItemCount(state) - CountPerPage(list));
  const int clamped = std::clamp(top, 0, last);
  if (clamped == state.top) return;
  // The label editor does not scroll with the rows: the edit ends as it is.
  if (state.edit) EndLabelEdit(list, true);
  ListViewStateOf(list).top = clamped;
  UpdateScrollBar(list);
  InvalidateRect(list, nullptr, FALSE);
}

void EnsureVisible(HWND list, int item) {
  const ListViewState& state = ListViewStateOf(list);
  if (!ValidItem(state, item)) return;
  // Scrolls no further than needed: with a top index of 3 and 10 rows a page, item 20 gives a top
  // index of 11 and becomes the last whole row.
  const int page = std::max(1, CountPerPage(list));
  if (item < state.top)
    SetTopIndex(list, item);
  else if (item >= state.top + page)
    SetTopIndex(list, item - page + 1);
}

// The window's vertical bar shows rows: its range is the items, its page the whole rows shown.
// The bar is there only while the rows do not fit.
void UpdateScrollBar(HWND list) {
  ListViewState& state = ListViewStateOf(list);
  // Changing the bar or frame can send the list messages before the call returns; if handling them
  // leads back here, the flag ends the inner call.
  if (state.updatingScrollBar) return;
  state.updatingScrollBar = true;
  // The range includes its end: 25 items run from 0 to 24, and a page of 10 leaves 15 as the
  // furthest position, the same limit as in SetTopIndex.
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, ItemCount(state) - 1),
                  static_cast<UINT>(CountPerPage(list)), state.top, 0};
  SetScrollInfo(list, SB_VERT, &info, TRUE);
  const DWORD style = Style(list);
  const bool needed = !(style & LVS_NOSCROLL) && ItemCount(state) > CountPerPage(list);
  if (needed != ((style & WS_VSCROLL) != 0)) {
    SetWindowLongA(list, GWL_STYLE, static_cast<LONG>(needed ? (style | WS_VSCROLL) : (style & ~WS_VSCROLL)));
    // The frame must be recalculated for the changed WS_VSCROLL bit to take effect.
    SetWindowPos(list, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  ListViewStateOf(list).updatingScrollBar = false;
}

void InvalidateItem(HWND list, int item) {
  RECT rect{};
  if (!ItemRect(list, item, LVIR_BOUNDS, &rect)) return;
  RECT client{};
  GetClientRect(list, &client);
  // The row's rectangle stops at the last column, so it is widened to repaint the space beyond.
  rect.left = 0;
  rect.right = client.right;
  InvalidateRect(list, &rect, FALSE);
}

}  // namespace platform::ui
