// The header control: its message protocol, dragging dividers and clicking items with the
// parent's notifications (and refusals), owner-drawn items and its look.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/HeaderCtrl.h"
#include "platform/ui/HeaderPaint.h"
#include "platform/ui/Render.h"
#include "platform/ui/SysColors.h"
#include "platform/win/Clock.h"

namespace {

// One notification, copied out in the parent's window procedure because the structure behind
// lParam belongs to the sender and need not outlive the call.
struct Heard {
  UINT code;
  int item;
  int width;  // of the item the notification carries, -1 without one
};

// The parent: records the header's notifications and refuses those it is told to.
struct ParentFixture {
  // Held in a function static because a window procedure is a plain function without an object to
  // reach. The records therefore outlive a test, and SetUp has to clear them.
  static std::vector<Heard>& Log() {
    static std::vector<Heard> log;
    return log;
  }
  static std::set<UINT>& Refused() {
    static std::set<UINT> refused;
    return refused;
  }
  static std::vector<DRAWITEMSTRUCT>& Drawn() {
    static std::vector<DRAWITEMSTRUCT> drawn;
    return drawn;
  }
  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
      const auto* header = reinterpret_cast<const NMHEADERA*>(lParam);
      // The item pointer may be null, and cxy means something only when the mask names it; both
      // cases are recorded as -1.
      const int width = header->pitem && (header->pitem->mask & HDI_WIDTH) ? header->pitem->cxy : -1;
      Log().push_back({header->hdr.code, header->iItem, width});
      // TRUE is the refusal: it stops a drag at HDN_BEGINTRACKA and a change at HDN_ITEMCHANGINGA.
      // The entry is logged first, so refused notifications appear in the log as well.
      return Refused().count(header->hdr.code) ? TRUE : FALSE;
    }
    if (message == WM_DRAWITEM) {
      Drawn().push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
};

// Gives each test a parent and a header with three items. Their widths of 100, 80 and 60 put the
// dividers at x = 100, 180 and 240, and the header runs on empty up to 400. The coordinates in the
// tests below follow from these numbers.
class HeaderTest : public window_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    WNDCLASSA parentClass{};
    parentClass.lpfnWndProc = ParentFixture::Proc;
    parentClass.lpszClassName = "HeaderParent";
    RegisterClassA(&parentClass);
    ParentFixture::Log().clear();
    ParentFixture::Refused().clear();
    ParentFixture::Drawn().clear();
    m_parent = Top("HeaderParent", WS_POPUP | WS_VISIBLE, {0, 0, 400, 200});
    // For a child window the menu argument carries the control's id, here 7, which comes back as
    // CtlID when an item is owner-drawn. HDS_FULLDRAG makes widths change during a drag and not
    // only at its end.
    m_header = CreateWindowExA(0, "SysHeader32", "", WS_CHILD | WS_VISIBLE | HDS_BUTTONS | HDS_FULLDRAG, 0, 0, 400, 24,
                               m_parent, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    for (const auto& [text, width] : {std::pair<const char*, int>{"Name", 100}, {"Value", 80}, {"Unit", 60}})
      Insert(-1, text, width);
  }

