// The list view in report mode: its message protocol, the parent's notifications (with
// refusals), label editing accepted and refused, owner-drawn rows, hit tests, scrolling and
// its look.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/HeaderControl.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/ListViewState.h"
#include "platform/ui/Render.h"
#include "platform/ui/ScrollInfo.h"
#include "platform/ui/SysColors.h"
#include "platform/win/Clock.h"

namespace {

// Drives a real list view window with messages and injected input, then checks the answers, the
// notifications its parent hears and the pixels it paints. ListParent is the window procedure
// behind the parent window; it turns each WM_NOTIFY into a Heard entry and answers from static
// settings that a test may change midway. The fixture resets those statics and makes the parent,
// and Table builds the standard list most tests start from and empties the log, so a test sees
// just what it causes itself. The last two tests go through the CListCtrl wrapper with a plain
// CWnd as parent, so they leave the log alone.
struct Heard {
  UINT code;
  int item;
  int subItem;
  UINT oldState;
  UINT newState;
  std::string text;  // the label text of label-edit notifications ("<null>" when cancelled)
};

// The parent: records the list's notifications, refuses those it is told to, answers
// LVN_ENDLABELEDIT as told, measures owner-drawn rows and records their drawing.
struct ListParent {
  // The state is static because a window procedure is a plain function with no object to hang it
  // on. It therefore outlives a single test and has to be put back by Reset.
  static inline std::vector<Heard> log;
  static inline std::set<UINT> refused;
  static inline LRESULT endEditAnswer = TRUE;
  static inline UINT rowHeight = 0;
  static inline std::vector<DRAWITEMSTRUCT> drawn;

  // The defaults matter as much as the clearing: TRUE accepts an edited label, and a row height of
  // 0 leaves the measuring to the default procedure.
  static void Reset() {
    log.clear();
    refused.clear();
    endEditAnswer = TRUE;
    rowHeight = 0;
    drawn.clear();
  }
  // Copies what it needs out of the notification at once, because the structure behind the header
  // belongs to the sender. The code decides which larger structure the header is the start of, so
  // the cast must match the branch. Fields a notification does not carry keep -1, 0 or the empty
  // text.
  static LRESULT OnNotify(const NMHDR* header) {
    Heard heard{header->code, -1, -1, 0, 0, ""};
    if (header->code == LVN_BEGINLABELEDITA || header->code == LVN_ENDLABELEDITA) {
      const auto* info = reinterpret_cast<const NMLVDISPINFOA*>(header);
      heard.item = info->item.iItem;
      heard.text = info->item.pszText ? info->item.pszText : "<null>";
    } else if (header->code == NM_CLICK || header->code == NM_DBLCLK || header->code == NM_RCLICK) {
      const auto* info = reinterpret_cast<const NMITEMACTIVATE*>(header);
      heard.item = info->iItem;
      heard.subItem = info->iSubItem;
    } else if (header->code == LVN_KEYDOWN) {
      // Heard has no field for a key, so the virtual key code goes into item. For LVN_KEYDOWN that
      // number is not a row.
      heard.item = reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey;
    } else if (header->code >= LVN_DELETEALLITEMS || header->code == LVN_COLUMNCLICK) {
      const auto* info = reinterpret_cast<const NMLISTVIEW*>(header);
      heard = {header->code, info->iItem, info->iSubItem, info->uOldState, info->uNewState, ""};
    }
    log.push_back(heard);
    // The end of an edit is answered before the refused set is looked at, since TRUE means
    // opposite things here: it accepts the new label for LVN_ENDLABELEDIT, but vetoes the action
    // for LVN_ITEMCHANGING and LVN_BEGINLABELEDIT. Putting LVN_ENDLABELEDITA into refused would
    // have no effect; set endEditAnswer instead.
    if (header->code == LVN_ENDLABELEDITA) return endEditAnswer;
    return refused.count(header->code) ? TRUE : FALSE;
  }
  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) return OnNotify(reinterpret_cast<const NMHDR*>(lParam));
    // With rowHeight 0 the message falls through to DefWindowProcA, so a test that does not care
    // about the height need not set one.
    if (message == WM_MEASUREITEM && rowHeight) {
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = rowHeight;
      return TRUE;
    }
    if (message == WM_DRAWITEM) {
      // The structure is copied because it is only good during the message. Tests may read its
      // numbers and rectangles later, but its device context belongs to the drawing that has
      // ended.
      drawn.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  // Returns the codes in the order heard. An empty set means no filter; tests that inject input
  // pass a set, because a click or key also brings state changes that would clutter the
  // comparison.
  static std::vector<UINT> Codes(std::set<UINT> only = {}) {
    std::vector<UINT> codes;
    for (const Heard& heard : log)
      if (only.empty() || only.count(heard.code)) codes.push_back(heard.code);
    return codes;
  }
};

// Takes a const pointer so that inputs and outputs can go the same way, but several messages write
// through it. Pass the address of a const object only to a message that merely reads.
LPARAM Ptr(const void* pointer) { return reinterpret_cast<LPARAM>(pointer); }

class ListViewTest : public window_test::WindowTest {
 protected:
  // The base class sets up first, since the parent window is made with its Top helper. The parent
  // is 400 by 300 at the screen's origin, so the default 300 by 200 list fits inside it.
  void SetUp() override {
    WindowTest::SetUp();
    WNDCLASSA parentClass{};
    parentClass.lpfnWndProc = ListParent::Proc;
    parentClass.lpszClassName = "ListViewParent";
    RegisterClassA(&parentClass);
    ListParent::Reset();
    m_parent = Top("ListViewParent", WS_POPUP | WS_VISIBLE, {0, 0, 400, 300});
  }

