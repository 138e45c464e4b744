// Popup menus tracked at a point and menu-bar menus: answered by the modal hook, their
// items brought up to date by the owner's command update handlers first.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "platform/gdi/Surface.h"
#include "platform/framework/CmdUI.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuBar.h"
#include "platform/framework/MenuCommandUI.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/Input.h"
#include "platform/ui/MenuTracking.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Render.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/Wnd.h"

namespace {

// An owner whose update handlers grey 10, check 11 and rename 12, and which records commands.
class COwnerWnd : public CWnd {
 public:
  std::vector<UINT> commands;
  int popupsInitialised = 0;
  int presses = 0;

 protected:
  void OnInitMenuPopup(CMenu* popup, UINT, BOOL) {
    ++popupsInitialised;
    platform::framework::UpdateMenuCommandUI(popup, this, FALSE);
  }
  void OnUpdateTen(CCmdUI* ui) { ui->Enable(FALSE); }
  void OnUpdateEleven(CCmdUI* ui) { ui->SetCheck(1); }
  void OnUpdateTwelve(CCmdUI* ui) { ui->SetText("Renamed"); ui->SetRadio(TRUE); }
  void OnCommandRange(UINT id) { commands.push_back(id); }
  void OnLButtonDown(UINT, CPoint) { ++presses; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnerWnd, CWnd)
  ON_WM_INITMENUPOPUP()
  ON_UPDATE_COMMAND_UI(10, OnUpdateTen)
  ON_UPDATE_COMMAND_UI(11, OnUpdateEleven)
  ON_UPDATE_COMMAND_UI(12, OnUpdateTwelve)
  ON_COMMAND_RANGE(10, 300, OnCommandRange)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class CHookScope {
 public:
  explicit CHookScope(platform::ui::ModalHook hook) { platform::ui::SetModalHook(std::move(hook)); }
  ~CHookScope() { platform::ui::SetModalHook({}); }
};

class MenuTrackingTest : public window_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300, nullptr, nullptr));
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, 10, "Ten");
    popup.AppendMenu(MF_STRING, 11, "Eleven");
    popup.AppendMenu(MF_SEPARATOR);
    popup.AppendMenu(MF_STRING, 12, "Twelve");
    CMenu inner;
    inner.CreatePopupMenu();
    inner.AppendMenu(MF_STRING, 20, "Twenty");
    popup.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(inner.Detach()), "More");
  }
  void TearDown() override {
    popup.DestroyMenu();
    owner.DestroyWindow();
    CMenu::DeleteTempMap();
    WindowTest::TearDown();
  }

  COwnerWnd owner;
  CMenu popup;
};

}  // namespace