  int Insert(int at, const char* text, int width, int format = HDF_LEFT | HDF_STRING) {
    HDITEMA item{};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    item.pszText = const_cast<LPSTR>(text);
    item.cxy = width;
    item.fmt = format;
    // An index of -1 becomes the largest WPARAM here, thus past the end, and so appends the item.
    return static_cast<int>(SendMessageA(m_header, HDM_INSERTITEMA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item)));
  }
  int Width(int index) const {
    HDITEMA item{};
    item.mask = HDI_WIDTH;
    // Returns -1 when the header refuses the index, so a failed query cannot pass for a real
    // width.
    if (!SendMessageA(m_header, HDM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) return -1;
    return item.cxy;
  }
  std::string Text(int index) const {
    // The two fallbacks differ: "untouched" comes back if the header reports success without
    // writing a caption, "-" if it refuses the request.
    char buffer[32] = "untouched";
    HDITEMA item{};
    item.mask = HDI_TEXT;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    if (!SendMessageA(m_header, HDM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) return "-";
    return buffer;
  }
  void Mouse(platform::ui::MouseAction action, int x, int y = 10) {
    POINT point{x, y};
    // Input is injected in screen coordinates, while the tests think in those of the header.
    // Pumping afterwards lets the header and its parent handle the event before the caller looks
    // at widths or the log.
    ClientToScreen(m_header, &point);
    platform::ui::InjectMouse(action, point);
    window_test::Pump();
  }
  std::vector<UINT> Codes() const {
    std::vector<UINT> codes;
    for (const Heard& heard : ParentFixture::Log()) codes.push_back(heard.code);
    return codes;
  }

  HWND m_parent = nullptr;
  HWND m_header = nullptr;
};

TEST_F(HeaderTest, ItemsFollowTheProtocol) {
  // From here the order is Name, Address, Value, Unit, so the 99 below lands at index 4.
  EXPECT_EQ(Insert(1, "Address", 50), 1);
  EXPECT_EQ(Insert(99, "Last", 20), 4);  // past the end appends
  EXPECT_EQ(SendMessageA(m_header, HDM_GETITEMCOUNT, 0, 0), 5);
  EXPECT_EQ(Text(1), "Address");
  EXPECT_EQ(Text(2), "Value");
  HDITEMA item{};
  item.mask = HDI_LPARAM | HDI_IMAGE | HDI_FORMAT;
  item.lParam = 0x1234;
  item.iImage = 3;
  item.fmt = HDF_RIGHT | HDF_STRING;
  // Index 2 is "Value" since the insertion above. The mask leaves out the width, which the read
  // below must still find at 80.
  EXPECT_TRUE(SendMessageA(m_header, HDM_SETITEMA, 2, reinterpret_cast<LPARAM>(&item)));
  HDITEMA read{};
  read.mask = HDI_LPARAM | HDI_IMAGE | HDI_FORMAT | HDI_WIDTH;
  EXPECT_TRUE(SendMessageA(m_header, HDM_GETITEMA, 2, reinterpret_cast<LPARAM>(&read)));
  EXPECT_EQ(read.lParam, 0x1234);
  EXPECT_EQ(read.iImage, 3);
  EXPECT_EQ(read.fmt, HDF_RIGHT | HDF_STRING);
  EXPECT_EQ(read.cxy, 80);  // a field left out of the mask is kept
  // Only the fields in the mask are read back: the text buffer is left alone.
  char buffer[8] = "keep";
  read.mask = HDI_WIDTH;
  read.pszText = buffer;
  read.cchTextMax = sizeof buffer;
  SendMessageA(m_header, HDM_GETITEMA, 0, reinterpret_cast<LPARAM>(&read));
  EXPECT_STREQ(buffer, "keep");
  // A caption longer than the caller's buffer is cut to it.
  read.mask = HDI_TEXT;
  char small[4] = {};
  read.pszText = small;
  read.cchTextMax = sizeof small;
  SendMessageA(m_header, HDM_GETITEMA, 1, reinterpret_cast<LPARAM>(&read));
  EXPECT_STREQ(small, "Add");
  RECT rect{};
  EXPECT_TRUE(SendMessageA(m_header, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rect)));
  // Name and Address come first, 100 + 50 = 150, and Value adds its 80 to reach 230.
  EXPECT_EQ(rect.left, 150);
  EXPECT_EQ(rect.right, 230);
  EXPECT_EQ(rect.bottom, 24);
  // Five items end at index 4, so 5 is the first one refused; -1 is refused as well when setting.
  EXPECT_FALSE(SendMessageA(m_header, HDM_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&rect)));
  EXPECT_FALSE(SendMessageA(m_header, HDM_GETITEMA, 5, reinterpret_cast<LPARAM>(&read)));
  EXPECT_FALSE(SendMessageA(m_header, HDM_SETITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item)));
  EXPECT_TRUE(SendMessageA(m_header, HDM_DELETEITEM, 1, 0));
  // The deletion above left four items, which makes index 4 invalid now.
  EXPECT_FALSE(SendMessageA(m_header, HDM_DELETEITEM, 4, 0));
  EXPECT_EQ(Text(1), "Value");
  EXPECT_EQ(SendMessageA(m_header, HDM_GETITEMCOUNT, 0, 0), 4);
  // Setting an item tells the parent before and after.
  EXPECT_EQ(Codes(), (std::vector<UINT>{HDN_ITEMCHANGINGA, HDN_ITEMCHANGEDA}));
}