  // The rectangle is given by its edges while CreateWindowExA wants a width and a height, hence
  // the subtractions. For a child window the menu argument carries the control's id, which later
  // comes back as CtlID in WM_DRAWITEM.
  HWND Make(DWORD style, RECT rect = {0, 0, 300, 200}, int id = 30) {
    HWND list = CreateWindowExA(0, "SysListView32", "", WS_CHILD | WS_VISIBLE | LVS_REPORT | style, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, m_parent,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    return list;
  }
  // The cast drops const because LVCOLUMNA serves for reading captions back as well; inserting
  // only reads the text.
  static void Column(HWND list, int at, const char* text, int width, int format = LVCFMT_LEFT) {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.pszText = const_cast<LPSTR>(text);
    column.cx = width;
    column.fmt = format;
    SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(at), Ptr(&column));
  }
  // Returns the index the row really got, which may differ from the one asked for, or -1 when the
  // list refuses it.
  static int Item(HWND list, int at, const char* text, LPARAM data = 0) {
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = at;
    item.pszText = const_cast<LPSTR>(text);
    item.lParam = data;
    return static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, Ptr(&item)));
  }
  // The row travels in wParam and only the sub-item in the structure. No mask is needed, as
  // LVM_SETITEMTEXTA deals with the text alone.
  static bool SetText(HWND list, int item, int subItem, const char* text) {
    LVITEMA info{};
    info.iSubItem = subItem;
    info.pszText = const_cast<LPSTR>(text);
    return SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(item), Ptr(&info)) != 0;
  }
  // The buffer starts as "untouched" so that a list which writes nothing cannot pass for one that
  // answers with an empty text. Asking for row 9 of a shorter list must therefore still write a
  // terminator to yield "".
  static std::string Text(HWND list, int item, int subItem) {
    char buffer[64] = "untouched";
    LVITEMA info{};
    info.iSubItem = subItem;
    info.pszText = buffer;
    info.cchTextMax = sizeof buffer;
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(item), Ptr(&info));
    return buffer;
  }
  // The mask 0xFFFF asks for all the state bits at once. LVIS_FOCUSED is 1 and LVIS_SELECTED is 2,
  // so a row that has both and nothing else reads as 3.
  static UINT State(HWND list, int item) {
    return static_cast<UINT>(SendMessageA(list, LVM_GETITEMSTATE, static_cast<WPARAM>(item), 0xFFFF));
  }
  // Only the bits in mask change; state gives their new values. Row -1 addresses all rows
  // together.
  static bool SetState(HWND list, int item, UINT state, UINT mask) {
    LVITEMA info{};
    info.state = state;
    info.stateMask = mask;
    return SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), Ptr(&info)) != 0;
  }
  // A list with three columns and `rows` rows "r0" … with sub-items "r0.1", "r0.2".
  HWND Table(DWORD style, int rows, RECT rect = {0, 0, 300, 200}) {
    HWND list = Make(style, rect);
    // The widths put the column edges at x = 100, 180 and 240, and many tests use these numbers
    // directly: 150 lies in column 1, 200 in column 2 and 270 right of them all. Changing a width
    // here means going through those tests.
    Column(list, 0, "Name", 100);
    Column(list, 1, "Value", 80, LVCFMT_RIGHT);
    Column(list, 2, "Unit", 60);
    for (int row = 0; row < rows; ++row) {
      const std::string name = "r" + std::to_string(row);
      // Row data is 100 plus the original index, so it tells which row it was even after others
      // have been inserted above it.
      Item(list, row, name.c_str(), 100 + row);
      SetText(list, row, 1, (name + ".1").c_str());
      SetText(list, row, 2, (name + ".2").c_str());
    }
    // Drops the notifications caused by the building itself, so that exact comparisons of the log
    // begin from nothing.
    ListParent::log.clear();
    return list;
  }
  static RECT ItemRect(HWND list, int item, int code) {
    RECT rect{};
    // LVM_GETITEMRECT reads the kind of rectangle wanted from left and then overwrites it with the
    // answer, so the field must be filled before each call.
    rect.left = code;
    SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), Ptr(&rect));
    return rect;
  }
  static POINT Screen(HWND list, POINT client) {
    ClientToScreen(list, &client);
    return client;
  }
  // Injected input is given in screen coordinates, hence the conversion. The pump lets the
  // messages it caused be handled before the caller checks anything.
  void Click(HWND list, POINT client) {
    platform::ui::InjectClick(Screen(list, client));
    window_test::Pump();
  }
  static POINT CellCentre(HWND list, int item, int subItem) {
    RECT rect{};
    // For LVM_GETSUBITEMRECT the same rectangle is question and answer: top carries the sub-item
    // and left the kind on the way in.
    rect.top = subItem;
    rect.left = LVIR_LABEL;
    SendMessageA(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(item), Ptr(&rect));
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }

  HWND m_parent = nullptr;
};

