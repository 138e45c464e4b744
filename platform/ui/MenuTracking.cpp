// Popup menus tracked at a point: a modal window of the dialog manager showing the items.
#include "platform/ui/MenuTracking.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/ControlDrawing.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/Input.h"
#include "platform/ui/MenuApi.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/MenuModel.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowErrors.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/CodePage.h"
#include "platform/win/Display.h"
#include "platform/win/DisplayModel.h"
#include "platform/win/Geometry.h"
#include "platform/win/LastError.h"

namespace {

// Sizes given at 96 DPI: the menus grow with the interface's resolution.
int RowHeight() { return platform::ScaledToDesktop(20); }
int SeparatorHeight() { return platform::ScaledToDesktop(7); }
int CheckColumn() { return platform::ScaledToDesktop(22); }
int TextPadding() { return platform::ScaledToDesktop(8); }
int ShortcutGap() { return platform::ScaledToDesktop(24); }

struct Tracking {
  HMENU menu = nullptr;
  HWND owner = nullptr;
  UINT flags = 0;
  POINT anchor{};
  HWND window = nullptr;
  int hot = -1;                  // the row under the mouse or the arrow keys
  Tracking* child = nullptr;     // the submenu open from this menu's hot row
  int next = -1;                 // the submenu row to open once the open one has closed
  Tracking* parent = nullptr;
  bool fromBar = false;          // a menu of the bar: Left and Right go on to the next one
  int move = 0;                  // the step along the bar asked for (-1, +1) as it closed
  bool byKeyboard = false;       // opened by the keys: no row lit until one is asked for
  POINT pointerAtOpen{};         // the mouse lights no row before it moves from here
  bool pointerMoved = true;
};

thread_local std::vector<Tracking*> t_open;

Tracking* TrackingOf(HWND hwnd) {
  for (Tracking* tracking : t_open)
    if (tracking->window == hwnd) return tracking;
  return nullptr;
}

struct Row {
  std::string label;
  std::string shortcut;  // after the tab
  UINT state = 0;
  bool separator = false;
  bool submenu = false;
};

std::vector<Row> RowsOf(HMENU menu) {
  std::vector<Row> rows;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    Row row;
    row.state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    // A popup's state carries its item count in the high byte, where MF_SEPARATOR lies too.
    row.separator = (row.state & MF_POPUP) == 0 && (row.state & MF_SEPARATOR) != 0;
    row.submenu = GetSubMenu(menu, i) != nullptr;
    char text[512] = {};
    GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    const std::string full = text;
    const auto tab = full.find('\t');
    row.label = full.substr(0, tab);
    if (tab != std::string::npos) row.shortcut = full.substr(tab + 1);
    rows.push_back(row);
  }
  return rows;
}

LONG TextWidth(HDC dc, const std::string& text) {
  RECT measured{0, 0, 0, 0};
  if (!text.empty()) DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &measured, DT_SINGLELINE | DT_CALCRECT);
  return measured.right - measured.left;
}

SIZE MenuSize(HMENU menu) {
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  LONG labels = 0;
  LONG shortcuts = 0;
  LONG height = 0;
  for (const Row& row : RowsOf(menu)) {
    labels = std::max(labels, TextWidth(dc, row.label));
    shortcuts = std::max(shortcuts, TextWidth(dc, row.shortcut));
    // A submenu's arrow stands where a shortcut would, clear of the label.
    if (row.submenu) shortcuts = std::max(shortcuts, TextWidth(dc, ">"));
    height += row.separator ? SeparatorHeight() : RowHeight();
  }
  SelectObject(dc, previous);
  DeleteDC(dc);
  const LONG width = CheckColumn() + labels + (shortcuts ? ShortcutGap() + shortcuts : 0) + 2 * TextPadding();
  return SIZE{width + 2, height + 2};  // a one-pixel border around the rows
}

RECT RowRect(HMENU menu, UINT position, LONG width) {
  LONG top = 1;
  const std::vector<Row> rows = RowsOf(menu);
  for (UINT i = 0; i < rows.size(); ++i) {
    const LONG height = rows[i].separator ? SeparatorHeight() : RowHeight();
    if (i == position) return RECT{1, top, width - 1, top + height};
    top += height;
  }
  return RECT{};
}

