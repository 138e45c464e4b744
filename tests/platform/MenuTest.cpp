// Menus: resources, items and states, the CMenu wrapper, the menu bar of a window.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/MenuTemplate.h"
#include "platform/win/CodePage.h"
#include "platform/win/Display.h"
#include "platform/win/Locale.h"

namespace {

using window_test::WindowTest;

// Reads one item's text by position. The buffer starts zeroed, so a position with no item reads as
// an empty string, and text of 128 bytes or more is cut to fit.
std::string TextAt(HMENU menu, UINT position) {
  char text[128] = {};
  GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
  return text;
}

// "File(&F)[New(&N),Open(&O)\tCtrl+O,-,Recent[First,Second],-,Quit(&X)]" for a menu.
std::string Describe(HMENU menu) {
  std::string out;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (i) out += ",";
    if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) {
      out += "-";
      continue;
    }
    out += TextAt(menu, static_cast<UINT>(i));
    // GetSubMenu gives null for a plain command item, so only popups get brackets. The recursion
    // writes nested popups the same way, and an empty popup would read as "[]".
    if (HMENU sub = GetSubMenu(menu, i)) out += "[" + Describe(sub) + "]";
  }
  return out;
}

}  // namespace

TEST(MenuResource, LoadsTheMenuOfTheThreadLanguageWithItsStructureAndFlags) {
  // The UI language belongs to the thread and outlives the test, so it is saved here and put back
  // once both languages have been loaded.
  const LANGID before = GetThreadUILanguage();
  SetThreadUILanguage(LANG_ENGLISH_US);
  const HMENU menu = LoadMenuA(nullptr, MAKEINTRESOURCE(5000));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Describe(menu), "File(&F)[New(&N),Open(&O)\tCtrl+O,-,Recent[First,Second],-,Quit(&X)],View(&V)[Chinese,English]");
  const HMENU file = GetSubMenu(menu, 0);
  EXPECT_EQ(GetMenuItemID(file, 1), 101u);
  EXPECT_EQ(GetMenuItemID(file, 2), 0u);                      // separator
  EXPECT_EQ(GetMenuItemID(file, 3), static_cast<UINT>(-1));  // submenu
  // The top level holds only the two popups, so finding 111 and 102 from it shows that a search by
  // command goes down into submenus, while a search by position stays in the menu it is given.
  EXPECT_EQ(GetMenuState(menu, 111, MF_BYCOMMAND), MF_GRAYED);
  EXPECT_EQ(GetMenuState(menu, 102, MF_BYCOMMAND), MF_CHECKED);
  // For an item that opens a submenu, the low byte holds the flags and the high byte the number of
  // items in the submenu: Recent has two, so the state is MF_POPUP plus 0x200.
  EXPECT_EQ(GetMenuState(file, 3, MF_BYPOSITION), MF_POPUP | (2u << 8));
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_FALSE(IsMenu(file));  // submenus go with their menu

  SetThreadUILanguage(LANG_CHINESE_SIMPLIFIED);
  const HMENU chinese = LoadMenuA(nullptr, MAKEINTRESOURCE(5000));
  // The A functions give text in the ANSI code page, so the UTF-8 literal is converted before the
  // comparison.
  EXPECT_EQ(TextAt(chinese, 0), platform::Utf8ToAnsi("文件(&F)"));
  DestroyMenu(chinese);
  SetThreadUILanguage(before);

  EXPECT_EQ(LoadMenuA(nullptr, MAKEINTRESOURCE(4999)), nullptr);
}

TEST(MenuResource, RefusesTruncatedOrTooDeepTemplates) {
  std::vector<platform::ui::MenuTemplateItem> items(1);
  items[0].flags = MF_POPUP;
  items[0].text = u"P";
  items[0].children.resize(1);
  items[0].children[0].id = 7;
  items[0].children[0].text = u"Seven";
  const std::vector<BYTE> whole = platform::ui::WriteMenuTemplate(items);
  // Tries each proper prefix of a valid template, from zero bytes up to one byte short, so a cut
  // in the header, in the flags or in the middle of a text must give null rather than a partial
  // menu.
  for (std::size_t size = 0; size < whole.size(); ++size)
    EXPECT_EQ(platform::ui::LoadMenuFromBytes(whole.data(), size), nullptr) << size;
  // The same bytes at full length must load, which shows that the refusals above came from the
  // missing bytes and not from a bad template.
  const HMENU menu = platform::ui::LoadMenuFromBytes(whole.data(), whole.size());
  EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 0), 0), 7u);
  DestroyMenu(menu);

  // Popups nested past the limit: every level a popup whose last item is the next popup.
  std::vector<BYTE> deep = {0, 0, 0, 0};
  // Each level adds six bytes: the little-endian flag word 0x0090, which is MF_POPUP with the
  // last-item bit 0x80, then "P" and its terminator in UTF-16. A popup entry carries no command
  // id, so the next level follows directly.
  for (int level = 0; level < 40; ++level) deep.insert(deep.end(), {0x90, 0, 'P', 0, 0, 0});
  EXPECT_EQ(platform::ui::LoadMenuFromBytes(deep.data(), deep.size()), nullptr);
}

TEST(MenuOperations, ItemsAndStatesFollowEachCall) {
  CMenu bar;
  ASSERT_TRUE(bar.CreateMenu());
  CMenu popup;
  ASSERT_TRUE(popup.CreatePopupMenu());
  popup.AppendMenu(MF_STRING, 10, "Ten");
  popup.AppendMenu(MF_SEPARATOR);
  popup.AppendMenu(MF_STRING | MF_GRAYED, 12, "Twelve");
  // Detach hands the popup to the bar. Without it the local CMenu would still own the handle and
  // destroy it a second time at the end of the test.
  ASSERT_TRUE(bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), "Popup"));
  CMenu* sub = bar.GetSubMenu(0);
  ASSERT_NE(sub, nullptr);

  // The steps form one sequence, not separate cases: each works on the menu the one before it
  // left, so adding or moving a step changes the expected text of those after it. The result is a
  // DWORD because some calls return success, others the item's former state, or -1 when there is
  // no such item.
  struct Step {
    const char* what;
    std::function<DWORD()> call;
    DWORD result;
    const char* after;
  } const steps[] = {
      {"insert by position", [&] { return sub->InsertMenu(0, MF_BYPOSITION | MF_STRING, 9, "Nine"); }, TRUE,
       "Popup[Nine,Ten,-,Twelve]"},
      {"insert by command goes before it", [&] { return sub->InsertMenu(12, MF_BYCOMMAND, 11, "Eleven"); }, TRUE,
       "Popup[Nine,Ten,-,Eleven,Twelve]"},
      {"modify keeps the place", [&] { return bar.ModifyMenu(12, MF_BYCOMMAND | MF_STRING, 13, "#FavStyle#"); }, TRUE,
       "Popup[Nine,Ten,-,Eleven,#FavStyle#]"},
      {"enable gives the old state", [&] { return bar.EnableMenuItem(10, MF_GRAYED); }, MF_ENABLED,
       "Popup[Nine,Ten,-,Eleven,#FavStyle#]"},
      {"check gives the old check", [&] { return bar.CheckMenuItem(10, MF_CHECKED); }, MF_UNCHECKED,
       "Popup[Nine,Ten,-,Eleven,#FavStyle#]"},
      {"missing item", [&] { return bar.EnableMenuItem(99, MF_GRAYED); }, static_cast<DWORD>(-1),
       "Popup[Nine,Ten,-,Eleven,#FavStyle#]"},
      {"remove by position", [&] { return sub->RemoveMenu(2, MF_BYPOSITION); }, TRUE, "Popup[Nine,Ten,Eleven,#FavStyle#]"},
      {"delete by command in a submenu", [&] { return bar.DeleteMenu(9, MF_BYCOMMAND); }, TRUE,
       "Popup[Ten,Eleven,#FavStyle#]"},
      {"delete past the end", [&] { return sub->DeleteMenu(7, MF_BYPOSITION); }, FALSE, "Popup[Ten,Eleven,#FavStyle#]"},
  };
  for (const Step& step : steps) {
    // The call has to run before Describe, which then checks the whole bar, so a change to the
    // wrong item shows up as well.
    EXPECT_EQ(step.call(), step.result) << step.what;
    EXPECT_EQ(Describe(bar), step.after) << step.what;
  }
  // Greying and checking were separate steps, and both flags must still be there: neither call may
  // overwrite the other's bit.
  EXPECT_EQ(bar.GetMenuState(10, MF_BYCOMMAND), MF_GRAYED | MF_CHECKED);
  EXPECT_EQ(bar.GetMenuState(13, MF_BYCOMMAND), MF_ENABLED);  // ModifyMenu replaced the greyed state too

  EXPECT_TRUE(sub->CheckMenuRadioItem(0, 2, 1, MF_BYPOSITION));
  EXPECT_EQ(sub->GetMenuState(1, MF_BYPOSITION), MF_CHECKED | MFT_RADIOCHECK);
  // Ten was checked by an earlier step, so this shows that the radio call clears the rest of its
  // range 0 to 2. The mask leaves Ten's greying out of the comparison.
  EXPECT_EQ(sub->GetMenuState(0, MF_BYPOSITION) & MF_CHECKED, 0u);

  CString text;
  EXPECT_EQ(bar.GetMenuString(11, text, MF_BYCOMMAND), 6);
  EXPECT_EQ(text, "Eleven");
  char small[4] = {};
  // The size counts the terminator, so four bytes hold three characters, and the return value is
  // the length copied, not the full length of six.
  EXPECT_EQ(bar.GetMenuString(11, small, sizeof small, MF_BYCOMMAND), 3);
  EXPECT_STREQ(small, "Ele");

  // A removed popup survives for its new owner; a deleted one is destroyed.
  const HMENU removed = bar.GetSubMenu(0)->m_hMenu;
  EXPECT_TRUE(bar.RemoveMenu(0, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(removed));
  // Appending the removed popup gives it an owner again, which is why the deletion that follows
  // destroys it.
  EXPECT_TRUE(bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(removed), "Again"));
  EXPECT_TRUE(bar.DeleteMenu(0, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(removed));
  EXPECT_FALSE(bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(removed), "Stale"));
  // The wrappers that GetSubMenu returned are temporary, so this comes last, after the final use
  // of sub.
  CMenu::DeleteTempMap();
}

TEST(MenuOperations, CMenuOwnsWhatItHoldsAndFromHandleFindsIt) {
  HMENU handle = nullptr;
  {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(5000));
    handle = menu.m_hMenu;
    // While a CMenu holds a handle, FromHandle returns that very object and not a new wrapper.
    EXPECT_EQ(CMenu::FromHandle(handle), &menu);
    EXPECT_FALSE(menu.Attach(CreateMenu()));  // already holds one
  }
  EXPECT_FALSE(IsMenu(handle));
  CMenu kept;
  kept.CreatePopupMenu();
  const HMENU detached = kept.Detach();
  CMenu* temporary = CMenu::FromHandle(detached);
  // Detach also ends the link between handle and object, so FromHandle now has to make a temporary
  // wrapper.
  EXPECT_NE(temporary, &kept);
  EXPECT_EQ(temporary->m_hMenu, detached);
  CMenu::DeleteTempMap();
  // Temporary wrappers do not own their handle: dropping them leaves the menu alive, and the test
  // must destroy it itself.
  EXPECT_TRUE(IsMenu(detached));
  DestroyMenu(detached);
}

class MenuBarTest : public WindowTest {};

TEST_F(MenuBarTest, TheBarTakesARowAboveTheClientAreaAndGoesWithTheWindow) {
  const HWND hwnd = Top();
  RECT before{};
  GetClientRect(hwnd, &before);
  const HMENU menu = LoadMenuA(nullptr, MAKEINTRESOURCE(5000));
  ASSERT_TRUE(SetMenu(hwnd, menu));
  EXPECT_EQ(GetMenu(hwnd), menu);
  RECT after{};
  GetClientRect(hwnd, &after);
  // Both heights are client heights, so their difference is exactly the row the bar took from the
  // client area.
  EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU));

  RECT window{};
  GetWindowRect(hwnd, &window);
  const std::vector<RECT> items = platform::ui::MenuBarItemRects(hwnd);
  ASSERT_EQ(items.size(), 2u);
  // The item rectangles are relative to the window's top left corner while WM_NCHITTEST takes
  // screen coordinates, so the window's origin is added. Three pixels in keeps the point off the
  // item's edge.
  const POINT onView{window.left + items[1].left + 3, window.top + items[1].top + 3};
  EXPECT_EQ(SendMessageA(hwnd, WM_NCHITTEST, 0, MAKELPARAM(onView.x, onView.y)), HTMENU);

  const HMENU system = GetSystemMenu(hwnd, FALSE);
  // Asking again must give the same handle, so that changes such as the separator appended next
  // stay with the window's own system menu.
  EXPECT_EQ(GetSystemMenu(hwnd, FALSE), system);
  EXPECT_TRUE(AppendMenuA(system, MF_SEPARATOR, 0, nullptr));
  // The window owns both the menu set on it and its system menu, so the test destroys neither, and
  // both handles must be dead afterwards.
  DestroyWindow(hwnd);
  EXPECT_FALSE(IsMenu(menu));
  EXPECT_FALSE(IsMenu(system));
}
