// The combo box's look and its open list, a popup window of its own.
#include <algorithm>
#include <vector>

#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/ControlDrawing.h"
#include "platform/ui/ControlPaint.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollInfo.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/WideWindow.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowInternals.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/CodePage.h"
#include "platform/win/Display.h"

namespace {

using namespace platform::ui;

// An open list shows as many rows as the box's height holds below its field, and at least
// this many when the box was given less (as far as it has rows and the screen has room).
constexpr int kLeastVisibleItems = 8;
constexpr char kListClass[] = "ComboLBox";

// Asks for the length first, then for the text into a buffer one unit longer, for the terminator.
// CB_ERR, as for an index outside the list, gives an empty string. Either way the caller gets the
// entry in the ANSI code page.
std::string ItemText(HWND combo, int index) {
  const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == CB_ERR || length < 0) return {};
  if (IsWindowUnicode(combo)) {  // its entries come as UTF-16
    std::u16string wide(static_cast<std::size_t>(length) + 1, u'\0');
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(wide.data()));
    wide.resize(static_cast<std::size_t>(length));
    return platform::WideToAnsi(wide);
  }
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

bool IsOwnerDrawn(HWND combo) { return (GetWindowLongA(combo, GWL_STYLE) & CBS_OWNERDRAWFIXED) != 0; }

// Has the combo box's parent paint one item through WM_DRAWITEM. The structure lives on this stack
// frame, so it is good only while the synchronous send runs. An index of -1 (no selection) goes
// out as itemID 0xFFFFFFFF with item data 0, without asking the combo box for data.
void SendDrawItem(HWND combo, HDC dc, const RECT& rect, int index, bool selected) {
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_COMBOBOX;
  item.CtlID = static_cast<UINT>(GetDlgCtrlID(combo));
  item.itemID = static_cast<UINT>(index);
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = (selected ? ODS_SELECTED : 0) | (IsWindowEnabled(combo) ? 0 : ODS_DISABLED);
  item.hwndItem = combo;
  item.hDC = dc;
  item.rcItem = rect;
  item.itemData = index >= 0 ? static_cast<ULONG_PTR>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0)) : 0;
  SendMessageA(GetParent(combo), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

// `bounds`: where the item's text may reach below its rectangle (the field's inside).
void DrawItem(HWND combo, HDC dc, const RECT& rect, int index, bool selected, const RECT& bounds) {
  // The owner paints the whole item, so even the highlight is left to it; itemState carries the
  // selection.
  if (IsOwnerDrawn(combo)) {
    SendDrawItem(combo, dc, rect, index, selected);
    return;
  }
  if (selected) FillSolid(dc, rect, GetSysColor(COLOR_HIGHLIGHT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  // This comes after the selection colour so that a disabled box shows grey text even on the
  // highlighted row.
  if (!IsWindowEnabled(combo)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  // The margins of 3 and 2 pixels are counted again in WidestEntryWidth; change them together or
  // the widest entry gets cut.
  RECT text = WholeLineRect(dc, RECT{rect.left + 3, rect.top, rect.right - 2, rect.bottom}, bounds);
  const std::string label = ItemText(combo, index);
  DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// Never less than 1, because callers divide by it and DrawComboItems steps its loop by it; 0 would
// divide by zero or never move down.
int ItemHeight(HWND combo) { return std::max(1, static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0))); }

// Colours and font are asked for in the combo box's name, so its parent sees the combo box's
// handle and not the popup's. The old font goes back before EndPaint gives up the DC.
LRESULT PaintList(HWND list) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(list, &paint);
  if (!dc) return 0;
  const auto combo = reinterpret_cast<HWND>(GetWindowLongPtrA(list, GWLP_USERDATA));
  RECT client{};
  GetClientRect(list, &client);
  const HGDIOBJ font = SelectControlFont(combo, dc);
  FillRect(dc, &client, AskControlColors(combo, dc, WM_CTLCOLORLISTBOX));
  DrawComboItems(combo, dc, client, static_cast<int>(SendMessageA(combo, CB_GETTOPINDEX, 0, 0)));
  SelectObject(dc, font);
  EndPaint(list, &paint);
  return 0;
}

// Turns the click's height into an item: with first row 5, rows of 16 pixels and y = 40, 40 / 16
// is 2 and item 7 is picked. The combo box does the selecting on kComboPickItem. A negative y has
// to be refused by itself, since -5 / 16 truncates to 0 and would hit the first row.
LRESULT PickAt(HWND list, LPARAM lParam) {
  const auto combo = reinterpret_cast<HWND>(GetWindowLongPtrA(list, GWLP_USERDATA));
  const int y = static_cast<SHORT>(HIWORD(lParam));
  const int index = static_cast<int>(SendMessageA(combo, CB_GETTOPINDEX, 0, 0)) + y / ItemHeight(combo);
  const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
  if (y < 0 || index >= count) return 0;
  SendMessageA(combo, kComboPickItem, static_cast<WPARAM>(index), 0);
  return 0;
}

// The list's bar asks the combo box, which keeps the first row, to move it.
LRESULT ScrollList(HWND list, WPARAM wParam) {
  const auto combo = reinterpret_cast<HWND>(GetWindowLongPtrA(list, GWLP_USERDATA));
  RECT client{};
  GetClientRect(list, &client);
  // A page is the number of whole rows showing, and at least one so that paging moves even in a
  // very low list.
  const int page = std::max(1, static_cast<int>(client.bottom - client.top) / ItemHeight(combo));
  const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
  int top = static_cast<int>(SendMessageA(combo, CB_GETTOPINDEX, 0, 0));
  switch (LOWORD(wParam)) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: top = HIWORD(wParam); break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = count - 1; break;
    // Other codes, such as the end of scrolling, leave the first row where it is.
    default: return 0;
  }
  // The inner max keeps the upper bound at 0 for an empty list; std::clamp needs its bounds in
  // order.
  SendMessageA(combo, CB_SETTOPINDEX, static_cast<WPARAM>(std::clamp(top, 0, std::max(0, count - 1))), 0);
  return 0;
}

// Handles the popup's messages with no state of its own: each handler finds the combo box through
// GWLP_USERDATA. The item is picked when the button is released, so the press is swallowed here.
// The wheel goes on to the combo box, which keeps the first row.
LRESULT ListWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: return PaintList(hwnd);
    case WM_VSCROLL: return ScrollList(hwnd, wParam);
    case WM_MOUSEWHEEL:
      return SendMessageA(reinterpret_cast<HWND>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)), message, wParam, lParam);
    case WM_LBUTTONUP: return PickAt(hwnd, lParam);
    case WM_LBUTTONDOWN: return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