// Where the menu goes for the alignment flags, kept on the screen.
POINT PlaceMenu(POINT anchor, SIZE size, UINT flags) {
  POINT at = anchor;
  if (flags & TPM_RIGHTALIGN) at.x -= size.cx;
  else if (flags & TPM_CENTERALIGN) at.x -= size.cx / 2;
  if (flags & TPM_BOTTOMALIGN) at.y -= size.cy;
  else if (flags & TPM_VCENTERALIGN) at.y -= size.cy / 2;
  const LONG screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const LONG screenHeight = GetSystemMetrics(SM_CYSCREEN);
  at.x = std::max<LONG>(0, std::min<LONG>(at.x, screenWidth - size.cx));
  at.y = std::max<LONG>(0, std::min<LONG>(at.y, screenHeight - size.cy));
  return at;
}

void PaintRow(HDC dc, const Row& row, const RECT& rect, bool hot) {
  if (row.separator) {
    const LONG middle = (rect.top + rect.bottom) / 2;
    platform::ui::FillSolid(dc, RECT{rect.left + CheckColumn(), middle, rect.right - 4, middle + 1},
                            GetSysColor(COLOR_BTNSHADOW));
    return;
  }
  const bool inactive = (row.state & (MF_GRAYED | MF_DISABLED)) != 0;
  if (hot) platform::ui::FillSolid(dc, rect, GetSysColor(COLOR_HIGHLIGHT));
  const COLORREF text = GetSysColor(inactive ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  SetTextColor(dc, text);
  if (row.state & MF_CHECKED) {
    // A square mark for a check, a smaller one for a radio choice.
    const LONG half = (row.state & MFT_RADIOCHECK) ? 2 : 4;
    const LONG x = rect.left + CheckColumn() / 2;
    const LONG y = (rect.top + rect.bottom) / 2;
    platform::ui::FillSolid(dc, RECT{x - half, y - half, x + half, y + half}, text);
  }
  RECT label{rect.left + CheckColumn(), rect.top, rect.right - TextPadding(), rect.bottom};
  DrawTextA(dc, row.label.c_str(), -1, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (!row.shortcut.empty()) DrawTextA(dc, row.shortcut.c_str(), -1, &label, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  if (row.submenu) DrawTextA(dc, ">", 1, &label, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void PaintMenu(HWND hwnd, HMENU menu, int hot) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(hwnd, &paint);
  if (!dc) return;
  RECT client{};
  GetClientRect(hwnd, &client);
  platform::ui::FillSolid(dc, client, GetSysColor(COLOR_MENU));
  platform::ui::FrameSolid(dc, client, GetSysColor(COLOR_BTNSHADOW));
  const HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  const std::vector<Row> rows = RowsOf(menu);
  for (UINT i = 0; i < rows.size(); ++i)
    PaintRow(dc, rows[i], RowRect(menu, i, client.right), static_cast<int>(i) == hot);
  SelectObject(dc, previous);
  EndPaint(hwnd, &paint);
}

bool Choosable(UINT state) { return state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP)); }

// How a menu opens: from where, and whether by the keys or from the bar.
struct MenuStart {
  UINT flags = 0;
  POINT anchor{};
  HWND owner = nullptr;
  Tracking* parent = nullptr;
  bool byKeyboard = false;
  bool fromBar = false;
};

UINT RunMenu(HMENU menu, const MenuStart& start, int* move = nullptr);

// The row under a point of the menu's client area, or -1.
int RowAtPoint(HWND hwnd, const Tracking& tracking, POINT client) {
  RECT area{};
  GetClientRect(hwnd, &area);
  const int count = GetMenuItemCount(tracking.menu);
  for (int i = 0; i < count; ++i) {
    const RECT row = RowRect(tracking.menu, static_cast<UINT>(i), area.right);
    if (client.y >= row.top && client.y < row.bottom && client.x >= row.left && client.x < row.right) return i;
  }
  return -1;
}

bool OpensSubmenu(const Tracking& tracking, int row) {
  if (row < 0) return false;
  const UINT state = GetMenuState(tracking.menu, static_cast<UINT>(row), MF_BYPOSITION);
  return GetSubMenu(tracking.menu, row) != nullptr && !(state & (MF_GRAYED | MF_DISABLED));
}

void SetHot(Tracking& tracking, int row) {
  if (tracking.hot == row) return;
  tracking.hot = row;
  InvalidateRect(tracking.window, nullptr, FALSE);
}

// Beside the row it opens from, to the right, or to the left where the screen ends.
POINT SubmenuAnchor(const Tracking& tracking, int row, HMENU submenu) {
  RECT place{};
  GetWindowRect(tracking.window, &place);
  const RECT rect = RowRect(tracking.menu, static_cast<UINT>(row), place.right - place.left);
  const SIZE size = MenuSize(submenu);
  LONG x = place.right - 2;
  if (x + size.cx > GetSystemMetrics(SM_CXSCREEN)) x = std::max<LONG>(0, place.left - size.cx + 2);
  return POINT{x, place.top + rect.top - 1};
}

// Runs the row's submenu, and the next one the mouse asks for while it is open, until one
// closes without a new row asked for. A choice in a submenu is this menu's choice too.
void OpenSubmenus(Tracking& tracking, int row, bool byKeyboard = false) {
  if (tracking.child && row == tracking.hot) return;  // open already
  if (tracking.child) {
    tracking.next = row;
    EndDialog(tracking.child->window, 0);
    return;
  }
  while (OpensSubmenu(tracking, row)) {
    SetHot(tracking, row);
    tracking.next = -1;
    const HMENU submenu = GetSubMenu(tracking.menu, row);
    if (!(tracking.flags & TPM_NONOTIFY))
      SendMessageA(tracking.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(submenu), MAKELPARAM(row, 0));
    MenuStart start;
    start.flags = tracking.flags & ~(TPM_RIGHTALIGN | TPM_CENTERALIGN | TPM_BOTTOMALIGN | TPM_VCENTERALIGN);
    start.anchor = SubmenuAnchor(tracking, row, submenu);
    start.owner = tracking.owner;
    start.parent = &tracking;
    start.byKeyboard = byKeyboard;
    const UINT chosen = RunMenu(submenu, start);
    if (platform::ui::IsDialogEnded(tracking.window)) return;
    if (chosen) {
      EndDialog(tracking.window, chosen);
      return;
    }
    // The keys and the mouse come back to this menu, as the submenu that had them has gone.
    SetFocus(tracking.window);
    SetCapture(tracking.window);
    row = tracking.next;
    byKeyboard = false;  // the next one is asked for by the mouse
  }
}

void ChooseOrOpen(Tracking& tracking, int row, bool byKeyboard = false) {
  if (row < 0) return;
  if (OpensSubmenu(tracking, row)) {
    OpenSubmenus(tracking, row, byKeyboard);
    return;
  }
  platform::ui::ChooseMenuPosition(tracking.window, static_cast<UINT>(row));
}

// The mouse over a row lights it; over a submenu's row it opens the submenu, and over
// another row of this menu it closes the submenu open from here.
void HoverAt(Tracking& tracking, POINT client) {
  const int row = RowAtPoint(tracking.window, tracking, client);
  if (row < 0) return;
  if (tracking.child) {
    // The open submenu is closed, and the next one asked for, while the hot row is still the
    // one it opened from: lit first, the new row would pass for the one already open.
    if (row != tracking.hot) OpenSubmenus(tracking, OpensSubmenu(tracking, row) ? row : -1);
    SetHot(tracking, row);
    return;
  }
  SetHot(tracking, row);
  if (OpensSubmenu(tracking, row)) OpenSubmenus(tracking, row);
}

// The next row up or down that is neither a separator nor greyed, round the ends.
int StepRow(const Tracking& tracking, int step) {
  const int count = GetMenuItemCount(tracking.menu);
  if (count <= 0) return -1;
  int row = tracking.hot < 0 ? (step > 0 ? -1 : count) : tracking.hot;
  for (int tried = 0; tried < count; ++tried) {
    row = (row + step + count) % count;
    const UINT state = GetMenuState(tracking.menu, static_cast<UINT>(row), MF_BYPOSITION);
    const bool separator = (state & MF_POPUP) == 0 && (state & MF_SEPARATOR) != 0;
    if (!separator && !(state & (MF_GRAYED | MF_DISABLED))) return row;
  }
  return tracking.hot;
}

// A menu of the bar (or a submenu of one) closes, and the bar's next menu that way opens.
void MoveAlongBar(Tracking& tracking, int step) {
  Tracking* root = &tracking;
  while (root->parent) root = root->parent;
  if (!root->fromBar) return;
  root->move = step;
  EndMenu();
}

// The letter after the row's '&' (not "&&"), or 0.
UINT MnemonicOf(const std::string& label) {
  for (std::size_t at = label.find('&'); at != std::string::npos && at + 1 < label.size(); at = label.find('&', at + 2))
    if (label[at + 1] != '&') return static_cast<unsigned char>(label[at + 1]);
  return 0;
}

// A letter chooses the row it marks; where several rows share it, each press lights the next.
void ChooseByMnemonic(Tracking& tracking, UINT character) {
  const UINT wanted = static_cast<UINT>(std::tolower(static_cast<int>(character & 0xFF)));
  if (character > 0x7F || wanted <= ' ') return;
  const std::vector<Row> rows = RowsOf(tracking.menu);
  std::vector<int> marked;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const UINT mnemonic = MnemonicOf(rows[i].label);
    const bool usable = !rows[i].separator && !(rows[i].state & (MF_GRAYED | MF_DISABLED));
    if (usable && mnemonic < 0x80 && static_cast<UINT>(std::tolower(static_cast<int>(mnemonic))) == wanted)
      marked.push_back(static_cast<int>(i));
  }
  if (marked.empty()) return;
  if (marked.size() == 1) {
    SetHot(tracking, marked.front());
    ChooseOrOpen(tracking, marked.front(), true);
    return;
  }
  const auto after = std::find_if(marked.begin(), marked.end(), [&](int row) { return row > tracking.hot; });
  SetHot(tracking, after == marked.end() ? marked.front() : *after);
}

// Up and down move between rows, Right and Enter open the lit row's submenu, Left and
// Escape close a submenu and go back to the menu it opened from; Enter chooses an item. In a
// menu of the bar, Left and Right that open or close no submenu go on to the bar's next menu.
void KeyDown(Tracking& tracking, WPARAM key) {
  switch (key) {
    case VK_UP: SetHot(tracking, StepRow(tracking, -1)); break;
    case VK_DOWN: SetHot(tracking, StepRow(tracking, 1)); break;
    case VK_RIGHT:
      if (OpensSubmenu(tracking, tracking.hot))
        OpenSubmenus(tracking, tracking.hot, true);
      else
        MoveAlongBar(tracking, 1);
      break;
    case VK_RETURN: ChooseOrOpen(tracking, tracking.hot, true); break;
    case VK_LEFT:
      if (tracking.parent)
        EndDialog(tracking.window, 0);
      else
        MoveAlongBar(tracking, -1);
      break;
    case VK_ESCAPE: EndDialog(tracking.window, 0); break;
    default: break;
  }
}

POINT ClientPoint(LPARAM lParam) { return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))}; }

