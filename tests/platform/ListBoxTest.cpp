// The list box: its message protocol, the user's choices by mouse and keys, its look.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListBoxControl.h"
#include "platform/ui/Render.h"
#include "platform/ui/SysColors.h"
#include "platform/win/Clock.h"

using window_test::Log;

namespace {

// Drives list box controls with messages and with injected clicks and keys, then checks return
// values, items, notifications and pixels. Protocol tests pass tables of steps to Run, where each
// step works on the state the previous one left, so rows cannot be reordered freely. The user's
// choices are read from the WM_COMMAND messages logged for the parent, and the look from a
// rendered picture of the top window. Owner drawing is covered twice: with a plain parent
// procedure that records the requests, and with a framework list box that answers them itself.
LPARAM Text(const char* text) { return reinterpret_cast<LPARAM>(text); }
// The meaning depends on the message: a search starts at the first item, LB_INSERTSTRING appends,
// and LB_SETCURSEL clears the selection.
const WPARAM kNone = static_cast<WPARAM>(-1);

// One message to send and the result it must return.
struct Step {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT expected;
};

class ListBoxTest : public window_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    m_parent = Top("Recorder", WS_POPUP | WS_VISIBLE, {0, 0, 400, 300});
    // Handling the parent's start-up messages and clearing the log leaves each test with an empty
    // record.
    window_test::Pump();
    Log().clear();
  }

  // The rectangle gives edges in the parent's client area, while CreateWindowExA wants a width and
  // height: the default becomes 140 by 100. No border style is added here, so the client area
  // starts at the window's corner. A second list in the same parent should get its own id.
  HWND Make(DWORD style, RECT rect = {10, 10, 150, 110}, int id = 20) {
    return CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, m_parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
  }

  static void Run(HWND list, const std::vector<Step>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      // A failed expectation does not stop the loop, so the index shows which row of the table
      // went wrong; later rows may then fail as a consequence.
      SCOPED_TRACE(i);
      EXPECT_EQ(SendMessageA(list, steps[i].message, steps[i].wParam, steps[i].lParam), steps[i].expected);
    }
  }

  static std::vector<std::string> Items(HWND list) {
    std::vector<std::string> items;
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      // LB_GETTEXT is not told the buffer's size, so item texts used with this helper must stay
      // under 64 characters including the ending zero.
      char buffer[64] = {};
      SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), Text(buffer));
      items.emplace_back(buffer);
    }
    return items;
  }

  // The notification code is the high word of wParam and lParam is the sending control, which
  // keeps two lists in one parent apart. The whole log is read, so callers clear it before the
  // action they measure.
  std::vector<WORD> Notifications(HWND control) const {
    std::vector<WORD> codes;
    for (const auto& entry : Log())
      if (entry.hwnd == m_parent && entry.message == WM_COMMAND && reinterpret_cast<HWND>(entry.lParam) == control)
        codes.push_back(HIWORD(entry.wParam));
    return codes;
  }

  // The screen point in the middle of row `row` (counted from the top row shown).
  static POINT RowPoint(HWND list, int row) {
    // For a row height of 16, row 1 gives 16 + 8 = 24. The point is then turned into screen
    // coordinates, which the injected mouse input uses.
    const int height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    POINT point{20, row * height + height / 2};
    ClientToScreen(list, &point);
    return point;
  }

  HWND m_parent = nullptr;
};

