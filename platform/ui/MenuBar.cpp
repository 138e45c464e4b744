#include "platform/ui/MenuBar.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/ControlDrawing.h"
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

constexpr int kItemPadding = 7;

std::mutex g_systemMenusMutex;
std::map<HWND, HMENU>& SystemMenus() {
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
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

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
  return window->IsChild() ? nullptr : reinterpret_cast<HMENU>(window->id);
}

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
  SendMessageA(hwnd, WM_NCPAINT, 1, 0);
  return TRUE;
}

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
  return IsMenu(menu) ? menu : nullptr;
}

int MenuBarHeight(HMENU menu) { return IsMenu(menu) ? GetSystemMetrics(SM_CYMENU) : 0; }

RECT MenuBarRect(HWND hwnd) {
  const HMENU menu = MenuBarOf(hwnd);
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = CWindowTable::Instance().Find(hwnd);
  if (!window || !menu) return RECT{};
  const RECT& client = window->clientRect;
  return RECT{client.left, client.top - MenuBarHeight(menu), client.right, client.top};
}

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
    SetTextColor(dc, GetSysColor((state & (MF_GRAYED | MF_DISABLED)) ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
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
  const POINT local{screen.x - outer.left, screen.y - outer.top};
  const std::vector<RECT> rects = MenuBarItemRects(hwnd);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const RECT& item = rects[i];
    if (local.x < item.left || local.x >= item.right || local.y < item.top || local.y >= item.bottom) continue;
    OpenMenuBarItem(hwnd, static_cast<UINT>(i));
    return;
  }
}

void OpenMenuBarItem(HWND hwnd, UINT index) {
  const HMENU menu = MenuBarOf(hwnd);
  const std::vector<RECT> rects = MenuBarItemRects(hwnd);
  if (!menu || index >= rects.size()) return;
  const UINT state = GetMenuState(menu, index, MF_BYPOSITION);
  if (state & (MF_GRAYED | MF_DISABLED)) return;
  RECT outer{};
  GetWindowRect(hwnd, &outer);
  SendMessageA(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  const HMENU popup = GetSubMenu(menu, static_cast<int>(index));
  if (!popup) {  // an item of the bar itself
    SendMessageA(hwnd, WM_COMMAND, GetMenuItemID(menu, static_cast<int>(index)), 0);
    return;
  }
  const RECT& item = rects[index];
  TrackMenuFromBar(popup, index, POINT{outer.left + item.left, outer.top + item.bottom}, hwnd);
}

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
    const std::string text = chinese ? platform::Utf8ToAnsi(item.chinese) : std::string(item.english);
    AppendMenuA(menu, MF_STRING, item.command, text.c_str());
  }
  return menu;
}

}  // namespace platform::ui
