// Where a menu's items are on the screen, for scripts that click as a person would: a click
// at the middle of an item's rectangle picks that item, on the menu bar and on an open popup.
#include <gtest/gtest.h>

#include <vector>

#include "WindowTestSupport.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuTracking.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Wnd.h"

namespace {

class CCommandRecorder : public CWnd {
 public:
  std::vector<UINT> commands;

 protected:
  void OnCommandRange(UINT id) { commands.push_back(id); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCommandRecorder, CWnd)
  ON_COMMAND_RANGE(1, 300, OnCommandRange)
END_MESSAGE_MAP()

POINT Middle(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class MenuItemRectTest : public window_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300, nullptr, nullptr));
    CMenu bar;
    ASSERT_TRUE(bar.LoadMenu(5000));
    ASSERT_TRUE(owner.SetMenu(&bar));
    bar.Detach();  // the window owns it now
  }
  void TearDown() override {
    platform::ui::SetModalHook({});
    owner.DestroyWindow();
    WindowTest::TearDown();
  }

  CCommandRecorder owner;
};

}  // namespace

TEST_F(MenuItemRectTest, AClickInTheMiddleOfAnItemsRectanglePicksIt) {
  const HMENU bar = GetMenu(owner.m_hWnd);
  RECT first{}, second{}, none{};
  ASSERT_TRUE(GetMenuItemRect(owner.m_hWnd, bar, 0, &first));
  ASSERT_TRUE(GetMenuItemRect(owner.m_hWnd, bar, 1, &second));
  EXPECT_EQ(first.right, second.left);
  EXPECT_FALSE(GetMenuItemRect(owner.m_hWnd, bar, 2, &none));
  const HMENU popup = GetSubMenu(bar, 1);
  EXPECT_FALSE(GetMenuItemRect(nullptr, popup, 0, &none));  // not open

  // The bar's second item opens its popup; the middle of the popup's first item chooses it.
  HMENU opened = nullptr;
  platform::ui::SetModalHook([&](HWND menuWindow) {
    opened = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
    RECT item{};
    ASSERT_TRUE(GetMenuItemRect(nullptr, opened, 0, &item));
    platform::ui::InjectClick(Middle(item));
  });
  platform::ui::InjectClick(Middle(second));
  window_test::Pump();
  EXPECT_EQ(opened, popup);
  EXPECT_EQ(owner.commands, std::vector<UINT>{GetMenuItemID(popup, 0)});
  EXPECT_FALSE(GetMenuItemRect(nullptr, popup, 0, &none));  // closed again
}

// A submenu's state carries its item count in the high byte; with eight items that byte
// holds the separator bit, and the row must still be a full row.
TEST_F(MenuItemRectTest, ASubmenuOfEightItemsIsAFullRow) {
  CMenu popup;
  ASSERT_TRUE(popup.CreatePopupMenu());
  CMenu eight;
  ASSERT_TRUE(eight.CreatePopupMenu());
  for (UINT i = 0; i < 8; ++i) eight.AppendMenu(MF_STRING, 100 + i, "item");
  popup.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(eight.Detach()), "Eight");
  popup.AppendMenu(MF_STRING, 200, "After");
  RECT submenuRow{}, afterRow{};
  platform::ui::SetModalHook([&](HWND) {
    GetMenuItemRect(nullptr, popup.m_hMenu, 0, &submenuRow);
    GetMenuItemRect(nullptr, popup.m_hMenu, 1, &afterRow);
    EndMenu();
  });
  popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, 100, 100, &owner);
  window_test::Pump();
  EXPECT_GT(afterRow.bottom - afterRow.top, 0);
  EXPECT_EQ(submenuRow.bottom - submenuRow.top, afterRow.bottom - afterRow.top);
}