// The open menu under a point of the screen, the innermost first (a submenu may overlap the
// menu it opened from), or none.
Tracking* MenuAtScreenPoint(POINT screen) {
  for (auto it = t_open.rbegin(); it != t_open.rend(); ++it) {
    RECT place{};
    if ((*it)->window && GetWindowRect((*it)->window, &place) && PtInRect(&place, screen)) return *it;
  }
  return nullptr;
}

bool IsButtonPress(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN ||
         message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDOWN || message == WM_MBUTTONDBLCLK;
}

// The open menus hold the mouse, so that a press anywhere else reaches them: each message goes
// to the menu under the mouse, and a press outside every menu closes them all without passing
// the click on to the window under it. A release outside them (the one of the press on the
// menu bar that opened the menu) changes nothing.
void MouseMessage(HWND hwnd, UINT message, LPARAM lParam) {
  POINT screen = ClientPoint(lParam);
  ClientToScreen(hwnd, &screen);
  Tracking* under = MenuAtScreenPoint(screen);
  if (!under) {
    if (IsButtonPress(message)) EndMenu();
    return;
  }
  // A menu opened by the keys under a pointer that stays where it was keeps its rows to the
  // keys: the window showing up under the pointer is no move of the mouse.
  if (message == WM_MOUSEMOVE && !under->pointerMoved) {
    if (screen.x == under->pointerAtOpen.x && screen.y == under->pointerAtOpen.y) return;
    under->pointerMoved = true;
  }
  POINT client = screen;
  ScreenToClient(under->window, &client);
  if (message == WM_MOUSEMOVE) HoverAt(*under, client);
  if (message == WM_LBUTTONUP) ChooseOrOpen(*under, RowAtPoint(under->window, *under, client));
}

// A submenu closed by the mouse on the menu it opened from (another row, a click there) goes
// before the rest of that gesture reaches it: the menu it opened from, which holds the mouse
// next, takes the rest.
void HandOnMouseInput(const Tracking& tracking) {
  if (!tracking.parent || platform::ui::IsDialogEnded(tracking.parent->window)) return;
  const auto queue = platform::ui::CMessageQueue::CurrentIfAny();
  if (!queue) return;
  POINT origin{0, 0};
  ClientToScreen(tracking.parent->window, &origin);
  queue->MoveMouseInput(tracking.window, tracking.parent->window, origin);
}

INT_PTR MenuWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Tracking* tracking = message == WM_INITDIALOG ? reinterpret_cast<Tracking*>(lParam) : TrackingOf(hwnd);
  if (!tracking) return FALSE;
  switch (message) {
    case WM_INITDIALOG: {
      tracking->window = hwnd;
      t_open.push_back(tracking);
      if (tracking->parent) tracking->parent->child = tracking;
      platform::ui::SetDefaultAnswer(hwnd, 0);
      const SIZE size = MenuSize(tracking->menu);
      const POINT at = PlaceMenu(tracking->anchor, size, tracking->flags);
      SetWindowPos(hwnd, HWND_TOPMOST, at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE);
      SetCapture(hwnd);
      if (tracking->byKeyboard) {
        GetCursorPos(&tracking->pointerAtOpen);
        tracking->pointerMoved = false;
      }
      return FALSE;
    }
    case WM_DESTROY: HandOnMouseInput(*tracking); return FALSE;
    case MN_GETHMENU: SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, reinterpret_cast<LONG_PTR>(tracking->menu)); return TRUE;
    case WM_PAINT: PaintMenu(hwnd, tracking->menu, tracking->hot); return TRUE;
    case WM_GETDLGCODE: SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, DLGC_WANTALLKEYS); return TRUE;
    case WM_KEYDOWN: KeyDown(*tracking, wParam); return TRUE;
    case WM_CHAR:
    case WM_SYSCHAR: ChooseByMnemonic(*tracking, static_cast<UINT>(wParam)); return TRUE;
    case WM_SYSKEYDOWN:
      // Alt or F10 again leaves the menus, as it entered them.
      if ((wParam == VK_MENU || wParam == VK_F10) && !(lParam & (LPARAM{1} << 30))) EndMenu();
      return TRUE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: MouseMessage(hwnd, message, lParam); return TRUE;
    case WM_COMMAND: EndDialog(hwnd, 0); return TRUE;  // Escape: the menu closes without a choice
    default: return FALSE;
  }
}

// The modal run; the chosen command or 0. A submenu's run is owned by the window that owns
// the whole menu, so that the menu it opened from still follows the mouse.
UINT RunMenu(HMENU menu, const MenuStart& start, int* move) {
  Tracking tracking{menu, start.owner, start.flags, start.anchor};
  tracking.parent = start.parent;
  tracking.fromBar = start.fromBar;
  tracking.byKeyboard = start.byKeyboard;
  const HWND owner = start.owner;
  Tracking* parent = start.parent;
  // A popup menu takes no keyboard focus for good: the keys after it (Ctrl+Z after the menu's
  // Delete) go to the window that had the focus, not to the frame the closing menu's
  // activation falls back to; after a submenu, that is the menu it opened from.
  const HWND focused = GetFocus();
  const std::u16string caption = u"Popup menu";
  platform::ui::CDialogTemplateWriter writer(WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW, RECT{0, 0, 10, 10}, caption, 0, u"");
  const std::vector<BYTE>& bytes = writer.Bytes();
  const INT_PTR chosen = platform::ui::DialogBoxFromBytes(nullptr, bytes.data(), bytes.size(), owner, &MenuWindowProc,
                                                         reinterpret_cast<LPARAM>(&tracking));
  std::erase(t_open, &tracking);
  if (parent) parent->child = nullptr;
  if (focused && IsWindow(focused) && IsWindowVisible(focused) && GetFocus() != focused) SetFocus(focused);
  if (move) *move = chosen > 0 ? 0 : tracking.move;
  return chosen > 0 ? static_cast<UINT>(chosen) : 0;
}

}  // namespace

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const void*) {
  if (!IsMenu(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (!IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  const bool notify = !(flags & TPM_NONOTIFY);
  if (notify) {
    SendMessageA(owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, 0));
  }
  MenuStart start;
  start.flags = flags;
  start.anchor = POINT{x, y};
  start.owner = owner;
  const UINT chosen = RunMenu(menu, start);
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen && notify) PostMessageA(owner, WM_COMMAND, chosen, 0);
  return chosen != 0;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT position, RECT* rect) {
  if (!rect || !IsMenu(menu) || position >= static_cast<UINT>(GetMenuItemCount(menu))) return FALSE;
  if (hwnd && platform::ui::MenuBarOf(hwnd) == menu) {
    const std::vector<RECT> items = platform::ui::MenuBarItemRects(hwnd);
    RECT window{};
    if (position >= items.size() || !GetWindowRect(hwnd, &window)) return FALSE;
    *rect = items[position];
    OffsetRect(rect, window.left, window.top);
    return TRUE;
  }
  for (const Tracking* tracking : t_open) {
    if (tracking->menu != menu || !tracking->window) continue;
    RECT client{};
    GetClientRect(tracking->window, &client);
    *rect = RowRect(menu, position, client.right);
    POINT origin{0, 0};
    ClientToScreen(tracking->window, &origin);
    OffsetRect(rect, origin.x, origin.y);
    return TRUE;
  }
  return FALSE;
}

BOOL EndMenu() {
  platform::ui::LeaveMenuBarSelection();
  if (t_open.empty()) return FALSE;
  // A submenu's menus close with it.
  for (Tracking* tracking : t_open) EndDialog(tracking->window, 0);
  return TRUE;
}

namespace platform::ui {

bool IsMenuWindow(HWND hwnd) { return TrackingOf(hwnd) != nullptr; }

bool ChooseMenuCommand(HWND menuWindow, UINT id) {
  Tracking* tracking = TrackingOf(menuWindow);
  if (!tracking) return false;
  HMENU popup = nullptr;
  UINT index = 0;
  if (!(tracking->flags & TPM_NONOTIFY) && FindPopupHoldingCommand(tracking->menu, id, popup, index))
    SendMessageA(tracking->owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(index, 0));
  if (!Choosable(GetMenuState(tracking->menu, id, MF_BYCOMMAND))) return false;
  EndDialog(menuWindow, id);
  return true;
}

bool ChooseMenuPosition(HWND menuWindow, UINT position) {
  Tracking* tracking = TrackingOf(menuWindow);
  if (!tracking || !Choosable(GetMenuState(tracking->menu, position, MF_BYPOSITION))) return false;
  const UINT id = GetMenuItemID(tracking->menu, static_cast<int>(position));
  if (id == 0 || id == static_cast<UINT>(-1)) return false;
  EndDialog(menuWindow, id);
  return true;
}

RECT MenuItemRect(HWND menuWindow, UINT position) {
  Tracking* tracking = TrackingOf(menuWindow);
  if (!tracking) return RECT{};
  RECT client{};
  GetClientRect(menuWindow, &client);
  return RowRect(tracking->menu, position, client.right);
}

int TrackMenuFromBar(HMENU popup, UINT index, POINT screen, HWND owner, bool byKeyboard) {
  SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(index, 0));
  MenuStart start;
  start.flags = TPM_LEFTALIGN | TPM_TOPALIGN;
  start.anchor = screen;
  start.owner = owner;
  start.byKeyboard = byKeyboard;
  start.fromBar = true;
  int move = 0;
  const UINT chosen = RunMenu(popup, start, &move);
  if (chosen) PostMessageA(owner, WM_COMMAND, chosen, 0);
  return move;
}

}  // namespace platform::ui
