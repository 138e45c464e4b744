// The kit toolbar as a window: its paint from the strips, hot and leave tracking, clicks,
// the hold that drags a command out, and the rebuild when the bar changes its docking side.
#include <gtest/gtest.h>

#include <string>

#include "KitWindowSupport.h"
#include "foundation/gui/GUIEXToolbar.h"
#include "foundation/gui/GUIEXToolbarDrag.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/OleDropTarget.h"
#include "platform/ui/Paint.h"
#include "platform/win/Clock.h"
#include "platform/win/GlobalMemory.h"

using namespace COM_GUI_EX;
using kit_test::Near;
using kit_test::PixelOf;

namespace {

constexpr UINT kBitmapId = 1500;
constexpr UINT kFirst = 5001, kSecond = 5002, kThird = 5003, kFourth = 5004;
const UINT kButtons[] = {kFirst, ID_SEPARATOR, kSecond, kThird, kFourth};
const CSize kButton(20, 20);
const CSize kGUIEXToolbarImage(8, 8);
// One solid picture per button, in button order: red, green, blue, yellow.
constexpr COLORREF kPictures[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};

COLORREF GUIEXToolbarRef(Gdiplus::ARGB argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

// A 24-bit bottom-up packed DIB of the four pictures side by side, as a bitmap resource.
void RegisterToolbarBitmap() {
  static const bool registered = [] {
    const int width = 4 * kGUIEXToolbarImage.cx, height = kGUIEXToolbarImage.cy, stride = (width * 3 + 3) & ~3;
    static std::vector<BYTE> dib(40 + static_cast<size_t>(stride * height));
    const auto put32 = [&](size_t at, DWORD v) {
      for (int i = 0; i < 4; ++i) dib[at + i] = static_cast<BYTE>(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, static_cast<DWORD>(width));
    put32(8, static_cast<DWORD>(height));
    dib[12] = 1;
    dib[14] = 24;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const COLORREF c = kPictures[x / kGUIEXToolbarImage.cx];
        BYTE* p = &dib[40 + static_cast<size_t>(y * stride + x * 3)];
        p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
      }
    platform::ResourceImage image;
    platform::ResourceImageEntry entry;
    entry.type = platform::CResourceName(static_cast<WORD>(2));  // bitmap
    entry.name = platform::CResourceName(static_cast<WORD>(kBitmapId));
    entry.data = dib.data();
    entry.size = dib.size();
    image.entries.push_back(entry);
    static const std::vector<BYTE> bytes = platform::BuildResourceImage(image);
    return platform::RegisterResourceImage(bytes.data(), bytes.size());
  }();
  ASSERT_TRUE(registered);
}

class CGUIEXToolbarTextDropTarget : public COleDropTarget {
 public:
  std::string text;
  DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
  BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint) override {
    HGLOBAL block = data->GetGlobalData(CF_TEXT);
    text = static_cast<const char*>(GlobalLock(block));
    GlobalUnlock(block);
    GlobalFree(block);
    return TRUE;
  }
};

// A bar of 200 × 30 at the parent's top left, buttons 20 × 20, frames inset by 2.
class GUIEXToolbarTest : public kit_test::KitWindowTest {
 protected:
  void SetUp() override {
    KitWindowTest::SetUp();
    platform::SetManualClock(10000, 0);
    RegisterToolbarBitmap();
    bar.SetItemMargin(2);
    ASSERT_TRUE(bar.CreateEx(&parent, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP));
    ASSERT_TRUE(bar.SetButtons(kButtons, 5));
    bar.SetSizes(kButton, kGUIEXToolbarImage);
    ASSERT_TRUE(bar.LoadBitmap(kBitmapId));
    bar.MoveWindow(0, 0, 200, 30);
    Pump();
  }
  void TearDown() override {
    platform::ui::SetDragDropHook({});
    bar.DestroyWindow();
    KitWindowTest::TearDown();
    platform::UseSystemClock();
  }
  static void Pump() { platform::ui::PumpMessages(); }
  CRect Item(int index) {
    CRect rect;
    bar.GetItemRect(index, &rect);
    return rect;
  }
  POINT ScreenPointIn(int index) {
    CPoint centre = Item(index).CenterPoint();
    bar.ClientToScreen(&centre);
    return centre;
  }
  void MoveTo(POINT screen) {
    platform::ui::InjectMouse(platform::ui::MouseAction::kMove, screen);
    Pump();
  }
  // The centre of the button's image and a point of its frame's fill, below the image.
  COLORREF ImageAt(const platform::CSurface& picture, int index) {
    return PixelOf(picture, Item(index).CenterPoint().x, Item(index).CenterPoint().y);
  }
  COLORREF FrameAt(const platform::CSurface& picture, int index) {
    return PixelOf(picture, Item(index).left + 4, Item(index).top + 15);
  }

  CGUIEXToolbar bar;
};

}  // namespace