// The rows are followed through one list, so the indexes depend on the steps before. After the
// insertions they are r0, new, r1, r2, last; that is why row 2 reads "r1" and row 3 holds the data
// 102 of r2.
TEST_F(ListViewTest, ItemsColumnsAndTextsFollowTheProtocol) {
  HWND list = Table(0, 3);
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(Item(list, 1, "new"), 1);
  EXPECT_EQ(Item(list, 99, "last"), 4);  // past the end appends
  EXPECT_EQ(Item(list, -1, "bad"), -1);
  EXPECT_EQ(Text(list, 2, 0), "r1");
  EXPECT_EQ(Text(list, 2, 1), "r1.1");
  EXPECT_EQ(Text(list, 1, 1), "");  // a new row's sub-items are empty
  EXPECT_FALSE(SetText(list, 0, 3, "no such column"));
  EXPECT_FALSE(SetText(list, 9, 1, "no such row"));
  EXPECT_EQ(Text(list, 9, 0), "");
  // Item data moves with its row.
  LVITEMA item{};
  item.mask = LVIF_PARAM;
  item.iItem = 3;
  ASSERT_TRUE(SendMessageA(list, LVM_GETITEMA, 0, Ptr(&item)));
  EXPECT_EQ(item.lParam, 102);
  // Columns: inserting one moves the later sub-items with their columns; deleting drops them.
  Column(list, 1, "Address", 50);
  EXPECT_EQ(Text(list, 0, 1), "");
  EXPECT_EQ(Text(list, 0, 2), "r0.1");
  // "Value" was column 1 and has moved to 2, taking its width of 80, caption and right alignment
  // along.
  EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 2, 0), 80);
  LVCOLUMNA column{};
  char caption[16] = {};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  column.pszText = caption;
  column.cchTextMax = sizeof caption;
  ASSERT_TRUE(SendMessageA(list, LVM_GETCOLUMNA, 2, Ptr(&column)));
  EXPECT_STREQ(caption, "Value");
  EXPECT_EQ(column.fmt, LVCFMT_RIGHT);
  EXPECT_TRUE(SendMessageA(list, LVM_DELETECOLUMN, 1, 0));
  EXPECT_EQ(Text(list, 0, 1), "r0.1");
  EXPECT_FALSE(SendMessageA(list, LVM_DELETECOLUMN, 7, 0));
  EXPECT_TRUE(SendMessageA(list, LVM_SETCOLUMNWIDTH, 0, 120));
  EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0), 120);
  EXPECT_TRUE(SendMessageA(list, LVM_SETCOLUMNWIDTH, 2, LVSCW_AUTOSIZE));
  EXPECT_GT(SendMessageA(list, LVM_GETCOLUMNWIDTH, 2, 0), 20);
  EXPECT_LT(SendMessageA(list, LVM_GETCOLUMNWIDTH, 2, 0), 60);  // fits "r0.2", not its old width
  // The header is the list's child and holds the columns.
  const HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  EXPECT_EQ(GetParent(header), list);
  EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 3);
  // Deleting a row shifts the later rows up.
  EXPECT_TRUE(SendMessageA(list, LVM_DELETEITEM, 0, 0));
  // Five rows less one leave the indexes 0 to 3, so 4 is just past the end.
  EXPECT_FALSE(SendMessageA(list, LVM_DELETEITEM, 4, 0));
  EXPECT_EQ(Text(list, 0, 0), "new");
  EXPECT_TRUE(SendMessageA(list, LVM_DELETEALLITEMS, 0, 0));
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(ListViewTest, StatesSelectionAndTheirNotifications) {
  HWND list = Table(LVS_SINGLESEL, 4);
  // The steps build on each other, so their order matters. Moving only the focus to row 3 leaves
  // row 2 selected, giving 2 and 1; clearing the selection through row -1 then leaves just the
  // focus; row 7 does not exist, so that call fails and changes nothing.
  struct Step {
    int item;
    UINT state;
    UINT mask;
    bool result;
    std::vector<UINT> states;  // of each item afterwards
  } const steps[] = {
      {1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED, true, {0, 3, 0, 0}},
      // Single selection: selecting another takes the selection (and the focus) away.
      {2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED, true, {0, 0, 3, 0}},
      {3, LVIS_FOCUSED, LVIS_FOCUSED, true, {0, 0, 2, 1}},
      {-1, 0, LVIS_SELECTED, true, {0, 0, 0, 1}},
      {7, LVIS_SELECTED, LVIS_SELECTED, false, {0, 0, 0, 1}},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(SetState(list, steps[i].item, steps[i].state, steps[i].mask), steps[i].result);
    for (int item = 0; item < 4; ++item) EXPECT_EQ(State(list, item), steps[i].states[static_cast<std::size_t>(item)]);
  }
  // Each change is asked for and reported; the parent may refuse it.
  ListParent::log.clear();
  // No row is selected at this point, so exactly one pair of notifications follows. With another
  // row selected, single selection would have to take that one's state away too, and the log would
  // be longer.
  SetState(list, 0, LVIS_SELECTED, LVIS_SELECTED);
  ASSERT_EQ(ListParent::Codes(), (std::vector<UINT>{LVN_ITEMCHANGING, LVN_ITEMCHANGED}));
  EXPECT_EQ(ListParent::log[1].item, 0);
  EXPECT_EQ(ListParent::log[1].oldState, 0u);
  EXPECT_EQ(ListParent::log[1].newState, static_cast<UINT>(LVIS_SELECTED));
  ListParent::refused = {LVN_ITEMCHANGING};
  EXPECT_FALSE(SetState(list, 1, LVIS_SELECTED, LVIS_SELECTED));
  EXPECT_EQ(State(list, 1), 0u);
  ListParent::refused.clear();
  // The refused change must not cost row 0 its selection either: the count is still 1 and the
  // search still finds row 0.
  EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
  // The search starts after the row given, so -1 covers the list from its first row, while
  // starting from 0 passes over the selected row 0 and finds nothing.
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, 0, LVNI_SELECTED), -1);
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 3);
  // The answer is the previous mark. It is still -1 because the state changes sent by message
  // above have not set one.
  EXPECT_EQ(SendMessageA(list, LVM_SETSELECTIONMARK, 0, 2), -1);
  EXPECT_EQ(SendMessageA(list, LVM_GETSELECTIONMARK, 0, 0), 2);
  // Inserting above the selected row keeps the selection on it.
  Item(list, 0, "top");
  EXPECT_EQ(State(list, 1), static_cast<UINT>(LVIS_SELECTED));
  EXPECT_EQ(SendMessageA(list, LVM_GETSELECTIONMARK, 0, 0), 3);
  // Deletions are announced with the row's data.
  ListParent::log.clear();
  SendMessageA(list, LVM_DELETEITEM, 1, 0);
  ASSERT_EQ(ListParent::Codes(), std::vector<UINT>{LVN_DELETEITEM});
  EXPECT_EQ(ListParent::log[0].item, 1);
  ListParent::log.clear();
  // Four rows are left here: four at the start, one inserted, one deleted. The parent answers
  // LVN_DELETEALLITEMS with FALSE, which asks for a separate LVN_DELETEITEM for each row; TRUE
  // would suppress them.
  SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
  EXPECT_EQ(ListParent::Codes(), (std::vector<UINT>{LVN_DELETEALLITEMS, LVN_DELETEITEM, LVN_DELETEITEM,
                                                    LVN_DELETEITEM, LVN_DELETEITEM}));
}