TEST_F(HeaderTest, HitTestsFindItemsAndDividers) {
  // A divider is caught up to three pixels to either side and belongs to the item on its left: 97
  // and 103 both hit the one at 100, while 104 is already item 1. At 300 the point is inside the
  // header but past the last item, which ends at 240.
  struct Case {
    POINT pt;
    UINT flags;
    int item;
  } const cases[] = {
      {{50, 5}, HHT_ONHEADER, 0},    {{97, 5}, HHT_ONDIVIDER, 0},  {{103, 5}, HHT_ONDIVIDER, 0},
      {{104, 5}, HHT_ONHEADER, 1},   {{181, 5}, HHT_ONDIVIDER, 1}, {{300, 5}, HHT_NOWHERE, -1},
      {{50, -3}, HHT_ABOVE, -1},     {{50, 30}, HHT_BELOW, -1},    {{-1, 5}, HHT_TOLEFT, -1},
      {{400, 5}, HHT_TORIGHT, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pt.x << "," << c.pt.y);
    // The 99 is no valid answer, so the misses prove that the header writes -1 itself.
    HDHITTESTINFO info{c.pt, 0, 99};
    EXPECT_EQ(SendMessageA(m_header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), c.item);
    EXPECT_EQ(info.flags, c.flags);
    EXPECT_EQ(info.iItem, c.item);
  }
}

TEST_F(HeaderTest, LayoutPlacesTheHeaderAtTheTopOfTheSpace) {
  RECT space{5, 10, 305, 210};
  WINDOWPOS place{};
  HDLAYOUT layout{&space, &place};
  ASSERT_TRUE(SendMessageA(m_header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)));
  EXPECT_EQ(place.x, 5);
  EXPECT_EQ(place.y, 10);
  EXPECT_EQ(place.cx, 300);
  EXPECT_GE(place.cy, 20);
  EXPECT_EQ(space.top, 10 + place.cy);  // what is left starts below the header
  // A hidden header takes no room.
  SetWindowLongA(m_header, GWL_STYLE, GetWindowLongA(m_header, GWL_STYLE) | static_cast<LONG>(HDS_HIDDEN));
  // The first layout moved the top down by the height of the header, so the space must be restored
  // before asking again.
  space = {5, 10, 305, 210};
  ASSERT_TRUE(SendMessageA(m_header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)));
  EXPECT_EQ(place.cy, 0);
  EXPECT_EQ(space.top, 10);
}

TEST_F(HeaderTest, DraggingADividerNotifiesAndResizes) {
  using platform::ui::MouseAction;
  // The distance from the divider is kept for the whole drag: 101 - 100 = 1, so the pointer at 131
  // gives a width of 130, at 151 gives 150, and the release at 61 gives 60.
  Mouse(MouseAction::kLeftDown, 101);  // grabbed one pixel right of the divider
  Mouse(MouseAction::kMove, 131);
  Mouse(MouseAction::kMove, 151);
  EXPECT_EQ(Width(0), 150);  // full drag: the width follows the pointer
  Mouse(MouseAction::kLeftUp, 61);
  EXPECT_EQ(Width(0), 60);
  EXPECT_EQ(Width(1), 80);
  // Each move brings a track notification and then a changing and changed pair. The release brings
  // the end of the track and one last pair, which applies the final width; entry 7 is that end and
  // already carries 60.
  std::vector<UINT> expected{HDN_BEGINTRACKA, HDN_TRACKA,     HDN_ITEMCHANGINGA, HDN_ITEMCHANGEDA, HDN_TRACKA,
                             HDN_ITEMCHANGINGA, HDN_ITEMCHANGEDA, HDN_ENDTRACKA,  HDN_ITEMCHANGINGA, HDN_ITEMCHANGEDA};
  EXPECT_EQ(Codes(), expected);
  const auto& log = ParentFixture::Log();
  EXPECT_EQ(log[0].width, 100);  // the width when the drag begins
  EXPECT_EQ(log[1].width, 130);
  EXPECT_EQ(log[7].width, 60);
  for (const Heard& heard : log) EXPECT_EQ(heard.item, 0);
  // The mouse must be free again, or later input would keep going to the header.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(HeaderTest, TheParentCanRefuseADragOrAWidthChange) {
  using platform::ui::MouseAction;
  ParentFixture::Refused() = {HDN_BEGINTRACKA};
  Mouse(MouseAction::kLeftDown, 100);
  Mouse(MouseAction::kMove, 140);
  Mouse(MouseAction::kLeftUp, 140);
  EXPECT_EQ(Width(0), 100);
  // Refusing the start ends the matter: the move and the release that follow send nothing.
  EXPECT_EQ(Codes(), std::vector<UINT>{HDN_BEGINTRACKA});
  EXPECT_EQ(GetCapture(), nullptr);

  ParentFixture::Log().clear();
  ParentFixture::Refused() = {HDN_ITEMCHANGINGA};
  Mouse(MouseAction::kLeftDown, 180);
  Mouse(MouseAction::kMove, 200);
  Mouse(MouseAction::kLeftUp, 200);
  EXPECT_EQ(Width(1), 80);
  // The drag itself goes on when only the width change is refused. Both attempts, at the move and
  // at the release, stop after the changing notification, so no changed one follows and the width
  // stays at 80.
  EXPECT_EQ(Codes(), (std::vector<UINT>{HDN_BEGINTRACKA, HDN_TRACKA, HDN_ITEMCHANGINGA, HDN_ENDTRACKA, HDN_ITEMCHANGINGA}));

  // Escape during a drag puts the width back.
  ParentFixture::Refused().clear();
  platform::ui::ResetInputState();  // the next press is no double click
  // Keys go to the window with the focus, so without this Escape would not reach the header.
  SetFocus(m_header);
  Mouse(MouseAction::kLeftDown, 180);
  Mouse(MouseAction::kMove, 230);
  EXPECT_EQ(Width(1), 130);
  platform::ui::InjectKeyPress(VK_ESCAPE);
  window_test::Pump();
  EXPECT_EQ(Width(1), 80);
  // The button was never released, so cancelling has to give up the capture on its own.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(HeaderTest, ClicksOnItemsAndDoubleClicksOnDividersAreReported) {
  using platform::ui::MouseAction;
  // Whether two presses make a double click depends on the time between them, so the test sets the
  // clock by hand: steps of 2000 keep presses apart, and the step of 50 joins the last two.
  platform::SetManualClock(1000, 0);
  Mouse(MouseAction::kLeftDown, 140);
  Mouse(MouseAction::kLeftUp, 140);
  platform::AdvanceManualClock(2000);
  Mouse(MouseAction::kLeftDown, 40);
  Mouse(MouseAction::kLeftUp, 120);  // released over another item: no click
  platform::AdvanceManualClock(2000);
  Mouse(MouseAction::kLeftDown, 180);
  Mouse(MouseAction::kLeftUp, 180);
  platform::AdvanceManualClock(50);
  Mouse(MouseAction::kLeftDown, 180);
  Mouse(MouseAction::kLeftUp, 180);
  // The clock is shared by the whole process, so it is handed back before the checks.
  platform::UseSystemClock();
  std::vector<UINT> codes;
  std::vector<int> items;
  for (const Heard& heard : ParentFixture::Log()) {
    // Pressing a divider starts a drag too, and its notifications are skipped here to leave just
    // the clicks.
    if (heard.code == HDN_ITEMCLICKA || heard.code == HDN_DIVIDERDBLCLICKA) {
      codes.push_back(heard.code);
      items.push_back(heard.item);
    }
  }
  EXPECT_EQ(codes, (std::vector<UINT>{HDN_ITEMCLICKA, HDN_DIVIDERDBLCLICKA}));
  // Both belong to item 1: x = 140 lies between 100 and 180, and 180 is its right edge. The press
  // at 40 must not appear for item 0.
  EXPECT_EQ(items, (std::vector<int>{1, 1}));
}