TEST_F(GUIEXToolbarTest, ButtonsShowTheirStateWithFramesAndGreyImages) {
  bar.GetToolBarCtrl().CheckButton(kSecond);
  bar.GetToolBarCtrl().EnableButton(kThird, FALSE);
  bar.SetButtonStyle(4, TBBS_GROUP);
  MoveTo(ScreenPointIn(3));  // the disabled button is hot but shows no frame
  EXPECT_EQ(bar.GetHotItem(), 3);
  auto picture = Render();
  ASSERT_TRUE(picture);
  const COLORREF background = PixelOf(*picture, 199, Item(0).top + 15);
  const COLORREF backgroundAtCentre = PixelOf(*picture, 199, Item(0).CenterPoint().y);
  const COLORREF pressedFill = GUIEXToolbarRef(CGUIEXToolbarStrips::kPressedFillColor);
  struct Case {
    int index;
    COLORREF image;
    COLORREF frame;
  } const cases[] = {
      {0, kPictures[0], background},              // plain
      {2, kPictures[1], pressedFill},             // checked, not hot
      {3, RGB(28, 28, 28), background},           // disabled: grey blue, no hot frame
      {4, backgroundAtCentre, background},                // a group style value is not drawn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_TRUE(Near(ImageAt(*picture, c.index), c.image, 4)) << std::hex << ImageAt(*picture, c.index);
    EXPECT_TRUE(Near(FrameAt(*picture, c.index), c.frame, 4)) << std::hex << FrameAt(*picture, c.index);
  }
  // The separator's line runs down the middle of its slot, darker than the bar.
  const CRect separator = Item(1);
  const COLORREF line = PixelOf(*picture, (separator.left + separator.right) / 2 - 1, separator.top + 10);
  EXPECT_LT(GetRValue(line), GetRValue(PixelOf(*picture, separator.left, separator.top + 10)));
}

TEST_F(GUIEXToolbarTest, HotTrackingRepaintsTheOldAndTheNewButtonAndEndsOnLeave) {
  MoveTo(ScreenPointIn(0));
  ASSERT_EQ(bar.GetHotItem(), 0);
  EXPECT_TRUE(Near(FrameAt(*Render(), 0), GUIEXToolbarRef(CGUIEXToolbarStrips::kHotFillColor), 4));

  platform::ui::InjectMouse(platform::ui::MouseAction::kMove, ScreenPointIn(3));
  platform::ui::PumpMessages();
  EXPECT_EQ(bar.GetHotItem(), 3);
  auto picture = Render();
  EXPECT_TRUE(Near(FrameAt(*picture, 3), GUIEXToolbarRef(CGUIEXToolbarStrips::kHotFillColor), 4));
  EXPECT_FALSE(Near(FrameAt(*picture, 0), GUIEXToolbarRef(CGUIEXToolbarStrips::kHotFillColor), 4));

  // Moving from one button to another asks for both to be painted again.
  ASSERT_TRUE(bar.GetSafeHwnd());
  ::ValidateRect(bar.GetSafeHwnd(), nullptr);
  CPoint inFirst = Item(0).CenterPoint();
  bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(inFirst.x, inFirst.y));
  CRect dirty;
  ASSERT_TRUE(::GetUpdateRect(bar.GetSafeHwnd(), &dirty, FALSE));
  EXPECT_LE(dirty.left, Item(0).left);
  EXPECT_GE(dirty.right, Item(3).right);

  MoveTo(POINT{250, 150});  // off the bar
  EXPECT_EQ(bar.GetHotItem(), -1);
  MoveTo(ScreenPointIn(2));
  EXPECT_EQ(bar.GetHotItem(), 2);
}

TEST_F(GUIEXToolbarTest, AClickSendsTheCommandAndAHoldDragsItOut) {
  platform::ui::InjectClick(ScreenPointIn(2));
  Pump();
  ASSERT_EQ(parent.commands.size(), 1u);
  EXPECT_EQ(parent.commands[0], std::make_pair(kSecond, static_cast<WORD>(BN_CLICKED)));

  CGUIEXToolbarTextDropTarget target;
  ASSERT_TRUE(target.Register(&parent));
  static int drags = 0;
  platform::ui::SetDragDropHook([](const COleDataSource&, POINT& point) {
    ++drags;
    point = {250, 150};
    return true;
  });
  bar.EnableDrag(TRUE);
  // Released before the hold time: an ordinary click, nothing dragged.
  platform::ui::InjectClick(ScreenPointIn(3));
  platform::AdvanceManualClock(kToolbarDragHold);
  Pump();
  EXPECT_EQ(parent.commands.size(), 2u);
  EXPECT_EQ(target.text, "");

  platform::AdvanceManualClock(GetDoubleClickTime());  // a new press, not a double click
  platform::ui::InjectMouse(platform::ui::MouseAction::kLeftDown, ScreenPointIn(2));
  Pump();
  EXPECT_EQ(bar.GetPressedItem(), 2);
  platform::AdvanceManualClock(kToolbarDragHold);
  Pump();
  EXPECT_EQ(drags, 1);
  EXPECT_EQ(target.text, "[TOOLBAR DRAG],CMD:5002,DATA:0");
  platform::ui::InjectMouse(platform::ui::MouseAction::kLeftUp, ScreenPointIn(2));
  Pump();
  target.Revoke();
}

TEST_F(GUIEXToolbarTest, DockingAtTheLeftRebuildsTheStripsUpright) {
  Render();
  EXPECT_FALSE(bar.NeedsRebuild());
  EXPECT_EQ(bar.GetStrips().StripSize(CGUIEXToolbarStrips::kBackground), CSize(1, 30));

  bar.SetBarStyle(CBRS_ALIGN_LEFT);
  bar.SetWindowPos(nullptr, 0, 0, 30, 150, SWP_NOZORDER | SWP_FRAMECHANGED);
  EXPECT_TRUE(bar.NeedsRebuild());
  auto picture = Render();
  EXPECT_EQ(bar.GetStrips().StripSize(CGUIEXToolbarStrips::kBackground), CSize(30, 1));
  EXPECT_EQ(bar.GetStrips().FrameCell(CGUIEXToolbarStrips::kPressedFrame), CRect(0, 20, 18, 38));
  // The buttons now run down the bar.
  EXPECT_EQ(Item(2).left, Item(0).left);
  EXPECT_TRUE(Near(ImageAt(*picture, 2), kPictures[1], 4));
}
