// The list view's flat look: rows on the window colour, the selection in the highlight
// colour (a quiet grey while the list has no focus and shows it always), images and check
// boxes before the first column's text, optional grid lines. Owner-drawn rows are drawn by the
// parent through WM_DRAWITEM.
#include <algorithm>
#include <string>

#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/ControlDrawing.h"
#include "platform/ui/HeaderControl.h"
#include "platform/ui/Input.h"
#include "platform/ui/ListViewState.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"

namespace platform::ui {

namespace {

// Paints the whole list view from its shared state in layers, and the order matters because later
// layers cover earlier ones. PaintListView fills the client area, then walks the rows from the top
// index, handing each one either to DrawRow or, for owner-drawn lists, to the parent. DrawRow
// takes its colours from LookOf and its rectangles from the shared geometry helpers. Grid lines
// come last, so the row fills cannot hide them.
constexpr int kTextMargin = 4;

// The fill counts only when highlighted is true; otherwise it stays 0, which is black, and must
// not be painted.
struct RowLook {
  bool highlighted = false;
  COLORREF fill = 0;
  COLORREF text = 0;
};

// CLR_DEFAULT and CLR_NONE are markers rather than real colours, so both become the system colour
// given as fallback.
COLORREF Resolved(COLORREF color, int fallback) {
  return (color == CLR_DEFAULT || color == CLR_NONE) ? GetSysColor(fallback) : color;
}

// A selected row has three outcomes: highlight colours with focus, button-face grey with the
// normal text colour under LVS_SHOWSELALWAYS, and otherwise the look of an unselected row.
RowLook LookOf(HWND list, const ListViewItem& item, bool focused) {
  const ListViewState& state = ListViewStateOf(list);
  RowLook look;
  look.text = Resolved(state.textColor, COLOR_WINDOWTEXT);
  if (!(item.state & LVIS_SELECTED)) return look;
  if (focused) {
    look = RowLook{true, GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT)};
  } else if (GetWindowLongA(list, GWL_STYLE) & LVS_SHOWSELALWAYS) {
    look = RowLook{true, GetSysColor(COLOR_BTNFACE), look.text};
  }
  return look;
}

// Column 0 is left-aligned whatever its header says. The item starts zeroed, so a header that does
// not answer also yields left alignment.
UINT Alignment(HWND list, int column) {
  if (column == 0) return DT_LEFT;
  HDITEMA item{};
  item.mask = HDI_FORMAT;
  SendMessageA(ListViewStateOf(list).header, HDM_GETITEMA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
  switch (item.fmt & HDF_JUSTIFYMASK) {
    case HDF_RIGHT: return DT_RIGHT;
    case HDF_CENTER: return DT_CENTER;
    default: return DT_LEFT;
  }
}

void DrawCellText(HDC dc, const std::string& text, RECT rect, UINT alignment) {
  rect.left += kTextMargin;
  rect.right -= kTextMargin;
  if (text.empty() || rect.right <= rect.left) return;
  // DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in the
  // text from turning into an underline.
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect,
            alignment | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// Centres a 13-pixel box in the cell. A cell 20 wide and 16 high at the origin puts it at 3,1, and
// the check mark is a 7-pixel square inset by 3 from each edge.
void DrawCheckBox(HDC dc, const RECT& cell, bool checked) {
  const LONG side = 13;
  const LONG left = cell.left + (cell.right - cell.left - side) / 2;
  const LONG top = cell.top + (cell.bottom - cell.top - side) / 2;
  const RECT box{left, top, left + side, top + side};
  FillSolid(dc, box, GetSysColor(COLOR_WINDOW));
  FrameSolid(dc, box, kControlBorder);
  if (checked) FillSolid(dc, RECT{left + 3, top + 3, left + side - 3, top + side - 3}, kAccent);
}

void DrawStateImage(HWND list, HDC dc, const ListViewItem& item, const RECT& row) {
  const ListViewState& state = ListViewStateOf(list);
  const int width = StateImageWidth(list);
  // The state image number sits in bits 12 to 15 and counts from one, with 0 meaning no image. A
  // state of 0x2000 gives 2, which is entry 1 of the image list or, without a list, a checked box.
  const UINT image = (item.state & LVIS_STATEIMAGEMASK) >> 12;
  if (width == 0 || image == 0) return;
  const RECT first = ColumnRect(list, 0);
  const RECT cell{first.left, row.top, first.left + width, row.bottom};
  if (state.images[LVSIL_STATE]) {
    int cx = 0;
    int cy = 0;
    ImageList_GetIconSize(state.images[LVSIL_STATE], &cx, &cy);
    ImageList_Draw(state.images[LVSIL_STATE], static_cast<int>(image) - 1, dc, cell.left, (row.top + row.bottom - cy) / 2,
                   ILD_TRANSPARENT);
  } else {
    DrawCheckBox(dc, cell, image == 2);
  }
}

void DrawSmallImage(HWND list, HDC dc, int index, const ListViewItem& item) {
  const HIMAGELIST images = ListViewStateOf(list).images[LVSIL_SMALL];
  RECT icon{};
  // An image index below zero, the default, means the item has no image. An empty icon rectangle
  // is skipped as well, because ImageList_Draw does not clip to it.
  if (!images || item.image < 0 || !ItemRect(list, index, LVIR_ICON, &icon) || icon.right <= icon.left) return;
  int cx = 0;
  int cy = 0;
  ImageList_GetIconSize(images, &cx, &cy);
  ImageList_Draw(images, item.image, dc, icon.left, (icon.top + icon.bottom - cy) / 2, ILD_TRANSPARENT);
}

// The index must name an existing item, since it is used without a check.
void DrawRow(HWND list, HDC dc, int index, bool focused) {
  const ListViewState& state = ListViewStateOf(list);
  const ListViewItem& item = state.items[static_cast<std::size_t>(index)];
  const RowLook look = LookOf(list, item, focused);
  RECT row{};
  RECT label{};
  ItemRect(list, index, LVIR_BOUNDS, &row);
  ItemRect(list, index, LVIR_LABEL, &label);
  if (state.textBackground != CLR_DEFAULT && state.textBackground != CLR_NONE) FillSolid(dc, row, state.textBackground);
  const bool fullRow = (state.exStyle & LVS_EX_FULLROWSELECT) != 0;
  // Without LVS_EX_FULLROWSELECT only the first column's label is highlighted; the images and the
  // other columns keep the background.
  if (look.highlighted) FillSolid(dc, fullRow ? row : label, look.fill);
  DrawStateImage(list, dc, item, row);
  DrawSmallImage(list, dc, index, item);
  const COLORREF normalText = Resolved(state.textColor, COLOR_WINDOWTEXT);
  for (int column = 0; column < ColumnCount(list); ++column) {
    RECT cell{};
    SubItemRect(list, index, column, LVIR_LABEL, &cell);
    // Cells outside the highlight need the normal text colour, as the highlight's text colour
    // could vanish against the window background.
    SetTextColor(dc, (column == 0 || fullRow) ? look.text : normalText);
    DrawCellText(dc, CellText(state, index, column), cell, Alignment(list, column));
  }
  // The focus frame appears only on a row without a highlight, for example after the focused item
  // has been deselected.
  if (focused && (item.state & LVIS_FOCUSED) && !look.highlighted) FrameSolid(dc, fullRow ? row : label, kAccent);
}

// SendMessageA returns only after the parent has handled the message, so the structure can live on
// the stack. The device context arrives with the list's font and transparent text mode already
// set.
void SendDrawItem(HWND list, HDC dc, int index, bool focused) {
  const ListViewState& state = ListViewStateOf(list);
  const ListViewItem& item = state.items[static_cast<std::size_t>(index)];
  DRAWITEMSTRUCT draw{};
  draw.CtlType = ODT_LISTVIEW;
  draw.CtlID = static_cast<UINT>(GetDlgCtrlID(list));
  draw.itemID = static_cast<UINT>(index);
  draw.itemAction = ODA_DRAWENTIRE;
  draw.itemState = ((item.state & LVIS_SELECTED) ? ODS_SELECTED : 0) |
                   ((focused && (item.state & LVIS_FOCUSED)) ? ODS_FOCUS : 0) | (IsWindowEnabled(list) ? 0 : ODS_DISABLED);
  draw.hwndItem = list;
  draw.hDC = dc;
  ItemRect(list, index, LVIR_BOUNDS, &draw.rcItem);
  draw.itemData = static_cast<ULONG_PTR>(item.data);
  SendMessageA(GetParent(list), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
}

// Lines under every row the client can hold and after every column, below the header.
void DrawGrid(HWND list, HDC dc, const RECT& client) {
  const ListViewState& state = ListViewStateOf(list);
  const int top = RowsTop(list);
  // The row height is also the loop's step, so a height of 0 would never end without this minimum.
  // With the rows starting at 24 and a height of 20, lines fall at 43, 63 and so on, the last
  // pixel of each row.
  const int height = std::max(1, state.rowHeight);
  for (LONG y = top + height - 1; y < client.bottom; y += height)
    FillSolid(dc, RECT{client.left, y, client.right, y + 1}, ListViewGridColor());
  for (int column = 0; column < ColumnCount(list); ++column) {
    const LONG x = ColumnRect(list, column).right - 1;
    FillSolid(dc, RECT{x, top, x + 1, client.bottom}, ListViewGridColor());
  }
}

}  // namespace

COLORREF ListViewGridColor() { return RGB(226, 226, 226); }

LRESULT PaintListView(HWND list) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(list, &paint);
  if (!dc) return 0;
  RECT client{};
  GetClientRect(list, &client);
  const ListViewState& state = ListViewStateOf(list);
  FillSolid(dc, client, Resolved(state.background, COLOR_WINDOW));
  const HGDIOBJ font = SelectControlFont(list, dc);
  SetBkMode(dc, TRANSPARENT);
  // The label editor takes the focus while open, so it counts as the list's own focus; otherwise
  // the selection would turn grey or disappear during editing.
  const bool focused = GetFocus() == list || (state.edit && GetFocus() == state.edit);
  const bool ownerDrawn = (GetWindowLongA(list, GWL_STYLE) & LVS_OWNERDRAWFIXED) != 0;
  // The extra row covers one that is only partly visible at the bottom. With 100 items, top 10 and
  // 5 per page, last is 16 and rows 10 to 15 are drawn.
  const int last = std::min(ItemCount(state), state.top + CountPerPage(list) + 1);
  for (int index = state.top; index < last; ++index) {
    if (ownerDrawn)
      SendDrawItem(list, dc, index, focused);
    else
      DrawRow(list, dc, index, focused);
  }
  if (ListViewStateOf(list).exStyle & LVS_EX_GRIDLINES) DrawGrid(list, dc, client);
  // The previous font goes back before EndPaint releases the device context.
  SelectObject(dc, font);
  EndPaint(list, &paint);
  return 0;
}

}  // namespace platform::ui