TEST_F(MenuTrackingTest, TheHookSeesTheUpdatedMenuAndItsChoiceArrivesAsACommand) {
  std::vector<std::string> seen;
  CHookScope hook([&](HWND menuWindow) {
    const auto menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
    EXPECT_EQ(menu, popup.m_hMenu);
    char text[32] = {};
    GetMenuStringA(menu, 12, text, sizeof text, MF_BYCOMMAND);
    seen.push_back(text);
    EXPECT_EQ(GetMenuState(menu, 10, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(GetMenuState(menu, 11, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(GetMenuState(menu, 12, MF_BYCOMMAND), MF_CHECKED | MFT_RADIOCHECK);
    EXPECT_FALSE(platform::ui::ChooseMenuCommand(menuWindow, 10));    // greyed
    EXPECT_FALSE(platform::ui::ChooseMenuPosition(menuWindow, 2));    // separator
    EXPECT_FALSE(platform::ui::ChooseMenuPosition(menuWindow, 4));    // a submenu opens, it is no choice
    EXPECT_TRUE(platform::ui::ChooseMenuCommand(menuWindow, 11));
  });
  EXPECT_TRUE(popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, 100, 120, &owner));
  EXPECT_EQ(seen, std::vector<std::string>{"Renamed"});
  EXPECT_TRUE(owner.commands.empty());  // posted, not yet taken from the queue
  window_test::Pump();
  EXPECT_EQ(owner.commands, std::vector<UINT>{11});
}

TEST_F(MenuTrackingTest, ReturnCommandAndNoNotifyGiveTheChoiceWithoutMessages) {
  struct Case {
    const char* what;
    UINT flags;
    std::function<void(HWND)> answer;
    BOOL result;
    std::vector<UINT> commands;
    int initialised;
  } const cases[] = {
      {"return the command", TPM_RETURNCMD, [](HWND w) { platform::ui::ChooseMenuCommand(w, 20); }, 20, {}, 2},
      {"no notify", TPM_RETURNCMD | TPM_NONOTIFY, [](HWND w) { platform::ui::ChooseMenuPosition(w, 1); }, 11, {}, 0},
      {"cancelled", 0, [](HWND) { EndMenu(); }, FALSE, {}, 1},
      {"escape closes", TPM_RETURNCMD, [](HWND w) { SendMessageA(w, WM_COMMAND, IDCANCEL, 0); }, 0, {}, 1},
      {"a click on an item", 0,
       [](HWND w) {
         const RECT row = platform::ui::MenuItemRect(w, 3);
         POINT point{row.left + 5, row.top + 5};
         ClientToScreen(w, &point);
         platform::ui::InjectClick(point);
       },
       TRUE, {12}, 1},
  };
  for (const Case& c : cases) {
    owner.commands.clear();
    owner.popupsInitialised = 0;
    SCOPED_TRACE(c.what);
    CHookScope hook([&](HWND w) { c.answer(w); });
    EXPECT_EQ(popup.TrackPopupMenu(c.flags, 100, 120, &owner), c.result) << c.what;
    window_test::Pump();
    EXPECT_EQ(owner.commands, c.commands) << c.what;
    EXPECT_EQ(owner.popupsInitialised, c.initialised) << c.what;
  }
}

// A submenu opens when the mouse rests on its row or the arrow keys reach it; its items are
// then chosen as the menu's own, and going back to another row closes it.
TEST_F(MenuTrackingTest, ASubmenuOpensOnHoverAndByKeysAndItsItemsAreChosen) {
  const auto moveTo = [](HWND w, UINT position) {
    const RECT row = platform::ui::MenuItemRect(w, position);
    POINT point{row.left + 5, row.top + 5};
    ClientToScreen(w, &point);
    platform::ui::InjectMouse(platform::ui::MouseAction::kMove, point);
    return point;
  };
  const auto keys = [](std::vector<UINT> pressed) {
    for (UINT key : pressed) platform::ui::InjectKeyPress(key);
  };
  struct Case {
    const char* what;
    std::function<void(HWND)> inMenu;           // the menu's own answer
    std::function<void(HWND, HWND)> inSubmenu;  // the submenu and the menu it opened from
    UINT chosen;
  } const cases[] = {
      {"hover opens, a click chooses", [&](HWND w) { moveTo(w, 4); },
       [&](HWND w, HWND) { platform::ui::InjectClick(moveTo(w, 0)); }, 20},
      {"a click on the row opens it too", [&](HWND w) { platform::ui::InjectClick(moveTo(w, 4)); },
       [&](HWND w, HWND) { platform::ui::InjectClick(moveTo(w, 0)); }, 20},
      {"Up reaches it, Right opens, Enter chooses", [&](HWND) { keys({VK_UP, VK_RIGHT}); },
       [&](HWND, HWND) { keys({VK_DOWN, VK_RETURN}); }, 20},
      {"Left goes back, the menu's own item is chosen", [&](HWND) { keys({VK_UP, VK_RETURN}); },
       [&](HWND, HWND) { keys({VK_LEFT, VK_UP, VK_RETURN}); }, 12},
      {"the mouse back on another row closes it", [&](HWND w) { moveTo(w, 4); },
       [&](HWND, HWND from) { platform::ui::InjectClick(moveTo(from, 1)); }, 11},
      {"Escape closes the submenu, then the menu", [&](HWND) { keys({VK_UP, VK_RIGHT}); },
       [&](HWND, HWND) { keys({VK_ESCAPE, VK_ESCAPE}); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int opened = 0;
    HWND outer = nullptr;
    CHookScope hook([&](HWND w) {
      const auto menu = reinterpret_cast<HMENU>(SendMessageA(w, MN_GETHMENU, 0, 0));
      if (menu == popup.m_hMenu) {
        outer = w;
        c.inMenu(w);
        return;
      }
      EXPECT_EQ(menu, GetSubMenu(popup.m_hMenu, 4));
      RECT sub{};
      RECT from{};
      GetWindowRect(w, &sub);
      GetWindowRect(outer, &from);
      EXPECT_GE(sub.left, from.right - 2);  // beside the row it opened from
      ++opened;
      c.inSubmenu(w, outer);
    });
    EXPECT_EQ(static_cast<UINT>(popup.TrackPopupMenu(TPM_RETURNCMD, 100, 120, &owner)), c.chosen);
    EXPECT_EQ(opened, 1);
    window_test::Pump();
  }
}

TEST_F(MenuTrackingTest, WithoutHookTheMenuClosesWithNoChoiceAndSaysSo) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(popup.TrackPopupMenu(TPM_RETURNCMD, 100, 120, &owner), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Popup menu"), std::string::npos) << said;
  EXPECT_FALSE(TrackPopupMenu(nullptr, 0, 0, 0, 0, owner.m_hWnd, nullptr));
}

TEST_F(MenuTrackingTest, AClickOnTheMenuBarOpensItsPopupAndTheChoiceIsACommand) {
  CMenu bar;
  bar.LoadMenu(5000);
  ASSERT_TRUE(owner.SetMenu(&bar));
  bar.Detach();  // the window owns it now
  const std::vector<RECT> items = platform::ui::MenuBarItemRects(owner.m_hWnd);
  ASSERT_EQ(items.size(), 2u);
  RECT window{};
  owner.GetWindowRect(&window);
  HMENU opened = nullptr;
  CHookScope hook([&](HWND w) {
    opened = reinterpret_cast<HMENU>(SendMessageA(w, MN_GETHMENU, 0, 0));
    platform::ui::ChooseMenuCommand(w, 201);
  });
  platform::ui::InjectClick(POINT{window.left + items[1].left + 4, window.top + items[1].top + 4});
  window_test::Pump();
  EXPECT_EQ(opened, GetSubMenu(GetMenu(owner.m_hWnd), 1));
  EXPECT_EQ(owner.popupsInitialised, 1);
  EXPECT_EQ(owner.commands, std::vector<UINT>{201});

  // The bar is drawn in the frame: its background colour under the first item's padding.
  const auto picture = platform::ui::RenderWindow(owner.m_hWnd);
  ASSERT_TRUE(picture);
  const COLORREF pixel = platform::ColorFromPixel(picture->PixelAt(items[0].left + 1, items[0].top + 1));
  EXPECT_EQ(pixel, GetSysColor(COLOR_MENUBAR));
}

// A menu takes the keyboard focus only while it is open: the window that had it has it again
// when the chosen command arrives, so the keys after the choice go where they went before.
TEST_F(MenuTrackingTest, TheFocusComesBackToTheWindowThatHadIt) {
  const HWND child = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, owner.GetSafeHwnd(), nullptr,
                                     nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  SetFocus(child);
  ASSERT_EQ(GetFocus(), child);
  HWND focusWhileOpen = nullptr;
  CHookScope hook([&](HWND w) {
    focusWhileOpen = GetFocus();
    platform::ui::ChooseMenuCommand(w, 11);
  });
  EXPECT_TRUE(popup.TrackPopupMenu(TPM_LEFTALIGN, 100, 120, &owner));
  EXPECT_NE(focusWhileOpen, child);
  EXPECT_EQ(GetFocus(), child);
  window_test::Pump();
  EXPECT_EQ(owner.commands, std::vector<UINT>{11});
  EXPECT_EQ(GetFocus(), child);
}

// With one submenu open, the mouse on the row of another closes the first and opens the
// second; the choice made there closes every menu, and no submenu stays behind.
TEST_F(MenuTrackingTest, TheMouseOnAnotherSubmenusRowSwitchesSubmenus) {
  CMenu menu;
  menu.CreatePopupMenu();
  const char* names[] = {"First", "Second"};
  for (UINT i = 0; i < 2; ++i) {
    CMenu inner;
    inner.CreatePopupMenu();
    inner.AppendMenu(MF_STRING, 30 + i, names[i]);
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(inner.Detach()), names[i]);
  }
  const auto moveTo = [](HWND w, UINT position) {
    const RECT row = platform::ui::MenuItemRect(w, position);
    POINT point{row.left + 5, row.top + 5};
    ClientToScreen(w, &point);
    platform::ui::InjectMouse(platform::ui::MouseAction::kMove, point);
    return point;
  };
  HWND outer = nullptr;
  std::vector<HMENU> opened;
  std::vector<HWND> submenuWindows;
  CHookScope hook([&](HWND w) {
    const auto shown = reinterpret_cast<HMENU>(SendMessageA(w, MN_GETHMENU, 0, 0));
    if (shown == menu.m_hMenu) {
      outer = w;
      moveTo(w, 0);
      return;
    }
    opened.push_back(shown);
    submenuWindows.push_back(w);
    if (shown == GetSubMenu(menu.m_hMenu, 0)) {
      moveTo(outer, 1);
      window_test::Pump();
      if (!platform::ui::IsDialogEnded(w)) {
        ADD_FAILURE() << "the first submenu stayed open with the mouse on the second's row";
        EndMenu();
      }
      return;
    }
    platform::ui::InjectClick(moveTo(w, 0));
  });
  EXPECT_EQ(static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD, 100, 120, &owner)), 31u);
  window_test::Pump();
  EXPECT_EQ(opened, (std::vector<HMENU>{GetSubMenu(menu.m_hMenu, 0), GetSubMenu(menu.m_hMenu, 1)}));
  for (HWND w : submenuWindows) EXPECT_FALSE(IsWindow(w) && IsWindowVisible(w)) << "a submenu stayed on the screen";
  menu.DestroyMenu();
}

// A press anywhere outside the open menus closes all of them, a submenu and the menu it opened
// from alike, with no choice; the press is not passed on to the window under it. The release
// of the press on the menu bar that opened a menu leaves it open.
TEST_F(MenuTrackingTest, APressOutsideTheMenusClosesThemAllAndGoesNoFurther) {
  CMenu bar;
  bar.LoadMenu(5000);
  ASSERT_TRUE(owner.SetMenu(&bar));
  bar.Detach();  // the window owns it now
  const std::vector<RECT> items = platform::ui::MenuBarItemRects(owner.m_hWnd);
  ASSERT_EQ(items.size(), 2u);
  RECT window{};
  owner.GetWindowRect(&window);
  RECT client{};
  owner.GetClientRect(&client);
  POINT onPage{client.right - 20, client.bottom - 20};  // clear of the menus opened at 100,120
  owner.ClientToScreen(&onPage);
  const auto moveTo = [](HWND w, UINT position) {
    const RECT row = platform::ui::MenuItemRect(w, position);
    POINT point{row.left + 5, row.top + 5};
    ClientToScreen(w, &point);
    platform::ui::InjectMouse(platform::ui::MouseAction::kMove, point);
  };
  struct Case {
    const char* what;
    bool fromBar;
    bool openSubmenu;
  } const cases[] = {
      {"a popup menu", false, false},
      {"a popup menu and its submenu", false, true},
      {"a menu-bar menu after the release of its opening click", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    owner.commands.clear();
    owner.presses = 0;
    std::vector<HWND> shown;
    CHookScope hook([&](HWND w) {
      shown.push_back(w);
      if (c.openSubmenu && shown.size() == 1) {
        moveTo(w, 4);  // the submenu's hook takes it from here
        return;
      }
      window_test::Pump();
      if (platform::ui::IsDialogEnded(w)) {
        ADD_FAILURE() << "the menu closed before the press outside it";
        return;
      }
      platform::ui::InjectClick(onPage);
      window_test::Pump();
      if (!platform::ui::IsDialogEnded(w) || !platform::ui::IsDialogEnded(shown.front())) {
        ADD_FAILURE() << "a menu stayed open after a press outside every menu";
        EndMenu();
      }
    });
    if (c.fromBar)
      platform::ui::InjectClick(POINT{window.left + items[1].left + 4, window.top + items[1].top + 4});
    else
      EXPECT_EQ(popup.TrackPopupMenu(TPM_RETURNCMD, 100, 120, &owner), 0);
    window_test::Pump();
    EXPECT_EQ(shown.size(), c.openSubmenu ? 2u : 1u);
    for (HWND w : shown) EXPECT_FALSE(IsWindow(w) && IsWindowVisible(w)) << "a menu stayed on the screen";
    EXPECT_TRUE(owner.commands.empty());
    EXPECT_EQ(owner.presses, 0) << "the press that closed the menus reached the window under them";
  }
}

// The menu bar from the keys: Alt pressed and let go alone selects it, and the keys after it
// go through the menus, never to the window with the focus; a menu opened by the keys has no
// row lit, so that the first Down lights its first item; Left and Right go on to the next
// menu of the bar; a letter chooses the item it marks.
TEST_F(MenuTrackingTest, AltAloneSelectsTheBarAndTheKeysGoThroughItsMenus) {
  CMenu bar;
  bar.LoadMenu(5000);  // "File(&F)" with "New(&N)", "Open(&O)" ...; "View(&V)" with 200, 201
  ASSERT_TRUE(owner.SetMenu(&bar));
  const HMENU menu = bar.Detach();  // the window owns it now
  const HWND focused = CreateWindowExA(0, "Recorder", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, owner.m_hWnd,
                                       nullptr, nullptr, nullptr);
  const auto press = [](std::vector<UINT> keys) {
    for (UINT key : keys) platform::ui::InjectKeyPress(key);
  };
  const auto withAlt = [](UINT key) {
    platform::ui::InjectKey(VK_MENU, true);
    platform::ui::InjectKeyPress(key);
    platform::ui::InjectKey(VK_MENU, false);
  };
  struct Case {
    const char* what;
    std::function<void()> before;                   // the keys before any menu opens
    std::vector<std::function<void()>> inMenus;     // the keys in each menu as it opens
    std::vector<HMENU> opened;
    std::vector<UINT> commands;
  } const cases[] = {
      {"Alt, Right, Down opens View; Left goes to File, whose second item Down Down reaches",
       [&] { press({VK_MENU, VK_RIGHT, VK_DOWN}); },
       {[&] { press({VK_LEFT}); }, [&] { press({VK_DOWN, VK_DOWN, VK_RETURN}); }},
       {GetSubMenu(menu, 1), GetSubMenu(menu, 0)},
       {101}},
      {"Left and Right come round the ends of the bar", [&] { press({VK_MENU, VK_LEFT, VK_RETURN}); },
       {[&] { press({VK_RIGHT}); }, [&] { press({VK_DOWN, VK_RETURN}); }},
       {GetSubMenu(menu, 1), GetSubMenu(menu, 0)},
       {100}},
      {"a letter opens the menu it marks on the bar and chooses the item it marks in it",
       [&] { press({VK_MENU, 'F'}); }, {[&] { press({'O'}); }}, {GetSubMenu(menu, 0)}, {101}},
      {"Alt with the bar's letter opens its menu as well", [&] { withAlt('F'); }, {[&] { press({'X'}); }},
       {GetSubMenu(menu, 0)}, {102}},
      {"Alt in an open menu leaves the menus", [&] { press({VK_MENU, 'F'}); }, {[&] { press({VK_MENU}); }},
       {GetSubMenu(menu, 0)}, {}},
      {"Escape leaves the bar with no menu opened", [&] { press({VK_MENU, VK_ESCAPE}); }, {}, {}, {}},
      {"Alt again leaves it too", [&] { press({VK_MENU, VK_MENU}); }, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    owner.commands.clear();
    window_test::Log().clear();
    SetActiveWindow(owner.m_hWnd);
    SetFocus(focused);
    std::vector<HMENU> opened;
    bool barShowsTheMenu = true;
    CHookScope hook([&](HWND w) {
      const auto shown = reinterpret_cast<HMENU>(SendMessageA(w, MN_GETHMENU, 0, 0));
      opened.push_back(shown);
      const int index = shown == GetSubMenu(menu, 0) ? 0 : 1;
      barShowsTheMenu = barShowsTheMenu && (GetMenuState(menu, static_cast<UINT>(index), MF_BYPOSITION) & MF_HILITE);
      if (opened.size() <= c.inMenus.size()) c.inMenus[opened.size() - 1]();
      else EndMenu();
    });
    c.before();
    window_test::Pump();
    press({VK_DOWN});  // after the menus: this one reaches the window with the focus
    window_test::Pump();
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(owner.commands, c.commands);
    EXPECT_TRUE(barShowsTheMenu) << "the bar's item of an open menu is drawn selected";
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE) << i;
    std::vector<WPARAM> keysSeen;
    for (const window_test::Recorded& entry : window_test::Log())
      if (entry.hwnd == focused && entry.message == WM_KEYDOWN) keysSeen.push_back(entry.wParam);
    EXPECT_EQ(keysSeen, std::vector<WPARAM>{VK_DOWN}) << "only the key after the menus reaches the focus";
  }
}

// Alt or F10 selects the bar only alone: with a key between its press and its release (an
// Alt+letter accelerator) the keys stay where they are, and so they do when an accelerator
// takes F10 itself.
TEST_F(MenuTrackingTest, AltWithAnotherKeyOrATakenF10SelectsNoBar) {
  CMenu bar;
  bar.LoadMenu(5000);
  ASSERT_TRUE(owner.SetMenu(&bar));
  bar.Detach();
  const HWND focused = CreateWindowExA(0, "Recorder", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, owner.m_hWnd,
                                       nullptr, nullptr, nullptr);
  SetActiveWindow(owner.m_hWnd);
  SetFocus(focused);
  int opened = 0;
  CHookScope hook([&](HWND) {
    ++opened;
    EndMenu();
  });
  platform::ui::InjectKey(VK_MENU, true);
  platform::ui::InjectKeyPress(VK_SHIFT);
  platform::ui::InjectKey(VK_MENU, false);
  platform::ui::InjectKeyPress(VK_RIGHT);
  window_test::Pump();
  // F10 taken on its way (as an accelerator takes it) never reaches the window's default
  // handling: its release selects nothing.
  platform::ui::InjectKeyPress(VK_F10);
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_SYSKEYDOWN && message.wParam == VK_F10) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  platform::ui::InjectKeyPress(VK_LEFT);
  window_test::Pump();
  EXPECT_EQ(opened, 0);
  std::vector<WPARAM> keysSeen;
  for (const window_test::Recorded& entry : window_test::Log())
    if (entry.hwnd == focused && entry.message == WM_KEYDOWN) keysSeen.push_back(entry.wParam);
  EXPECT_EQ(keysSeen, (std::vector<WPARAM>{VK_RIGHT, VK_LEFT}));
}