// Turns a surface pixel into a COLORREF, the form in which GetSysColor returns the expected
// colors.
COLORREF PixelAt(const platform::CSurface& picture, int x, int y) {
  return platform::ColorFromPixel(picture.PixelAt(x, y));
}

TEST_F(HeaderTest, ItsFlatLookAndOwnerDrawnItems) {
  HDITEMA item{};
  item.mask = HDI_FORMAT | HDI_LPARAM;
  item.fmt = HDF_OWNERDRAW;
  item.lParam = 77;
  // Only the format and the data change; the item keeps its 60 pixels, hence the drawn rectangle
  // from 180 to 240.
  SendMessageA(m_header, HDM_SETITEMA, 2, reinterpret_cast<LPARAM>(&item));
  std::shared_ptr<platform::CSurface> picture = platform::ui::RenderWindow(m_parent);
  ASSERT_TRUE(picture);
  EXPECT_EQ(PixelAt(*picture, 99, 10), platform::ui::HeaderLineColor());   // the divider after "Name"
  EXPECT_EQ(PixelAt(*picture, 300, 23), platform::ui::HeaderLineColor());  // the line under the row
  EXPECT_EQ(PixelAt(*picture, 90, 10), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(PixelAt(*picture, 300, 10), GetSysColor(COLOR_WINDOW));
  // One rendering of the parent must ask once, and for the owner-drawn item alone; the two text
  // items are painted by the header.
  ASSERT_EQ(ParentFixture::Drawn().size(), 1u);
  const DRAWITEMSTRUCT& drawn = ParentFixture::Drawn()[0];
  EXPECT_EQ(drawn.CtlType, ODT_HEADER);
  EXPECT_EQ(drawn.CtlID, 7u);
  EXPECT_EQ(drawn.itemID, 2u);
  EXPECT_EQ(drawn.itemData, 77u);
  EXPECT_EQ(drawn.rcItem.left, 180);
  EXPECT_EQ(drawn.rcItem.right, 240);
}

// The framework's header draws its owner-drawn items when its parent passes the request on.
class CSwatchHeader : public CHeaderCtrl {
 public:
  // Notes the index and paints nothing, so the test can tell which items were asked for.
  void DrawItem(LPDRAWITEMSTRUCT item) override { drawn.push_back(static_cast<int>(item->itemID)); }
  std::vector<int> drawn;
};

TEST_F(HeaderTest, TheFrameworkHeaderDrawsItsOwnItems) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr));
  CSwatchHeader header;
  ASSERT_TRUE(header.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 24), &parent, 9));
  HDITEM item{};
  item.mask = HDI_WIDTH | HDI_FORMAT;
  item.cxy = 50;
  item.fmt = HDF_OWNERDRAW;
  EXPECT_EQ(header.InsertItem(0, &item), 0);
  item.fmt = HDF_STRING;
  EXPECT_EQ(header.InsertItem(1, &item), 1);
  EXPECT_EQ(header.GetItemCount(), 2);
  CRect rect;
  EXPECT_TRUE(header.GetItemRect(1, &rect));
  EXPECT_EQ(rect.left, 50);
  ASSERT_TRUE(platform::ui::RenderWindow(parent.m_hWnd));
  // Item 1 was inserted with HDF_STRING and must not reach DrawItem.
  EXPECT_EQ(header.drawn, std::vector<int>{0});
  // The child goes first, since destroying the parent would take the header's window with it.
  header.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace
