// The list view's state and the helpers its parts share; not for use outside platform/ui.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/ListViewControl.h"
#include "platform/ui/WindowRecord.h"
#include "platform/win/DisplayModel.h"

namespace platform::ui {

struct ListViewItem {
  std::vector<std::string> texts;  // by column; missing ones are empty
  int image = -1;
  UINT state = 0;
  LPARAM data = 0;
  int indent = 0;
};

struct ListViewState : CControlState {
  HWND header = nullptr;
  std::vector<ListViewItem> items;
  std::vector<int> columnSubItems;  // LVCF_SUBITEM of each column, as given
  int top = 0;
  int focused = -1;
  int selectionMark = -1;
  DWORD exStyle = 0;
  HIMAGELIST images[3] = {nullptr, nullptr, nullptr};  // LVSIL_NORMAL, LVSIL_SMALL, LVSIL_STATE
  COLORREF background = CLR_DEFAULT;
  COLORREF textColor = CLR_DEFAULT;
  COLORREF textBackground = CLR_DEFAULT;
  HFONT font = nullptr;
  int rowHeight = platform::ScaledToDesktop(16);  // grows with the interface font
  HWND edit = nullptr;  // the label editor
  int editItem = -1;
  WNDPROC editProcedure = nullptr;
  bool endingEdit = false;
  bool updatingScrollBar = false;
  int pendingEditItem = -1;  // a click on the focused label opens its editor after a pause
};

ListViewState& ListViewStateOf(HWND list);
inline int ItemCount(const ListViewState& state) { return static_cast<int>(state.items.size()); }
inline bool ValidItem(const ListViewState& state, int index) { return index >= 0 && index < ItemCount(state); }
int ColumnCount(HWND list);
const std::string& CellText(const ListViewState& state, int item, int column);

// Geometry (client coordinates).
int RowsTop(HWND list);
int CountPerPage(HWND list);
RECT ColumnRect(HWND list, int column);  // the column's span, over the whole client height
bool ItemRect(HWND list, int item, int code, RECT* out);
bool SubItemRect(HWND list, int item, int subItem, int code, RECT* out);
int StateImageWidth(HWND list);
int SmallImageWidth(HWND list);
// Fills flags, iItem and (with `subItems`) iSubItem; returns the item or -1.
int HitTest(HWND list, LVHITTESTINFO* info, bool subItems);
void Layout(HWND list);
void MeasureRows(HWND list);
void SetTopIndex(HWND list, int top);
void EnsureVisible(HWND list, int item);
void UpdateScrollBar(HWND list);
void InvalidateItem(HWND list, int item);

// Notifications to the parent.
LRESULT NotifyParent(HWND list, NMHDR* header, UINT code);
LRESULT NotifyItem(HWND list, UINT code, int item, int subItem, UINT oldState, UINT newState, UINT changed,
                   POINT point = {0, 0});

// States: changes one item (-1: every item), with LVN_ITEMCHANGING/CHANGED; keeps a single
// selection under LVS_SINGLESEL and one focused item.
bool SetItemState(HWND list, int item, UINT state, UINT mask);
// The user's choice of an item by mouse or keys (-1: none), with Ctrl/Shift.
void ChooseItem(HWND list, int item, bool control, bool shift);

// Label editing.
HWND EditLabel(HWND list, int item);
void EndLabelEdit(HWND list, bool accept);

LRESULT ListViewInput(HWND list, UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
LRESULT PaintListView(HWND list);
COLORREF ListViewGridColor();

}  // namespace platform::ui