TEST_F(ListBoxTest, ItemsSelectionSearchAndDataFollowTheProtocol) {
  HWND list = Make(0);
  // The first four successful inserts leave Gamma, Beta, alpha, delta. "First" goes in front and
  // moves the selected Beta from 1 to 2. A search for "g" starting after 3 looks at 4, 0 and then
  // 1. Deleting returns the number of items left, and deleting item 0 moves the selection from 3
  // to 2 along with its item.
  Run(list, {
                {LB_ADDSTRING, 0, Text("Beta"), 0},
                {LB_ADDSTRING, 0, Text("alpha"), 1},
                {LB_INSERTSTRING, 0, Text("Gamma"), 0},
                {LB_INSERTSTRING, kNone, Text("delta"), 3},  // -1 appends
                {LB_INSERTSTRING, 5, Text("x"), LB_ERR},     // past the end
                {LB_GETCOUNT, 0, 0, 4},
                {LB_SETCURSEL, 1, 0, 1},
                {LB_INSERTSTRING, 0, Text("First"), 0},
                {LB_GETCURSEL, 0, 0, 2},  // the selection stays on "Beta"
                {LB_FINDSTRING, kNone, Text("be"), 2},
                {LB_FINDSTRINGEXACT, kNone, Text("bet"), LB_ERR},
                {LB_FINDSTRINGEXACT, kNone, Text("BETA"), 2},
                {LB_FINDSTRING, 3, Text("g"), 1},  // starts after 3 and wraps around
                {LB_FINDSTRING, 1, Text("g"), 1},  // the start item is looked at last
                {LB_SELECTSTRING, kNone, Text("al"), 3},
                {LB_SELECTSTRING, kNone, Text("zz"), LB_ERR},
                {LB_GETCURSEL, 0, 0, 3},  // a failed search leaves the selection
                {LB_SETITEMDATA, 3, 0x77, LB_OKAY},
                {LB_GETITEMDATA, 3, 0, 0x77},
                {LB_SETITEMDATA, 9, 1, LB_ERR},
                {LB_GETITEMDATA, 9, 0, LB_ERR},
                {LB_GETTEXTLEN, 1, 0, 5},
                {LB_GETTEXTLEN, 9, 0, LB_ERR},
                {LB_GETTEXT, 9, Text("unused"), LB_ERR},
                {LB_DELETESTRING, 0, 0, 4},
                {LB_GETCURSEL, 0, 0, 2},
                {LB_GETITEMDATA, 2, 0, 0x77},  // the data moves with its item
                {LB_DELETESTRING, 2, 0, 3},
                {LB_GETCURSEL, 0, 0, LB_ERR},  // the selected item is gone
                {LB_DELETESTRING, 3, 0, LB_ERR},
                {LB_SETCURSEL, 3, 0, LB_ERR},
                {LB_SETCURSEL, 0, 0, 0},
                {LB_SETCURSEL, 3, 0, LB_ERR},
                {LB_GETCURSEL, 0, 0, 0},  // a bad index keeps the selection
                {LB_SETCURSEL, kNone, 0, LB_ERR},
                {LB_GETCURSEL, 0, 0, LB_ERR},  // -1 clears it
                {LB_SETITEMHEIGHT, 0, 256, LB_ERR},
                {LB_SETITEMHEIGHT, 0, 0, LB_ERR},
                {LB_SETITEMHEIGHT, 0, 21, LB_OKAY},
                {LB_GETITEMHEIGHT, 0, 0, 21},
            });
  // "First" and "alpha" were the two items deleted; the refused insert and deletes must have left
  // no trace.
  EXPECT_EQ(Items(list), (std::vector<std::string>{"Gamma", "Beta", "delta"}));
  Run(list, {
                {LB_RESETCONTENT, 0, 0, LB_OKAY},
                {LB_GETCOUNT, 0, 0, 0},
                {LB_GETCURSEL, 0, 0, LB_ERR},
                {LB_FINDSTRING, kNone, Text(""), LB_ERR},
                {LB_SELECTSTRING, kNone, Text("a"), LB_ERR},
            });
}

TEST_F(ListBoxTest, SortedListsPlaceAddedStringsCaseBlind) {
  HWND list = Make(LBS_SORT);
  // The result is the index where the string landed. "motor" goes between Alarm and pump at 1,
  // "alarm2" then takes 1 and pushes it down, and "ALARM" follows its equal at 1, ahead of the
  // longer "alarm2".
  Run(list, {
                {LB_ADDSTRING, 0, Text("pump"), 0},
                {LB_ADDSTRING, 0, Text("Alarm"), 0},
                {LB_ADDSTRING, 0, Text("motor"), 1},
                {LB_ADDSTRING, 0, Text("alarm2"), 1},
                {LB_ADDSTRING, 0, Text("ALARM"), 1},   // after its equal
                {LB_INSERTSTRING, 0, Text("zz"), 0},  // inserting places where asked
            });
  EXPECT_EQ(Items(list), (std::vector<std::string>{"zz", "Alarm", "ALARM", "alarm2", "motor", "pump"}));
}

TEST_F(ListBoxTest, TheTopIndexKeepsTheLastPageFullAndFollowsTheSelection) {
  // The style keeps the client at 100 pixels. Without it the list would be fitted to its default
  // row height at creation, before the height of 20 is set.
  HWND list = Make(LBS_NOINTEGRALHEIGHT, {10, 10, 150, 110});
  SendMessageA(list, LB_SETITEMHEIGHT, 0, 20);  // five rows
  for (int i = 0; i < 10; ++i) SendMessageA(list, LB_ADDSTRING, 0, Text(std::to_string(i).c_str()));
  // The rows run in order on one list. Ten items with five visible allow a top index of at most 5,
  // so asking for 9 gives 5. Selecting 1 scrolls up just far enough to show it, and selecting 8
  // scrolls down to 8 - 4 = 4. After item 9 is deleted, nine items allow at most 9 - 5 = 4.
  struct Case {
    UINT message;
    WPARAM wParam;
    LRESULT result;
    LRESULT top;
  } const cases[] = {
      {LB_SETTOPINDEX, 3, LB_OKAY, 3},  {LB_SETTOPINDEX, 9, LB_OKAY, 5},   {LB_SETTOPINDEX, 10, LB_ERR, 5},
      {LB_SETCURSEL, 1, 1, 1},          {LB_SETCURSEL, 8, 8, 4},           {WM_KEYDOWN, VK_HOME, 0, 0},
      {WM_KEYDOWN, VK_END, 0, 5},       {LB_DELETESTRING, 9, 9, 4},        {LB_RESETCONTENT, 0, LB_OKAY, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.message << " " << c.wParam);
    EXPECT_EQ(SendMessageA(list, c.message, c.wParam, 0), c.result);
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), c.top);
  }
}

TEST_F(ListBoxTest, WithoutNoIntegralHeightOnlyWholeRowsAreShown) {
  // Both lists ask for 101 pixels; only the style differs.
  HWND fitted = Make(0, {10, 10, 150, 111});
  HWND free = Make(LBS_NOINTEGRALHEIGHT, {160, 10, 300, 111}, 21);
  RECT client{};
  GetClientRect(fitted, &client);
  const LONG height = static_cast<LONG>(SendMessageA(fitted, LB_GETITEMHEIGHT, 0, 0));
  // The height is used as a divisor next, so the test stops here if it is 0.
  ASSERT_GT(height, 0);
  EXPECT_EQ(client.bottom % height, 0);
  // Fitting may take off less than one row. With rows of 16 pixels, 101 becomes 96, which is above
  // 101 - 16 = 85.
  EXPECT_GT(client.bottom, 101 - height);
  GetClientRect(free, &client);
  EXPECT_EQ(client.bottom, 101);
}

TEST_F(ListBoxTest, ClicksAndKeysNotifyTheParentOfTheUsersChoices) {
  // Whether two clicks make a double click depends on the time between them, so the clock moves
  // only when a step says so.
  platform::SetManualClock(5000, 0);
  HWND list = Make(LBS_NOTIFY);
  for (const char* text : {"Off", "Serial", "Ethernet"}) SendMessageA(list, LB_ADDSTRING, 0, Text(text));
  // Injected input waits in the queue, so the helper pumps before the results are read.
  const auto click = [&](int row) {
    platform::ui::InjectClick(RowPoint(list, row));
    window_test::Pump();
  };
  const auto key = [&](UINT vk) {
    platform::ui::InjectKeyPress(vk);
    window_test::Pump();
  };
  // Each step builds on the selection and the time of the last click left by the steps before it.
  // Steps that only advance the clock keep the next click from counting as a double click. The
  // double click sends LBN_DBLCLK alone, because the selection does not change.
  struct Step {
    std::function<void()> action;
    std::vector<WORD> notifications;
    LRESULT selection;
  } const steps[] = {
      {[&] { click(1); }, {LBN_SELCHANGE}, 1},
      {[&] { click(1); }, {LBN_DBLCLK}, 1},  // the second click in time is a double click
      {[&] { platform::AdvanceManualClock(1000); }, {}, 1},
      {[&] { click(1); }, {}, 1},  // a click on the selected item changes nothing
      {[&] { platform::AdvanceManualClock(1000); }, {}, 1},
      {[&] { click(5); }, {}, 1},  // below the last item
      {[&] { key(VK_DOWN); }, {LBN_SELCHANGE}, 2},
      {[&] { key(VK_DOWN); }, {}, 2},  // nothing below the last
      {[&] { key(VK_UP); }, {LBN_SELCHANGE}, 1},
      {[&] { SendMessageA(list, LB_SETCURSEL, 0, 0); }, {}, 0},  // the program's choice is silent
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    // Clearing before each action limits the notifications to that one step.
    Log().clear();
    steps[i].action();
    EXPECT_EQ(Notifications(list), steps[i].notifications);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), steps[i].selection);
  }
  // No step sets the focus directly: the clicks gave it to the list, and the arrow keys depended
  // on that.
  EXPECT_EQ(GetFocus(), list);
  // Without LBS_NOTIFY the choice is made all the same, silently.
  HWND quiet = Make(0, {160, 10, 300, 110}, 21);
  for (const char* text : {"a", "b"}) SendMessageA(quiet, LB_ADDSTRING, 0, Text(text));
  platform::AdvanceManualClock(1000);
  Log().clear();
  platform::ui::InjectClick(RowPoint(quiet, 1));
  // 100 ms is short enough for a double click, so the silence covers LBN_DBLCLK as well as
  // LBN_SELCHANGE.
  platform::AdvanceManualClock(100);
  platform::ui::InjectClick(RowPoint(quiet, 1));
  window_test::Pump();
  EXPECT_EQ(SendMessageA(quiet, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Notifications(quiet), std::vector<WORD>{});
  platform::UseSystemClock();
}

// The picture begins at the top window's outer corner, so a client point goes to screen
// coordinates first and then has that corner subtracted. With the list at (10, 10) in a window at
// (0, 0), client point (130, 8) is read at (140, 18).
COLORREF PixelAt(const platform::CSurface& picture, HWND top, HWND list, POINT client) {
  ClientToScreen(list, &client);
  RECT outer{};
  GetWindowRect(top, &outer);
  return platform::ColorFromPixel(picture.PixelAt(client.x - outer.left, client.y - outer.top));
}

TEST_F(ListBoxTest, TheSelectedRowIsHighlighted) {
  HWND list = Make(LBS_NOINTEGRALHEIGHT);
  for (const char* text : {"one", "two", "three"}) SendMessageA(list, LB_ADDSTRING, 0, Text(text));
  SendMessageA(list, LB_SETCURSEL, 1, 0);
  const LONG height = static_cast<LONG>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
  std::shared_ptr<platform::CSurface> picture = platform::ui::RenderWindow(m_parent);
  ASSERT_TRUE(picture);
  // The far right of each row holds no text: only the row's background shows there.
  const LONG x = 130;
  // The middle of row r is r * height + height / 2, away from the row's edges. The rows above and
  // below are probed too, so a highlight that spills over would be noticed.
  EXPECT_EQ(PixelAt(*picture, m_parent, list, {x, height + height / 2}), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(PixelAt(*picture, m_parent, list, {x, height / 2}), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(PixelAt(*picture, m_parent, list, {x, 2 * height + height / 2}), GetSysColor(COLOR_WINDOW));
  // The highlight moves with the selection.
  SendMessageA(list, LB_SETCURSEL, 2, 0);
  // The window is rendered anew after the selection changes; the earlier picture shows the old
  // state.
  picture = platform::ui::RenderWindow(m_parent);
  ASSERT_TRUE(picture);
  EXPECT_EQ(PixelAt(*picture, m_parent, list, {x, height + height / 2}), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(PixelAt(*picture, m_parent, list, {x, 2 * height + height / 2}), GetSysColor(COLOR_HIGHLIGHT));
}

// An owner-drawn list without strings: its parent sizes and draws the items, which are the
// caller's values.
std::vector<DRAWITEMSTRUCT> g_drawn;

// Answers the measure request with a height of 30 and records the draw requests without painting
// anything. TRUE marks a message as handled.
LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MEASUREITEM) {
    reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 30;
    return TRUE;
  }
  if (message == WM_DRAWITEM) {
    // The structure is copied because the pointer is good only while the message is being handled.
    // The copied device context must not be used later.
    g_drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    return TRUE;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(ListBoxTest, OwnerDrawnListsAskTheirParentToMeasureAndDraw) {
  // The record is global and outlives a test, so entries from an earlier run in the same process
  // would spoil the count.
  g_drawn.clear();
  WNDCLASSA owner{};
  owner.lpfnWndProc = OwnerProc;
  owner.lpszClassName = "ListOwner";
  RegisterClassA(&owner);
  HWND parent = Top("ListOwner", WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  // Without LBS_HASSTRINGS the list stores the lParam values themselves. The parent is asked for
  // the row height during creation, so its class and window have to exist before the list does.
  HWND list = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_SORT, 0, 0, 100, 100,
                              parent, reinterpret_cast<HMENU>(45), nullptr, nullptr);
  EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), 30);
  RECT client{};
  GetClientRect(list, &client);
  EXPECT_EQ(client.bottom, 90);  // three whole rows
  // The string messages work on values here: an exact search compares the stored number, and the
  // text length is the size of one ULONG_PTR, 8 bytes in a 64-bit build.
  Run(list, {
                {LB_ADDSTRING, 0, 0x5151, 0},
                {LB_ADDSTRING, 0, 0x4242, 1},  // no strings: nothing to sort by
                {LB_GETITEMDATA, 1, 0, 0x4242},
                {LB_FINDSTRINGEXACT, kNone, 0x4242, 1},
                {LB_FINDSTRING, kNone, 0x1111, LB_ERR},
                {LB_GETTEXTLEN, 0, 0, sizeof(ULONG_PTR)},
                {LB_SETCURSEL, 1, 0, 1},
            });
  // LB_GETTEXT writes the stored value into the buffer, so the buffer must hold a whole ULONG_PTR.
  ULONG_PTR value = 0;
  EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(&value)), static_cast<LRESULT>(sizeof value));
  EXPECT_EQ(value, 0x5151u);
  ASSERT_TRUE(platform::ui::RenderWindow(parent));
  // Three rows fit, but only the two that have items may be sent to the parent.
  ASSERT_EQ(g_drawn.size(), 2u);
  EXPECT_EQ(g_drawn[0].CtlType, ODT_LISTBOX);
  EXPECT_EQ(g_drawn[0].itemData, 0x5151u);
  EXPECT_EQ(g_drawn[0].itemState & ODS_SELECTED, 0u);
  // The second row starts at 1 * 30.
  EXPECT_EQ(g_drawn[1].rcItem.top, 30);
  // Other state bits, such as the focus, may be set as well, so only the selection bit is
  // compared.
  EXPECT_EQ(g_drawn[1].itemState & ODS_SELECTED, static_cast<UINT>(ODS_SELECTED));
  // A class cannot be unregistered while a window of it exists, so the parent goes first and takes
  // its child list with it.
  DestroyWindow(parent);
  UnregisterClassA("ListOwner", nullptr);
}

// The framework's list box measures and draws its own items when its parent passes the
// requests back to it.
class CLampList : public CListBox {
 public:
  // Sets the fixed row height; the test reads 28 back to see that the request reached this
  // override.
  void MeasureItem(LPMEASUREITEMSTRUCT item) override { item->itemHeight = 28; }
  // Records the item's index in drawing order and paints nothing.
  void DrawItem(LPDRAWITEMSTRUCT item) override { drawn.push_back(static_cast<int>(item->itemID)); }
  std::vector<int> drawn;
};

TEST_F(ListBoxTest, TheFrameworkListBoxDrawsItsOwnItems) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr));
  CLampList list;
  // LBS_HASSTRINGS makes the list keep the texts even though it is owner-drawn, which GetText
  // below relies on.
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(0, 0, 100, 100), &parent, 46));
  // No item has been added yet, so the height must come from the measuring done while the control
  // was created.
  EXPECT_EQ(list.GetItemHeight(0), 28);
  EXPECT_EQ(list.AddString("Valve"), 0);
  EXPECT_EQ(list.AddString("Pump"), 1);
  CString text;
  list.GetText(1, text);
  EXPECT_STREQ(text, "Pump");
  // The string still holds "Pump" from the call before, so an empty result shows that a bad index
  // clears it.
  list.GetText(5, text);
  EXPECT_TRUE(text.IsEmpty());
  ASSERT_TRUE(platform::ui::RenderWindow(parent.m_hWnd));
  // Each item is drawn once, from the top down.
  EXPECT_EQ(list.drawn, (std::vector<int>{0, 1}));
  list.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace
