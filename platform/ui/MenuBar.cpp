/*
 * Keeps a window's menu bar and its copy of the system menu, lays out, paints and hit-tests the
 * bar, and runs it by mouse and keys. The bar's handle sits in the id field of the window record,
 * and system menus sit in a map by window under its own mutex. Painting and clicks both take their
 * rectangles from MenuBarItemRects, so what is drawn and what is hit agree. A click goes through
 * OpenMenuBarAt to OpenMenuBarItem; the keys first run the loop in SelectMenuBar, which ends its
 * selection before it opens an item the same way.
 */
#include "platform/ui/MenuBar.h"

#include <cctype>
#include <map>
#include <mutex>
#include <string>

#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/ControlDrawing.h"
#include "platform/ui/Input.h"
#include "platform/ui/MenuApi.h"
#include "platform/ui/MenuTracking.h"
#include "platform/ui/Message.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowErrors.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/WindowTable.h"
#include "platform/win/CodePage.h"
#include "platform/win/Display.h"
#include "platform/win/Locale.h"
#include "platform/win/LastError.h"

using platform::ui::CWindowTable;
using platform::ui::WindowPtr;

namespace {

// Space on each side of an item's text, so a text 30 wide makes an item 44 wide.
constexpr int kItemPadding = 7;

// Guards the map below. It is held while menus are made and destroyed, so code that runs under the
// menu table's lock must not wait for it.
std::mutex g_systemMenusMutex;
std::map<HWND, HMENU>& SystemMenus() {
  // Allocated once and not freed, so the map still exists while other static objects are destroyed
  // at exit.
  static auto* menus = new std::map<HWND, HMENU>;
  return *menus;
}

constexpr platform::ui::LayerMenuItem kWindowMenu[] = {
    {SC_RESTORE, "&Restore", "还原(&R)"},
    {SC_MOVE, "&Move", "移动(&M)"},
    {SC_SIZE, "&Size", "大小(&S)"},
    {SC_MINIMIZE, "Mi&nimize", "最小化(&N)"},
    {SC_MAXIMIZE, "Ma&ximize", "最大化(&X)"},
    {0, nullptr, nullptr},
    {SC_CLOSE, "&Close\tAlt+F4", "关闭(&C)\tAlt+F4"},
};

// The window menu's items are greyed as the window's state asks each time it opens
// (WindowFrame.cpp).
HMENU MakeSystemMenu() {
  const HMENU menu = platform::ui::MakeLayerMenu(kWindowMenu);
  EnableMenuItem(menu, SC_RESTORE, MF_BYCOMMAND | MF_GRAYED);
  return menu;
}

// Invalidating the frame makes the next paint redraw the bar with it.
void RecalculateFrame(HWND hwnd) {
  // The zeros for position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE;
  // SWP_FRAMECHANGED is the part that matters, since adding or removing a bar moves the top of the
  // client area.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Gives one entry per item, empty texts included, so that an index here is also the item's
// position in the menu. A text is cut to the 255 bytes that fit the buffer.
std::vector<std::string> TopLevelTexts(HMENU menu) {
  std::vector<std::string> texts;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    char text[256] = {};
    GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    texts.emplace_back(text);
  }
  return texts;
}

}  // namespace

HMENU GetMenu(HWND hwnd) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = CWindowTable::Instance().Find(hwnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // The same field is a child's control id, which must not be handed out as a menu handle.
  return window->IsChild() ? nullptr : reinterpret_cast<HMENU>(window->id);
}

// A null menu takes the bar away. The menu that was set before is only replaced, not destroyed, so
// it stays with the caller. The window table's lock ends with the inner block, before the frame is
// recalculated.
BOOL SetMenu(HWND hwnd, HMENU menu) {
  if (menu && !IsMenu(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  {
    auto lock = CWindowTable::Instance().Lock();
    const WindowPtr window = CWindowTable::Instance().Find(hwnd);
    if (!window) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (window->IsChild()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    window->id = reinterpret_cast<UINT_PTR>(menu);
  }
  RecalculateFrame(hwnd);
  return TRUE;
}

BOOL DrawMenuBar(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A wParam of 1 stands for the whole frame. The message is sent, not posted, so the window has
  // handled it when this returns.
  SendMessageA(hwnd, WM_NCPAINT, 1, 0);
  return TRUE;
}

// With `revert` the copy is destroyed, so handles handed out earlier are dead, and the result is
// null; the next call without it builds a fresh menu with the default items.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  if (!IsWindow(hwnd)) return nullptr;
  std::lock_guard<std::mutex> lock(g_systemMenusMutex);
  auto it = SystemMenus().find(hwnd);
  if (revert) {
    if (it != SystemMenus().end()) {
      DestroyMenu(it->second);
      SystemMenus().erase(it);
    }
    return nullptr;
  }
  if (it == SystemMenus().end()) it = SystemMenus().emplace(hwnd, MakeSystemMenu()).first;
  return it->second;
}

namespace platform::ui {

HMENU MenuBarOf(HWND hwnd) {
  const HMENU menu = GetMenu(hwnd);
  // The window record can still hold the handle of a menu that was destroyed meanwhile; such a
  // handle counts as no bar.
  return IsMenu(menu) ? menu : nullptr;
}

int MenuBarHeight(HMENU menu) { return IsMenu(menu) ? GetSystemMetrics(SM_CYMENU) : 0; }

RECT MenuBarRect(HWND hwnd) {
  const HMENU menu = MenuBarOf(hwnd);
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = CWindowTable::Instance().Find(hwnd);
  if (!window || !menu) return RECT{};
  const RECT& client = window->clientRect;
  // The row ends where the client area begins: with a client top of 50 and a height of 20 it
  // covers 30 to 50.
  return RECT{client.left, client.top - MenuBarHeight(menu), client.right, client.top};
}

// Lays the items out from left to right without wrapping, so they may run past the bar's right
// edge. With the bar at 4 and texts 30 and 20 wide, the items cover 4 to 48 and 48 to 82. The font
// must be the one PaintMenuBar selects, or the texts would not fit their rectangles.
std::vector<RECT> MenuBarItemRects(HWND hwnd) {
  std::vector<RECT> rects;
  const HMENU menu = MenuBarOf(hwnd);
  if (!menu) return rects;
  const RECT bar = MenuBarRect(hwnd);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  LONG x = bar.left;
  for (const std::string& text : TopLevelTexts(menu)) {
    RECT measured{0, 0, 0, 0};
    // DT_CALCRECT only measures: it fills in the rectangle and draws nothing.
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &measured, DT_SINGLELINE | DT_CALCRECT);
    const LONG width = measured.right - measured.left + 2 * kItemPadding;
    rects.push_back(RECT{x, bar.top, x + width, bar.bottom});
    x += width;
  }
  SelectObject(dc, previous);
  DeleteDC(dc);
  return rects;
}

void PaintMenuBar(HWND hwnd, HDC dc) {
  const HMENU menu = MenuBarOf(hwnd);
  if (!menu) return;
  FillSolid(dc, MenuBarRect(hwnd), GetSysColor(COLOR_MENUBAR));
  const std::vector<RECT> rects = MenuBarItemRects(hwnd);
  const HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    char text[256] = {};
    GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    const bool selected = (state & MF_HILITE) != 0;
    if (selected) FillSolid(dc, rects[i], GetSysColor(COLOR_HIGHLIGHT));
    // Grey wins over the selected colour, so a disabled item that is highlighted keeps grey text
    // on the highlight.
    const int colour = (state & (MF_GRAYED | MF_DISABLED)) ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
    SetTextColor(dc, GetSysColor(colour));
    RECT place = rects[i];
    DrawTextA(dc, text, -1, &place, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  SelectObject(dc, previous);
}

void OpenMenuBarAt(HWND hwnd, POINT screen) {
  const HMENU menu = MenuBarOf(hwnd);
  if (!menu) return;
  RECT outer{};
  GetWindowRect(hwnd, &outer);
  // The item rectangles count from the window's corner, so the screen point is moved there first.
  const POINT local{screen.x - outer.left, screen.y - outer.top};
  const std::vector<RECT> rects = MenuBarItemRects(hwnd);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const RECT& item = rects[i];
    // Right and bottom edges are outside: with items at 4 to 48 and 48 to 82, x = 48 hits the
    // second one only.
    if (local.x < item.left || local.x >= item.right || local.y < item.top || local.y >= item.bottom) continue;
    OpenMenuBarItem(hwnd, static_cast<UINT>(i));
    return;
  }
}

void OpenMenuBarItem(HWND hwnd, UINT index, bool byKeyboard) {
  const HMENU menu = MenuBarOf(hwnd);
  const std::vector<RECT> rects = MenuBarItemRects(hwnd);
  if (!menu || index >= rects.size()) return;
  const UINT state = GetMenuState(menu, index, MF_BYPOSITION);
  // A disabled item is dropped before WM_INITMENU, so the window hears nothing of the attempt.
  if (state & (MF_GRAYED | MF_DISABLED)) return;
  SendMessageA(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  if (!GetSubMenu(menu, static_cast<int>(index))) {  // an item of the bar itself
    SendMessageA(hwnd, WM_COMMAND, GetMenuItemID(menu, static_cast<int>(index)), 0);
    return;
  }
  // Left and Right in an open menu go on to the bar's next menu, opened as by the keys.
  for (int step = 0;; byKeyboard = true) {
    const HMENU popup = GetSubMenu(menu, static_cast<int>(index));
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    const RECT& item = rects[index];
    HiliteMenuItem(hwnd, menu, index, MF_BYPOSITION | MF_HILITE);
    // The result tells where to go next: 0 ends the menu, any other value is the step along the
    // bar to the menu to open instead.
    step = TrackMenuFromBar(popup, index, POINT{outer.left + item.left, outer.top + item.bottom}, hwnd, byKeyboard);
    // Messages are handled while the popup is open, and they may have destroyed the window or its
    // menu; neither may be touched before this check.
    if (!IsWindow(hwnd) || !IsMenu(menu)) return;
    HiliteMenuItem(hwnd, menu, index, MF_BYPOSITION | MF_UNHILITE);
    const int next = NextBarMenu(menu, static_cast<int>(index), step);
    if (!step || next < 0) return;
    index = static_cast<UINT>(next);
  }
}

// The top-level item of the menu bar whose text marks `character` with '&'; -1 for none.
int MnemonicItem(HMENU menu, UINT character) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    char text[256] = {};
    GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    const std::string item(text);
    // A doubled '&' is a literal one and is jumped over whole, and only the first real mark of an
    // item counts. In "R&&D &Tools" the pair at 1 is skipped, the search goes on from 3, and the
    // mark at 5 gives 'T', compared without regard to case.
    for (std::size_t at = item.find('&'); at != std::string::npos && at + 1 < item.size(); at = item.find('&', at + 2)) {
      if (item[at + 1] == '&') continue;
      if (std::tolower(static_cast<unsigned char>(item[at + 1])) == std::tolower(static_cast<int>(character & 0xFF)))
        return i;
      break;
    }
  }
  return -1;
}

int NextBarMenu(HMENU menu, int from, int step) {
  const int count = GetMenuItemCount(menu);
  if (count <= 0 || step == 0) return -1;
  int index = from;
  // At most one round, which ends on `from` itself, so a bar with a single enabled menu gives that
  // menu again.
  for (int tried = 0; tried < count; ++tried) {
    // The second modulo brings a negative remainder back into range: with 3 items, going -1 from 0
    // gives -1, then 2. From -1 a step of +1 gives 0.
    index = ((index + step) % count + count) % count;
    const UINT state = GetMenuState(menu, static_cast<UINT>(index), MF_BYPOSITION);
    if (!(state & (MF_GRAYED | MF_DISABLED)) && GetSubMenu(menu, index)) return index;
  }
  return -1;
}

// Must run while the window is still in the window table, because the menu bar is found through
// its record.
void DestroyMenusOfWindow(HWND hwnd) {
  if (const HMENU menu = MenuBarOf(hwnd)) DestroyMenu(menu);
  std::lock_guard<std::mutex> lock(g_systemMenusMutex);
  const auto it = SystemMenus().find(hwnd);
  if (it == SystemMenus().end()) return;
  DestroyMenu(it->second);
  SystemMenus().erase(it);
}

HMENU MakeLayerMenu(std::span<const LayerMenuItem> items) {
  const HMENU menu = CreatePopupMenu();
  const bool chinese = GetThreadUILanguage() == LANG_CHINESE_SIMPLIFIED;
  for (const LayerMenuItem& item : items) {
    if (!item.command) {
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    // Menu texts are kept in the ANSI code page, so the UTF-8 Chinese text is converted first.
    const std::string text = chinese ? platform::Utf8ToAnsi(item.chinese) : std::string(item.english);
    AppendMenuA(menu, MF_STRING, item.command, text.c_str());
  }
  return menu;
}

}  // namespace platform::ui

namespace {

// The menu bar selected by the keys (Alt or F10 let go alone): a loop of its own takes the
// keys until a menu opens or the person leaves, so that no key reaches the window with the
// focus meanwhile (the arrows would move what is selected there).
struct BarSelection {
  HWND window = nullptr;
  bool running = false;
};

// One per thread, like the message queue that the selection loop reads.
thread_local BarSelection t_selection;

bool IsPress(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
         message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK ||
         message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN || message == WM_NCLBUTTONDBLCLK;
}

// What the key asks of the selected item.
enum class BarKey { kNone, kMove, kOpen, kLeave };

BarKey Meaning(WPARAM key) {
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT: return BarKey::kMove;
    case VK_DOWN:
    case VK_UP:
    case VK_RETURN: return BarKey::kOpen;
    case VK_ESCAPE:
    case VK_MENU:
    case VK_F10: return BarKey::kLeave;
    default: return BarKey::kNone;
  }
}

}  // namespace

namespace platform::ui {

// Only clears the flag; the loop in SelectMenuBar sees it when the message in hand has been
// dispatched, and does the tidying itself.
void LeaveMenuBarSelection() { t_selection.running = false; }

void SelectMenuBar(HWND hwnd) {
  const HMENU bar = MenuBarOf(hwnd);
  int selected = bar ? NextBarMenu(bar, -1, 1) : -1;
  // Does nothing on a bar without an enabled menu, nor while a selection already runs on this
  // thread, which keeps a dispatched message from starting a loop inside the loop.
  if (selected < 0 || t_selection.running) return;
  t_selection = {hwnd, true};
  HiliteMenuItem(hwnd, bar, static_cast<UINT>(selected), MF_BYPOSITION | MF_HILITE);
  int open = -1;  // the item to open once the selection has ended
  MSG message{};
  while (t_selection.running && IsWindow(hwnd) && IsMenu(bar)) {
    if (GetMessageA(&message, nullptr, 0, 0) <= 0) {
      PostQuitMessage(static_cast<int>(message.wParam));  // the program's own loop ends on it
      break;
    }
    const UINT kind = message.message;
    if (kind == WM_KEYDOWN || kind == WM_SYSKEYDOWN) {
      const BarKey meaning = Meaning(message.wParam);
      if (meaning == BarKey::kMove) {
        const int next = NextBarMenu(bar, selected, message.wParam == VK_LEFT ? -1 : 1);
        // With one enabled menu the search comes back to the same item, and nothing needs
        // redrawing.
        if (next >= 0 && next != selected) {
          HiliteMenuItem(hwnd, bar, static_cast<UINT>(selected), MF_BYPOSITION | MF_UNHILITE);
          selected = next;
          HiliteMenuItem(hwnd, bar, static_cast<UINT>(selected), MF_BYPOSITION | MF_HILITE);
        }
      } else if (meaning == BarKey::kOpen) {
        open = selected;
        break;
      } else if (meaning == BarKey::kLeave) {
        break;
      } else {
        TranslateMessage(&message);  // a letter comes back as a character
      }
      // Key presses are not dispatched, which is what keeps them from the window with the focus.
      continue;
    }
    if (kind == WM_CHAR || kind == WM_SYSCHAR) {
      const int marked = MnemonicItem(bar, static_cast<UINT>(message.wParam));
      if (marked >= 0) {
        open = marked;
        break;
      }
      // A character that marks no item is swallowed and the selection stays.
      continue;
    }
    if (kind == WM_KEYUP || kind == WM_SYSKEYUP) continue;
    if (IsPress(kind)) {
      // The click does what it does anyway, the bar no longer selected.
      HiliteMenuItem(hwnd, bar, static_cast<UINT>(selected), MF_BYPOSITION | MF_UNHILITE);
      // Cleared before the click is dispatched, so its handler finds no selection running; the
      // loop ends right after.
      t_selection.running = false;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  // Reset before the item opens, since OpenMenuBarItem runs a tracking loop of its own and the
  // selection must not count as running during it.
  t_selection = {};
  if (!IsWindow(hwnd) || !IsMenu(bar)) return;
  HiliteMenuItem(hwnd, bar, static_cast<UINT>(selected), MF_BYPOSITION | MF_UNHILITE);
  if (open >= 0) OpenMenuBarItem(hwnd, static_cast<UINT>(open), true);
}

}  // namespace platform::ui