// Runs at every opening, but registers only while the class is not yet known.
void RegisterListClass() {
  WNDCLASSA info{};
  if (GetClassInfoA(nullptr, kListClass, &info)) return;
  info.style = CS_GLOBALCLASS;
  info.lpfnWndProc = ListWindowProc;
  info.lpszClassName = kListClass;
  info.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  RegisterClassA(&info);
}

void DrawField(HWND combo, HDC dc, const RECT& field, bool hasEdit, bool simple) {
  const bool enabled = IsWindowEnabled(combo) != FALSE;
  FillRect(dc, &field, AskControlColors(combo, dc, WM_CTLCOLOREDIT));
  FrameSolid(dc, field, enabled ? kControlBorder : kControlBorderDisabled);
  // The button starts with no width at the field's inner right edge. A simple box leaves it so and
  // its text runs up to there. Otherwise a field from 0 to 100 gets a button from 83 to 99 and
  // text from 2 to 82.
  RECT button{field.right - 1, field.top + 1, field.right - 1, field.bottom - 1};
  if (!simple) {
    button.left = field.right - kComboButtonWidth;
    FillSolid(dc, button, kButtonFace);
    DrawDownArrow(dc, button, enabled ? RGB(64, 64, 64) : kControlBorderDisabled);
  }
  // The edit child paints the text itself; drawing the selection here as well would put it under
  // the child.
  if (hasEdit) return;
  const int selection = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
  const bool focused = GetFocus() == combo;
  const RECT text{field.left + 2, field.top + 2, button.left - 1, field.bottom - 2};
  const RECT inside{field.left + 1, field.top + 1, button.left, field.bottom - 1};
  // An owner-drawn field is sent to its owner even with nothing selected, so that the owner can
  // paint the empty state. The highlight needs both the focus and a selection.
  if (selection >= 0 || IsOwnerDrawn(combo)) DrawItem(combo, dc, text, selection, focused && selection >= 0, inside);
}

}  // namespace

