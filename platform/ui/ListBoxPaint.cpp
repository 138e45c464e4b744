// The list box's look: its rows from the top item down, the selection highlighted.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/ControlDrawing.h"
#include "platform/ui/ControlPaint.h"
#include "platform/ui/ListBoxControl.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"

namespace {

using namespace platform::ui;

bool IsOwnerDrawn(HWND list) { return (GetWindowLongA(list, GWL_STYLE) & LBS_OWNERDRAWFIXED) != 0; }

// Asks for the length first and adds a byte for the terminating zero; a bad index gives an empty
// string.
std::string ItemText(HWND list, int index) {
  const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == LB_ERR || length < 0) return {};
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// Hands one row to the parent as WM_DRAWITEM; a CListBox gets it back in DrawItem if the parent
// reflects it.
void SendDrawItem(HWND list, HDC dc, const RECT& rect, int index, bool selected) {
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_LISTBOX;
  item.CtlID = static_cast<UINT>(GetDlgCtrlID(list));
  item.itemID = static_cast<UINT>(index);
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = (selected ? ODS_SELECTED : 0) | (IsWindowEnabled(list) ? 0 : ODS_DISABLED);
  item.hwndItem = list;
  item.hDC = dc;
  item.rcItem = rect;
  // Without LBS_HASSTRINGS this is the value given when the item was added; otherwise it is 0
  // until LB_SETITEMDATA sets it.
  item.itemData = static_cast<ULONG_PTR>(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
  SendMessageA(GetParent(list), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void DrawRow(HWND list, HDC dc, const RECT& rect, int index, bool selected) {
  if (IsOwnerDrawn(list)) {
    SendDrawItem(list, dc, rect, index, selected);
    return;
  }
  // Other rows get no fill of their own and rely on PaintListBox having painted the background.
  if (selected) FillSolid(dc, rect, GetSysColor(COLOR_HIGHLIGHT));
  SetBkMode(dc, TRANSPARENT);
  UINT color = selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
  // Comes after the selection's choice, so a disabled list shows gray text even on the highlighted
  // row.
  if (!IsWindowEnabled(list)) color = COLOR_GRAYTEXT;
  SetTextColor(dc, GetSysColor(static_cast<int>(color)));
  RECT text{rect.left + 3, rect.top, rect.right - 2, rect.bottom};
  const std::string label = ItemText(list, index);
  // DT_NOPREFIX shows an ampersand as it is and not as an underline.
  DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace

namespace platform::ui {

// Reads count, selection, row height and top by messages to the list itself, so painting never
// touches ListState directly. The background goes down before the rows.
LRESULT PaintListBox(HWND list) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(list, &paint);
  if (!dc) return 0;
  RECT client{};
  GetClientRect(list, &client);
  const HGDIOBJ font = SelectControlFont(list, dc);
  FillRect(dc, &client, AskControlColors(list, dc, WM_CTLCOLORLISTBOX));
  const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  const int selection = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
  // The minimum of 1 makes y advance with each row.
  const int height = std::max(1, static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0)));
  int index = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
  // A partly visible last row is drawn too: 100 pixels at 16 a row take up to 7 rows, the seventh
  // starting at 96.
  for (LONG y = client.top; index < count && y < client.bottom; ++index, y += height)
    DrawRow(list, dc, RECT{client.left, y, client.right, y + height}, index, index == selection);
  // The former font goes back while the DC is still valid, before EndPaint.
  SelectObject(dc, font);
  EndPaint(list, &paint);
  return 0;
}

}  // namespace platform::ui