TEST_F(ListViewTest, HitTestsAndRectanglesFollowTheColumns) {
  HWND list = Table(0, 5);
  const RECT bounds = ItemRect(list, 1, LVIR_BOUNDS);
  const RECT label = ItemRect(list, 1, LVIR_LABEL);
  const int height = bounds.bottom - bounds.top;
  EXPECT_GT(height, 10);
  EXPECT_GT(bounds.top, 10);  // below the header
  EXPECT_EQ(bounds.left, 0);
  // The bounds end with the last column, 100 + 80 + 60 = 240, not at the list's own width of 300.
  EXPECT_EQ(bounds.right, 240);
  EXPECT_EQ(label.right, 100);
  RECT sub{};
  sub.top = 2;
  sub.left = LVIR_LABEL;
  ASSERT_TRUE(SendMessageA(list, LVM_GETSUBITEMRECT, 1, Ptr(&sub)));
  EXPECT_EQ(sub.left, 180);
  EXPECT_EQ(sub.right, 240);
  EXPECT_EQ(sub.top, bounds.top);
  // Read as a question, the first field is the kind and the second the sub-item: here the bounds
  // of sub-item 0, and below sub-item 3, one past the last column.
  sub = {LVIR_BOUNDS, 0, 0, 0};
  ASSERT_TRUE(SendMessageA(list, LVM_GETSUBITEMRECT, 1, Ptr(&sub)));
  EXPECT_EQ(sub.right, 240);  // sub-item 0's bounds are the whole row
  sub = {LVIR_LABEL, 3, 0, 0};
  EXPECT_FALSE(SendMessageA(list, LVM_GETSUBITEMRECT, 1, Ptr(&sub)));
  EXPECT_FALSE(SendMessageA(list, LVM_GETITEMRECT, 5, Ptr(&sub)));
  // The heights are measured from the top of row 1. Adding one row height lands in row 2; adding
  // five goes past row 4, the last, which ends at four. The y values 3 and -4 do not depend on the
  // row height.
  struct Case {
    POINT pt;
    int item;
    int subItem;
    UINT flags;
    int plainItem;  // LVM_HITTEST, which sees only the first column as the item
  } const cases[] = {
      {{50, bounds.top + 2}, 1, 0, LVHT_ONITEMLABEL, 1},
      {{150, bounds.top + 2}, 1, 1, LVHT_ONITEMLABEL, -1},
      {{200, bounds.top + height + 2}, 2, 2, LVHT_ONITEMLABEL, -1},
      {{260, bounds.top + 2}, -1, -1, LVHT_NOWHERE, -1},
      {{50, bounds.top + 5 * height}, -1, -1, LVHT_NOWHERE, -1},  // below the last row
      {{50, 3}, -1, -1, LVHT_NOWHERE, -1},                         // on the header
      {{50, -4}, -1, -1, LVHT_ABOVE, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pt.x << "," << c.pt.y);
    // The 9s are seeds for the item and sub-item, values no case expects, so a list that fails to
    // write its sub-item answer is noticed.
    LVHITTESTINFO info{c.pt, 0, 9, 9, 0};
    EXPECT_EQ(SendMessageA(list, LVM_SUBITEMHITTEST, 0, Ptr(&info)), c.item);
    EXPECT_EQ(info.iSubItem, c.subItem);
    EXPECT_EQ(info.flags, c.flags);
    LVHITTESTINFO plain{c.pt, 0, 9, 9, 0};
    EXPECT_EQ(SendMessageA(list, LVM_HITTEST, 0, Ptr(&plain)), c.plainItem);
  }
  // Full-row selection makes the whole row the item.
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  // The same x of 150 gave -1 for LVM_HITTEST in the table above, because it lies in the second
  // column.
  LVHITTESTINFO info{{150, bounds.top + 2}, 0, 9, 9, 0};
  EXPECT_EQ(SendMessageA(list, LVM_HITTEST, 0, Ptr(&info)), 1);
}