namespace platform::ui {

void DrawComboItems(HWND combo, HDC dc, const RECT& rect, int firstItem) {
  const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
  const int selection = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
  const int height = ItemHeight(combo);
  // Stops at the first row that starts at or below the bottom, so the last one may be partial: in
  // a height of 40 with rows of 16, rows start at 0, 16 and 32.
  for (int index = firstItem, y = rect.top; index < count && y < rect.bottom; ++index, y += height) {
    const RECT row{rect.left, y, rect.right, y + height};
    DrawItem(combo, dc, row, index, index == selection, row);
  }
}

LRESULT PaintComboBox(HWND combo) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(combo, &paint);
  if (!dc) return 0;
  RECT client{};
  GetClientRect(combo, &client);
  // Index -1 asks for the height of the field instead of a list row.
  const LONG fieldHeight = static_cast<LONG>(SendMessageA(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  const RECT field{client.left, client.top, client.right, std::min(client.bottom, client.top + fieldHeight)};
  const HGDIOBJ font = SelectControlFont(combo, dc);
  FillRect(dc, &client, AskControlColors(combo, dc, WM_CTLCOLORSTATIC));
  const bool hasEdit = GetDlgItem(combo, kComboEditId) != nullptr;
  // The type is a value in the two low bits, not a flag: CBS_DROPDOWNLIST (3) contains the bit of
  // CBS_SIMPLE (1), so the bits are compared as a whole.
  const bool simple = (GetWindowLongA(combo, GWL_STYLE) & 0x3) == CBS_SIMPLE;
  DrawField(combo, dc, field, hasEdit, simple);
  if (simple && field.bottom + 2 < client.bottom) {
    // A simple combo box shows its list for good under the field.
    const RECT list{client.left, field.bottom + 1, client.right, client.bottom};
    FillRect(dc, &list, AskControlColors(combo, dc, WM_CTLCOLORLISTBOX));
    FrameSolid(dc, list, kControlBorder);
    DrawComboItems(combo, dc, RECT{list.left + 1, list.top + 1, list.right - 1, list.bottom - 1}, 0);
  }
  SelectObject(dc, font);
  EndPaint(combo, &paint);
  return 0;
}

// What the widest entry needs in the open list: its text as the list draws it, with the
// row's margins and the list's border. Owner-drawn entries are their owner's to measure.
int WidestEntryWidth(HWND combo) {
  if (IsOwnerDrawn(combo)) return 0;
  const HDC dc = GetDC(combo);
  if (!dc) return 0;
  const HGDIOBJ font = SelectControlFont(combo, dc);
  int widest = 0;
  const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
  for (int index = 0; index < count; ++index) {
    const std::string label = ItemText(combo, index);
    RECT text{0, 0, 0, 0};
    // DT_CALCRECT only measures: it widens the rectangle to the text and draws nothing.
    DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &text, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    widest = std::max(widest, static_cast<int>(text.right - text.left));
  }
  SelectObject(dc, font);
  ReleaseDC(combo, dc);
  constexpr int kRowMargins = 3 + 2;
  constexpr int kBorders = 2;
  return widest + kRowMargins + kBorders;
}

// Works out rows, direction, width and left edge in that order, since each needs the one before,
// then creates the popup. Returns null when the window can't be created.
HWND OpenComboList(HWND combo) {
  RegisterListClass();
  RECT place{};
  GetWindowRect(combo, &place);
  RECT reach{};
  SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&reach));
  const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
  const int item = ItemHeight(combo);
  int width = static_cast<int>(SendMessageA(combo, CB_GETDROPPEDWIDTH, 0, 0));
  const LONG fieldHeight = static_cast<LONG>(SendMessageA(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  const LONG fieldBottom = place.top + fieldHeight;
  // Whole rows that fit below the field, less 2 pixels of border: with the field's bottom at 124,
  // a reach to 300 and rows of 16, 174 / 16 gives 10.
  const int heightHolds = static_cast<int>(reach.bottom - fieldBottom - 2) / item;
  // An empty list still opens one row high.
  int rows = std::clamp(count, 1, std::max(heightHolds, kLeastVisibleItems));
  // Where the screen has no room below for them, the list opens above the field when there
  // is more room there, and shows as many as the room holds.
  MONITORINFO monitor{sizeof monitor, {}, {}, 0};
  // Without monitor data a very large area around the box stands for the screen, so that the
  // limits below hardly bind.
  if (!GetMonitorInfoA(MonitorFromPoint(POINT{place.left, place.top}, MONITOR_DEFAULTTONEAREST), &monitor))
    monitor.rcMonitor = RECT{place.left - 0x10000, place.top - 0x10000, place.right + 0x10000, place.bottom + 0x10000};
  const int below = static_cast<int>(monitor.rcMonitor.bottom - fieldBottom - 2) / item;
  const int above = static_cast<int>(place.top - monitor.rcMonitor.top - 2) / item;
  // With 10 rows wanted, 4 fitting below and 20 above, the list opens upwards with all 10; with
  // only 3 above it stays below and shows 4.
  const bool upwards = rows > below && above > below;
  rows = std::max(1, std::min(rows, upwards ? above : below));
  const int height = rows * item + 2;
  const DWORD style = WS_POPUP | WS_BORDER | (rows < count ? WS_VSCROLL : 0);
  // No entry is cut: the list is at least as wide as its widest entry (and its scroll bar),
  // within the screen, and moves left where the screen ends before it does.
  const int entries = WidestEntryWidth(combo) + ((style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0);
  const int screenWidth = static_cast<int>(monitor.rcMonitor.right - monitor.rcMonitor.left);
  // The screen limits only the widening for entries; a dropped width set larger than the screen is
  // kept. With 100 set, entries needing 2500 and a screen of 1920, the list is 1920 wide.
  width = std::min(std::max(width, entries), std::max(width, screenWidth));
  // A box at 1800 with a list 200 wide on a screen ending at 1920 puts the list at 1720. The outer
  // max wins when the list is wider than the screen, so its left edge stays visible.
  const LONG left = std::max(monitor.rcMonitor.left, std::min<LONG>(place.left, monitor.rcMonitor.right - width));
  const HWND list = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kListClass, "", style, left,
                                    upwards ? place.top - height : fieldBottom, width, height,
                                    GetAncestor(combo, GA_ROOT), nullptr, nullptr, nullptr);
  if (!list) return nullptr;
  // Must be set before the window is shown: painting, scrolling and picking all read the combo box
  // from here.
  SetWindowLongPtrA(list, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(combo));
  ShowWindow(list, SW_SHOWNOACTIVATE);
  return list;
}

}  // namespace platform::ui