TEST_F(ListViewTest, ScrollingKeepsTheTopIndexAndScrollInfoTogether) {
  HWND list = Table(0, 30);
  const int page = static_cast<int>(SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0));
  // The steps below need a list that really scrolls. The page down from row 1 also needs 1 + page
  // to be no more than 30 - page, so a page of at most 14 rows; a taller list or lower rows would
  // change that expectation.
  ASSERT_GT(page, 2);
  ASSERT_LT(page, 30);
  const auto top = [&] { return static_cast<int>(SendMessageA(list, LVM_GETTOPINDEX, 0, 0)); };
  // Checks the range as well as giving the position. With nMax 29 and a page of p rows the
  // furthest position is 29 - p + 1 = 30 - p, the same limit the top index has.
  const auto position = [&] {
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(list, SB_VERT, &info);
    EXPECT_EQ(info.nMax, 29);
    EXPECT_EQ(info.nPage, static_cast<UINT>(page));
    return info.nPos;
  };
  // Each step starts where the last one ended. Two notches up ask for six rows from row 3 and stop
  // at 0. Making row 20 visible from the top moves only as far as needed, so it becomes the last
  // row of the page and the top is 20 - page + 1; row 2 then lies above the view and becomes the
  // top itself.
  struct Step {
    UINT message;
    WPARAM wParam;
    int top;
  } const steps[] = {
      {WM_VSCROLL, SB_LINEDOWN, 1},
      {WM_VSCROLL, SB_PAGEDOWN, 1 + page},
      {WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 4), 4},
      {WM_VSCROLL, SB_BOTTOM, 30 - page},  // the last page stays full
      {WM_VSCROLL, SB_TOP, 0},
      {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 3},  // a notch is three rows
      {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(WHEEL_DELTA * 2)), 0},
      {LVM_ENSUREVISIBLE, 20, 21 - page},
      {LVM_ENSUREVISIBLE, 2, 2},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << step.message << " " << step.wParam);
    SendMessageA(list, step.message, step.wParam, 0);
    EXPECT_EQ(top(), step.top);
    EXPECT_EQ(position(), step.top);
  }
  EXPECT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);  // the rows do not fit
  SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
  EXPECT_EQ(top(), 0);
  EXPECT_FALSE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(ListViewTest, ClicksAndKeysChooseRowsAndNotifyTheParent) {
  // Whether two clicks make a double click depends on the time between them, so the test sets the
  // clock by hand: steps of 1000 keep clicks apart and the step of 100 joins two on the same cell.
  platform::SetManualClock(10000, 0);
  HWND list = Table(LVS_SINGLESEL, 5);
  const std::set<UINT> user{NM_CLICK, NM_DBLCLK, NM_RCLICK, LVN_KEYDOWN, LVN_COLUMNCLICK};
  Click(list, CellCentre(list, 2, 1));
  EXPECT_EQ(GetFocus(), list);
  ASSERT_EQ(ListParent::Codes(user), std::vector<UINT>{NM_CLICK});
  // The click reports the cell, but outside the first column selects nothing.
  const Heard& click = ListParent::log.back();
  // The reference points into the log, so it has to be read before the next click adds entries or
  // the log is cleared.
  EXPECT_EQ(click.item, 2);
  EXPECT_EQ(click.subItem, 1);
  EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 0);
  platform::AdvanceManualClock(1000);
  Click(list, CellCentre(list, 2, 0));
  EXPECT_EQ(State(list, 2), static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
  EXPECT_EQ(SendMessageA(list, LVM_GETSELECTIONMARK, 0, 0), 2);
  platform::AdvanceManualClock(100);
  ListParent::log.clear();
  Click(list, CellCentre(list, 2, 0));
  // The second click of the pair is reported as NM_DBLCLK alone, with no further NM_CLICK.
  EXPECT_EQ(ListParent::Codes(user), std::vector<UINT>{NM_DBLCLK});
  ListParent::log.clear();
  platform::AdvanceManualClock(1000);
  // The focus starts on row 2 from the clicks, and the keys take it to 3, 4, 0, 4 and 3, which is
  // why row 3 alone is selected afterwards.
  for (UINT key : {VK_DOWN, VK_DOWN, VK_HOME, VK_END, VK_UP}) {
    platform::ui::InjectKeyPress(key);
    window_test::Pump();
  }
  EXPECT_EQ(ListParent::Codes(user), std::vector<UINT>(5, LVN_KEYDOWN));
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 3);
  EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
  // A right click chooses the row it hits.
  ListParent::log.clear();
  POINT point = Screen(list, CellCentre(list, 1, 0));
  platform::ui::InjectMouse(platform::ui::MouseAction::kRightDown, point);
  platform::ui::InjectMouse(platform::ui::MouseAction::kRightUp, point);
  window_test::Pump();
  EXPECT_EQ(ListParent::Codes(user), std::vector<UINT>{NM_RCLICK});
  EXPECT_EQ(State(list, 1) & LVIS_SELECTED, static_cast<UINT>(LVIS_SELECTED));
  // A click on a column caption is a column click.
  ListParent::log.clear();
  const HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  platform::AdvanceManualClock(1000);
  // The point is in the header's own coordinates; x = 140 lies in the second caption, between 100
  // and 180, and well away from the dividers that would start a drag.
  platform::ui::InjectClick(Screen(header, {140, 5}));
  window_test::Pump();
  ASSERT_EQ(ListParent::Codes(user), std::vector<UINT>{LVN_COLUMNCLICK});
  EXPECT_EQ(ListParent::log.back().subItem, 1);
  platform::UseSystemClock();
}

TEST_F(ListViewTest, MultipleSelectionFollowsControlAndShift) {
  platform::SetManualClock(10000, 0);
  HWND list = Table(0, 6);
  // The key is held down around the click and released afterwards, or the next click would still
  // count as modified. The clock moves on first so that no two clicks join into a double click.
  const auto clickWith = [&](int item, UINT key) {
    platform::AdvanceManualClock(1000);
    if (key) platform::ui::InjectKey(key, true);
    Click(list, CellCentre(list, item, 0));
    if (key) platform::ui::InjectKey(key, false);
    window_test::Pump();
  };
  // The selection goes from {1} to {1, 3}, then Shift replaces it with the range {3, 4, 5},
  // dropping row 1, and Ctrl on row 4 leaves {3, 5}.
  clickWith(1, 0);
  clickWith(3, VK_CONTROL);
  EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 2);
  clickWith(5, VK_SHIFT);  // from the mark (3) to 5
  std::vector<bool> selected;
  for (int item = 0; item < 6; ++item) selected.push_back((State(list, item) & LVIS_SELECTED) != 0);
  EXPECT_EQ(selected, (std::vector<bool>{false, false, false, true, true, true}));
  clickWith(4, VK_CONTROL);  // Ctrl toggles
  EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 2);
  // A click on no row clears the selection.
  platform::AdvanceManualClock(1000);
  // x = 280 is inside the list but right of the last column's edge at 240, so the point belongs to
  // no row.
  Click(list, {280, 150});
  EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 0);
  platform::UseSystemClock();
}

TEST_F(ListViewTest, LabelEditsAreAcceptedOrRefusedByTheParent) {
  HWND list = Table(LVS_EDITLABELS, 3);
  const std::set<UINT> edits{LVN_BEGINLABELEDITA, LVN_ENDLABELEDITA};
  // Refused at the start: no editor.
  ListParent::refused = {LVN_BEGINLABELEDITA};
  EXPECT_EQ(SendMessageA(list, LVM_EDITLABELA, 1, 0), 0);
  EXPECT_EQ(SendMessageA(list, LVM_GETEDITCONTROL, 0, 0), 0);
  ListParent::refused.clear();
  struct Case {
    UINT key;               // ends the edit
    LRESULT answer;         // the parent's answer to LVN_ENDLABELEDIT
    std::string heard;      // the text the parent is given
    std::string label;      // the item's label afterwards
  } const cases[] = {
      {VK_RETURN, TRUE, "Pump 2", "Pump 2"},
      {VK_RETURN, FALSE, "Pump 2", "r1"},   // the parent refuses the text
      {VK_ESCAPE, TRUE, "<null>", "r1"},    // cancelled
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heard + " " + std::to_string(c.answer));
    // The first case leaves "Pump 2" behind, so the label is put back before the log is cleared
    // and the next edit begins.
    SetText(list, 1, 0, "r1");
    ListParent::log.clear();
    ListParent::endEditAnswer = c.answer;
    const HWND edit = reinterpret_cast<HWND>(SendMessageA(list, LVM_EDITLABELA, 1, 0));
    ASSERT_TRUE(edit);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(list, LVM_GETEDITCONTROL, 0, 0)), edit);
    EXPECT_EQ(GetParent(edit), list);
    EXPECT_EQ(GetFocus(), edit);
    char text[16] = {};
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "r1");
    SetWindowTextA(edit, "Pump 2");
    // The key goes to the window with the focus, which is why the editor's focus is checked first.
    // The editor must be gone once the pump returns, so its handle is used below only to show that
    // it no longer names a window.
    platform::ui::InjectKeyPress(c.key);
    window_test::Pump();
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(SendMessageA(list, LVM_GETEDITCONTROL, 0, 0), 0);
    ASSERT_EQ(ListParent::Codes(edits), (std::vector<UINT>{LVN_BEGINLABELEDITA, LVN_ENDLABELEDITA}));
    EXPECT_EQ(ListParent::log.front().text, "r1");
    EXPECT_EQ(ListParent::log.back().text, c.heard);
    EXPECT_EQ(Text(list, 1, 0), c.label);
    EXPECT_EQ(GetFocus(), list);
  }
  // Losing the focus ends the edit and keeps the text.
  ListParent::endEditAnswer = TRUE;
  // No key is pressed and no pump is needed here: SetFocus sends its messages before it returns,
  // so the edit must have ended by the next line.
  const HWND edit = reinterpret_cast<HWND>(SendMessageA(list, LVM_EDITLABELA, 2, 0));
  ASSERT_TRUE(edit);
  SetWindowTextA(edit, "Valve");
  SetFocus(m_parent);
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(Text(list, 2, 0), "Valve");
  // F2 opens the focused row's editor.
  SetState(list, 0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  // The focus was given to the parent just above, and the list must have it back to receive the
  // key. VK_F1 + 1 is VK_F2.
  SetFocus(list);
  platform::ui::InjectKeyPress(VK_F1 + 1);
  window_test::Pump();
  const HWND opened = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETEDITCONTROL, 0, 0));
  ASSERT_TRUE(opened);
  EXPECT_EQ(GetFocus(), opened);
  platform::ui::InjectKeyPress(VK_ESCAPE);
  window_test::Pump();
}

TEST_F(ListViewTest, OwnerDrawnRowsTakeTheParentsHeightAndDrawing) {
  // The height has to be set before the list is made, because that is when the parent is first
  // asked to measure.
  ListParent::rowHeight = 27;
  HWND list = Table(LVS_OWNERDRAWFIXED, 3);
  EXPECT_EQ(ItemRect(list, 0, LVIR_BOUNDS).bottom - ItemRect(list, 0, LVIR_BOUNDS).top, 27);
  SetState(list, 1, LVIS_SELECTED, LVIS_SELECTED);
  // Forgets any drawing done so far, so that the three rows counted below come from this one
  // rendering.
  ListParent::drawn.clear();
  ASSERT_TRUE(platform::ui::RenderWindow(m_parent));
  std::vector<DRAWITEMSTRUCT> rows;
  for (const DRAWITEMSTRUCT& drawn : ListParent::drawn)
    if (drawn.CtlType == ODT_LISTVIEW) rows.push_back(drawn);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].itemID, 1u);
  EXPECT_EQ(rows[1].CtlID, 30u);
  EXPECT_EQ(rows[1].itemData, 101u);
  EXPECT_EQ(rows[1].itemState & ODS_SELECTED, static_cast<UINT>(ODS_SELECTED));
  EXPECT_EQ(rows[0].itemState & ODS_SELECTED, 0u);
  EXPECT_EQ(rows[1].rcItem.top - rows[0].rcItem.top, 27);
  EXPECT_EQ(rows[1].rcItem.right, 240);
  // The owner asks for the height again through WM_WINDOWPOSCHANGED.
  ListParent::rowHeight = 40;
  RECT window{};
  GetWindowRect(list, &window);
  // The position names the size the window already has and SWP_NOMOVE sets the place aside, so
  // nothing moves. The message is sent directly, just to make the list ask for its row height
  // again, now 40 instead of 27.
  WINDOWPOS place{list, nullptr, 0, 0, window.right - window.left, window.bottom - window.top,
                  SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER};
  SendMessageA(list, WM_WINDOWPOSCHANGED, 0, Ptr(&place));
  EXPECT_EQ(ItemRect(list, 0, LVIR_BOUNDS).bottom - ItemRect(list, 0, LVIR_BOUNDS).top, 40);
}

// The picture begins at the outer corner of the top window, while tests think in the list's client
// coordinates. The point goes to the screen first and then has that corner subtracted.
COLORREF ListViewPixelAt(const platform::CSurface& picture, HWND top, HWND list, POINT client) {
  ClientToScreen(list, &client);
  RECT outer{};
  GetWindowRect(top, &outer);
  return platform::ColorFromPixel(picture.PixelAt(client.x - outer.left, client.y - outer.top));
}

TEST_F(ListViewTest, TheReportShowsSelectionGridLinesAndImages) {
  HWND list = Table(LVS_SHOWSELALWAYS, 3);
  // A mask of 0 means that the styles given replace the whole extended style, unlike a mask that
  // limits the change to its own bits.
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  // A small image list whose one picture is solid red.
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR24, 1, 1);
  std::vector<std::uint32_t> red(16 * 16, 0xFFFF0000u);
  HBITMAP bitmap = CreateBitmap(16, 16, 1, 32, red.data());
  // The answer is the index of the first picture added. It must be 0, because row 2 is given image
  // 0 below.
  ASSERT_EQ(ImageList_Add(images, bitmap, nullptr), 0);
  SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, Ptr(images));
  LVITEMA item{};
  item.mask = LVIF_IMAGE;
  item.iItem = 2;
  item.iImage = 0;
  SendMessageA(list, LVM_SETITEMA, 0, Ptr(&item));
  SetState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SetFocus(list);
  std::shared_ptr<platform::CSurface> picture = platform::ui::RenderWindow(m_parent);
  ASSERT_TRUE(picture);
  const RECT row1 = ItemRect(list, 1, LVIR_BOUNDS);
  const RECT row0 = ItemRect(list, 0, LVIR_BOUNDS);
  const RECT icon = ItemRect(list, 2, LVIR_ICON);
  const LONG middle = (row1.top + row1.bottom) / 2;
  // x = 235 is in the last column, away from the first column's label, so the highlight there
  // shows that the whole row is marked. It also stays clear of the grid line at the column's edge.
  EXPECT_EQ(ListViewPixelAt(*picture, m_parent, list, {235, middle}), GetSysColor(COLOR_HIGHLIGHT));  // full row
  EXPECT_EQ(ListViewPixelAt(*picture, m_parent, list, {235, (row0.top + row0.bottom) / 2}), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(ListViewPixelAt(*picture, m_parent, list, {270, middle}), GetSysColor(COLOR_WINDOW));  // right of the columns
  EXPECT_EQ(ListViewPixelAt(*picture, m_parent, list, {50, row0.bottom - 1}), platform::ui::ListViewGridColor());
  // Column 0 covers x from 0 to 99, so its grid line is on the last pixel, 99, just as a row's
  // line is on bottom - 1.
  EXPECT_EQ(ListViewPixelAt(*picture, m_parent, list, {99, 150}), platform::ui::ListViewGridColor());  // below the rows too
  EXPECT_EQ(ListViewPixelAt(*picture, m_parent, list, {icon.left + 8, (icon.top + icon.bottom) / 2}), RGB(255, 0, 0));
  // Without the focus the selection stays visible in a quiet colour.
  SetFocus(m_parent);
  // The picture is a snapshot, so the change of focus shows only in a new rendering.
  picture = platform::ui::RenderWindow(m_parent);
  ASSERT_TRUE(picture);
  EXPECT_EQ(ListViewPixelAt(*picture, m_parent, list, {235, middle}), GetSysColor(COLOR_BTNFACE));
  DestroyWindow(list);
  ImageList_Destroy(images);
  DeleteObject(bitmap);
}

TEST_F(ListViewTest, CheckBoxesToggleByClickAndSpace) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &parent, 5));
  list.SetExtendedStyle(LVS_EX_CHECKBOXES);
  list.InsertColumn(0, "Tag", LVCFMT_LEFT, 120);
  EXPECT_EQ(list.InsertItem(0, "A"), 0);
  EXPECT_EQ(list.InsertItem(1, "B"), 1);
  EXPECT_FALSE(list.GetCheck(0));
  EXPECT_TRUE(list.SetCheck(1));
  EXPECT_TRUE(list.GetCheck(1));
  CRect bounds;
  ASSERT_TRUE(list.GetItemRect(0, &bounds, LVIR_BOUNDS));
  // Six pixels from the row's left edge falls on the check box, in front of the label. The space
  // bar below then acts on the same row and takes the check away again.
  platform::ui::InjectClick(Screen(list.m_hWnd, {bounds.left + 6, bounds.CenterPoint().y}));
  window_test::Pump();
  EXPECT_TRUE(list.GetCheck(0));
  platform::ui::InjectKeyPress(VK_SPACE);
  window_test::Pump();
  EXPECT_FALSE(list.GetCheck(0));
  // The wrapper's other members.
  EXPECT_TRUE(list.SetItemData(1, 0xBEEF));
  EXPECT_EQ(list.GetItemData(1), 0xBEEFu);
  EXPECT_STREQ(list.GetItemText(1, 0), "B");
  // The list was made without LVS_SINGLESEL, so selecting row 1 next leaves row 0 selected too.
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  std::vector<int> selected;
  // The loop has no step of its own: GetNextSelectedItem returns the current row and moves
  // position on, leaving it null after the last one.
  for (POSITION position = list.GetFirstSelectedItemPosition(); position;)
    selected.push_back(list.GetNextSelectedItem(position));
  EXPECT_EQ(selected, (std::vector<int>{0, 1}));
  CHeaderCtrl* header = list.GetHeaderCtrl();
  ASSERT_TRUE(header);
  EXPECT_EQ(header->GetItemCount(), 1);
  EXPECT_EQ(list.GetEditControl(), nullptr);
  // The windows are destroyed child first, while both wrapper objects still exist.
  list.DestroyWindow();
  parent.DestroyWindow();
}

// The framework's list draws its own owner-drawn rows when its parent passes them back, and
// a subclassed header refuses divider drags as the kit's does.

class CDrawnList : public CListCtrl {
 public:
  // Only notes the row's index and paints nothing, so the test can compare both the number of
  // calls and their order.
  void DrawItem(LPDRAWITEMSTRUCT item) override { drawn.push_back(static_cast<int>(item->itemID)); }
  // The header is the list's child, so its notifications arrive here and not at the list's parent.
  // The two TRUEs differ: *result is the answer the header gets and refuses the drag, while the
  // return value says the message has been handled and goes no further. Other codes must reach the
  // base class, which does the list's own work with them.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code == HDN_BEGINTRACKA || header->code == HDN_DIVIDERDBLCLICKA) {
      *result = TRUE;
      return TRUE;
    }
    return CListCtrl::OnNotify(wParam, lParam, result);
  }
  std::vector<int> drawn;
};

TEST_F(ListViewTest, TheFrameworkListDrawsItsRowsAndCanRefuseColumnDrags) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  CDrawnList list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 300, 200), &parent, 6));
  list.InsertColumn(0, "A", LVCFMT_LEFT, 100);
  list.InsertItem(0, "x");
  list.InsertItem(1, "y");
  ASSERT_TRUE(platform::ui::RenderWindow(parent.m_hWnd));
  // The recorded rows are never cleared, so this also shows that nothing was drawn before the
  // rendering and that each row was drawn once.
  EXPECT_EQ(list.drawn, (std::vector<int>{0, 1}));
  CHeaderCtrl* header = list.GetHeaderCtrl();
  ASSERT_TRUE(header);
  // x = 100 is the right edge of the only column, where its divider can be grabbed. Were the drag
  // allowed, moving from 100 to 150 would widen the column by 50, so an unchanged width of 100
  // proves the refusal.
  platform::ui::InjectMouse(platform::ui::MouseAction::kLeftDown, Screen(header->m_hWnd, {100, 5}));
  platform::ui::InjectMouse(platform::ui::MouseAction::kMove, Screen(header->m_hWnd, {150, 5}));
  platform::ui::InjectMouse(platform::ui::MouseAction::kLeftUp, Screen(header->m_hWnd, {150, 5}));
  window_test::Pump();
  EXPECT_EQ(list.GetColumnWidth(0), 100);
  list.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace
