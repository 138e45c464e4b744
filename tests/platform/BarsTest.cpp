// Bars of a frame: the toolbar from its resource, clicks and update handlers, the status
// bar's panes, the dialog bar, the layout around them (docked and not), the saved bar state,
// and the frame's menu, accelerators and recent files.
#include <cstdlib>

#include "AppTestSupport.h"
#include "platform/gdi/Surface.h"
#include "platform/framework/DialogBar.h"
#include "platform/framework/DockBar.h"
#include "platform/framework/DockState.h"
#include "platform/ui/Menu.h"
#include "platform/framework/MenuCommandUI.h"
#include "platform/framework/RecentFileList.h"
#include "platform/ui/Render.h"
#include "platform/framework/StatusBar.h"
#include "platform/framework/ToolBar.h"
#include "platform/ui/ToolTipWindow.h"
#include "platform/win/Clock.h"

using app_test::AppTest;
using app_test::Handled;

namespace {

constexpr UINT kRed = 4001;     // checked by its update handler
constexpr UINT kGreen = 4002;   // enabled by its update handler
constexpr UINT kBlue = 4003;    // no handler at all
constexpr UINT kApply = 4010;   // a dialog bar button the frame handles
constexpr UINT kDead = 4011;    // a dialog bar button nobody handles
constexpr UINT kOpen = 101;     // Ctrl+O in the accelerator table

class CBarFrame : public CFrameWnd {
 public:
  BOOL m_redChecked = TRUE;
  BOOL m_greenEnabled = TRUE;

 protected:
  void OnRed() { Handled().push_back("red"); }
  void OnGreen() { Handled().push_back("green"); }
  void OnApply() { Handled().push_back("apply"); }
  void OnOpen() { Handled().push_back("open"); }
  void OnUpdateRed(CCmdUI* item) { item->SetCheck(m_redChecked); }
  void OnUpdateGreen(CCmdUI* item) { item->Enable(m_greenEnabled); }
  void PostNcDestroy() override {}  // the test owns the frame
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBarFrame, CFrameWnd)
  ON_COMMAND(kRed, OnRed)
  ON_COMMAND(kGreen, OnGreen)
  ON_COMMAND(kApply, OnApply)
  ON_COMMAND(kOpen, OnOpen)
  ON_UPDATE_COMMAND_UI(kRed, OnUpdateRed)
  ON_UPDATE_COMMAND_UI(kGreen, OnUpdateGreen)
END_MESSAGE_MAP()

// The tip tests let time pass by hand; the next test of the suite runs on the system's clock,
// however the test ends.
struct ManualClockWhileTesting {
  ManualClockWhileTesting() { platform::SetManualClock(1000, 0); }
  ~ManualClockWhileTesting() { platform::UseSystemClock(); }
};

// A frame 600 x 400 (client) with a view in its first pane and no bars yet.
class BarsTest : public window_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Handled().clear();
    ASSERT_TRUE(m_frame.Create(nullptr, "Bars", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400)));
    ASSERT_TRUE(m_view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &m_frame, AFX_IDW_PANE_FIRST));
  }
  void TearDown() override {
    if (m_frame.m_hWnd) m_frame.DestroyWindow();
    WindowTest::TearDown();
  }

  BOOL MakeToolbar(CToolBar& bar, UINT id, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP) {
    return bar.CreateEx(&m_frame, TBSTYLE_FLAT, style, CRect(0, 0, 0, 0), id) && bar.LoadToolBar(700);
  }
  // The rectangle of a child in the frame's client coordinates.
  CRect Place(const CWnd& wnd) {
    CRect rect;
    wnd.GetWindowRect(&rect);
    m_frame.ScreenToClient(&rect);
    return rect;
  }
  // The middle of a button, on the screen.
  static CPoint ButtonCentre(CToolBar& bar, int index) {
    CRect item;
    bar.GetItemRect(index, &item);
    CPoint centre = item.CenterPoint();
    bar.ClientToScreen(&centre);
    return centre;
  }
  void ClickButton(CToolBar& bar, int index) {
    platform::ui::InjectClick(ButtonCentre(bar, index));
    window_test::Pump();
  }

  CBarFrame m_frame;
  CWnd m_view;
};

}  // namespace

TEST_F(BarsTest, ToolbarComesFromItsResourceAndBitmap) {
  CToolBar bar;
  ASSERT_TRUE(MakeToolbar(bar, 200));
  EXPECT_EQ(bar.GetCount(), 4);
  EXPECT_EQ(bar.m_sizeImage, CSize(8, 8));
  EXPECT_EQ(bar.m_sizeButton, CSize(15, 15));
  EXPECT_NE(bar.m_hRsrcImageWell, nullptr);
  struct Case {
    UINT id;
    UINT style;
    CRect rect;
  } const cases[] = {
      {kRed, TBBS_BUTTON, CRect(0, 0, 15, 15)},
      {kGreen, TBBS_BUTTON, CRect(15, 0, 30, 15)},
      {ID_SEPARATOR, TBBS_SEPARATOR, CRect(30, 0, 30 + kToolbarSeparatorWidth, 15)},
      {kBlue, TBBS_BUTTON, CRect(38, 0, 53, 15)},
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    CRect rect;
    bar.GetItemRect(i, &rect);
    EXPECT_EQ(bar.GetItemID(i), cases[i].id);
    EXPECT_EQ(bar.GetButtonStyle(i), cases[i].style);
    EXPECT_EQ(rect, cases[i].rect);
  }
  EXPECT_EQ(bar.CommandToIndex(kBlue), 3);
  EXPECT_EQ(bar.CommandToIndex(9999), -1);
  TBBUTTON button{};
  ASSERT_TRUE(bar.GetToolBarCtrl().GetButton(3, &button));
  EXPECT_EQ(button.iBitmap, 2);  // separators take no image

  CToolBar missing;
  ASSERT_TRUE(missing.CreateEx(&m_frame));
  EXPECT_FALSE(missing.LoadToolBar(999));
}

TEST_F(BarsTest, ButtonClicksReachTheFrameAndUpdateHandlersSetTheButtons) {
  CToolBar bar;
  ASSERT_TRUE(MakeToolbar(bar, 200));
  m_frame.RecalcLayout();

  m_frame.OnIdleUpdateCmdUI();
  EXPECT_EQ(bar.GetButtonStyle(0), TBBS_CHECKBOX | TBBS_CHECKED);
  EXPECT_EQ(bar.GetButtonStyle(1), TBBS_BUTTON);
  EXPECT_EQ(bar.GetButtonStyle(3), TBBS_BUTTON | TBBS_DISABLED);  // nobody handles it

  ClickButton(bar, 1);
  ClickButton(bar, 3);  // disabled: no command
  ClickButton(bar, 2);  // the separator
  EXPECT_EQ(Handled(), std::vector<std::string>{"green"});

  m_frame.m_redChecked = FALSE;
  m_frame.m_greenEnabled = FALSE;
  m_frame.OnIdleUpdateCmdUI();
  EXPECT_EQ(bar.GetButtonStyle(0), TBBS_CHECKBOX);
  EXPECT_EQ(bar.GetButtonStyle(1), TBBS_BUTTON | TBBS_DISABLED);
  Handled().clear();
  ClickButton(bar, 1);
  // A check button toggles as it is clicked, then the command goes out.
  ClickButton(bar, 0);
  EXPECT_EQ(Handled(), std::vector<std::string>{"red"});
  EXPECT_EQ(bar.GetButtonStyle(0), TBBS_CHECKBOX | TBBS_CHECKED);
}

// The text of the tip that shows, or "none".
std::string ShownToolTipText() {
  const HWND tip = FindWindowA("tooltips_class32", nullptr);
  if (!tip || !IsWindowVisible(tip)) return "none";
  char text[128] = {};
  GetWindowTextA(tip, text, sizeof text);
  return text;
}

// A bar made with tips shows, once the mouse has rested on a button, the second line of the
// button's command text under the mouse; a button whose text has no second line, a press and
// the mouse leaving the bar show none. A bar made without tips never shows one.
TEST_F(BarsTest, ButtonTipIsTheSecondLineOfTheCommandsTextOnceTheMouseRests) {
  const ManualClockWhileTesting clock;
  CToolBar bar;
  ASSERT_TRUE(MakeToolbar(bar, 200, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS));
  m_frame.RecalcLayout();
  window_test::Pump();
  auto over = [&](int index) { return ButtonCentre(bar, index); };
  auto rest = [](ULONGLONG milliseconds) {
    platform::AdvanceManualClock(milliseconds);
    window_test::Pump();
  };

  const CPoint red = over(0);
  platform::ui::InjectMouse(platform::ui::MouseAction::kMove, red);
  window_test::Pump();
  rest(platform::ui::kToolTipDelayMs - 1);
  EXPECT_EQ(ShownToolTipText(), "none");
  rest(1);
  ASSERT_EQ(ShownToolTipText(), "Red light");
  CRect tipPlace;
  ::GetWindowRect(FindWindowA("tooltips_class32", nullptr), &tipPlace);
  EXPECT_EQ(tipPlace.TopLeft(), CPoint(red.x, red.y + 20));
  EXPECT_GT(tipPlace.Width(), 20);

  platform::ui::InjectMouse(platform::ui::MouseAction::kMove, over(1));  // "Green": no second line
  window_test::Pump();
  EXPECT_EQ(ShownToolTipText(), "none");
  rest(platform::ui::kToolTipDelayMs);
  EXPECT_EQ(ShownToolTipText(), "none");

  platform::ui::InjectMouse(platform::ui::MouseAction::kMove, red);
  window_test::Pump();
  rest(platform::ui::kToolTipDelayMs);
  ASSERT_EQ(ShownToolTipText(), "Red light");
  platform::ui::InjectMouse(platform::ui::MouseAction::kLeftDown, red);
  window_test::Pump();
  EXPECT_EQ(ShownToolTipText(), "none");
  platform::ui::InjectMouse(platform::ui::MouseAction::kLeftUp, red);
  window_test::Pump();

  platform::ui::InjectMouse(platform::ui::MouseAction::kMove, CPoint(red.x + 1, red.y));
  window_test::Pump();
  rest(platform::ui::kToolTipDelayMs);
  ASSERT_EQ(ShownToolTipText(), "Red light");
  CRect view;
  m_view.GetWindowRect(&view);
  platform::ui::InjectMouse(platform::ui::MouseAction::kMove, view.CenterPoint());
  rest(platform::ui::kToolTipDelayMs);
  EXPECT_EQ(ShownToolTipText(), "none");

  CToolBar plain;
  ASSERT_TRUE(MakeToolbar(plain, 201));
  m_frame.RecalcLayout();
  window_test::Pump();
  CRect item;
  plain.GetItemRect(0, &item);
  CPoint centre = item.CenterPoint();
  plain.ClientToScreen(&centre);
  platform::ui::InjectMouse(platform::ui::MouseAction::kMove, centre);
  window_test::Pump();
  rest(platform::ui::kToolTipDelayMs);
  EXPECT_EQ(ShownToolTipText(), "none");
}

// The tip stays with its button while other buttons change: an update handler that enables
// another button, or a button inserted or deleted before it, leaves the tip showing, and the
// mouse moving on over the same button keeps it.
TEST_F(BarsTest, ButtonTipStaysWhileOtherButtonsChange) {
  const ManualClockWhileTesting clock;
  CToolBar bar;
  ASSERT_TRUE(MakeToolbar(bar, 200, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS));
  m_frame.RecalcLayout();
  m_frame.OnIdleUpdateCmdUI();
  window_test::Pump();
  auto over = [&](int index) { return ButtonCentre(bar, index); };
  platform::ui::InjectMouse(platform::ui::MouseAction::kMove, over(0));
  window_test::Pump();
  platform::AdvanceManualClock(platform::ui::kToolTipDelayMs);
  window_test::Pump();
  ASSERT_EQ(ShownToolTipText(), "Red light");

  m_frame.m_greenEnabled = FALSE;
  m_frame.OnIdleUpdateCmdUI();
  window_test::Pump();
  EXPECT_EQ(bar.GetButtonStyle(1), TBBS_BUTTON | TBBS_DISABLED);
  EXPECT_EQ(ShownToolTipText(), "Red light");

  TBBUTTON added{};
  added.iBitmap = 1;
  added.idCommand = 4100;
  added.fsState = TBSTATE_ENABLED;
  ASSERT_TRUE(bar.SendMessage(TB_INSERTBUTTON, 0, reinterpret_cast<LPARAM>(&added)));
  window_test::Pump();
  EXPECT_EQ(ShownToolTipText(), "Red light");
  // Red is now the second button: the mouse moved onto it where it now is keeps its tip.
  platform::ui::InjectMouse(platform::ui::MouseAction::kMove, over(1));
  window_test::Pump();
  EXPECT_EQ(ShownToolTipText(), "Red light");
  ASSERT_TRUE(bar.SendMessage(TB_DELETEBUTTON, 0));
  window_test::Pump();
  EXPECT_EQ(ShownToolTipText(), "Red light");

  // Red itself deleted: its tip goes.
  ASSERT_TRUE(bar.SendMessage(TB_DELETEBUTTON, 0));
  window_test::Pump();
  EXPECT_EQ(ShownToolTipText(), "none");
}

TEST_F(BarsTest, ButtonInfoChangesOneButton) {
  CToolBar bar;
  ASSERT_TRUE(MakeToolbar(bar, 200));
  bar.SetButtonInfo(1, 4100, TBBS_CHECKBOX | TBBS_CHECKED, 0);
  UINT id = 0;
  UINT style = 0;
  int image = -1;
  bar.GetButtonInfo(1, id, style, image);
  EXPECT_EQ(id, 4100u);
  EXPECT_EQ(style, TBBS_CHECKBOX | TBBS_CHECKED);
  EXPECT_EQ(image, 0);
  EXPECT_EQ(bar.CommandToIndex(kGreen), -1);
  // Hiding a button moves the ones after it.
  bar.SetButtonStyle(0, TBBS_BUTTON | TBBS_HIDDEN);
  CRect rect;
  bar.GetItemRect(1, &rect);
  EXPECT_EQ(rect.left, 0);
}

TEST_F(BarsTest, StatusBarPanesTakeTheirTextsAndIdleUpdates) {
  CStatusBar bar;
  ASSERT_TRUE(bar.Create(&m_frame));
  const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
  ASSERT_TRUE(bar.SetIndicators(indicators, 4));
  m_frame.RecalcLayout();
  const char* texts[] = {"", "CAP", "NUM", "SCRL"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(bar.GetPaneText(i), CString(texts[i]));
    EXPECT_EQ(bar.GetItemID(i), indicators[i]);
  }
  EXPECT_EQ(bar.CommandToIndex(ID_INDICATOR_NUM), 2);
  UINT id = 0;
  UINT style = 0;
  int width = 0;
  bar.GetPaneInfo(0, id, style, width);
  EXPECT_EQ(style, SBPS_NOBORDERS | SBPS_STRETCH);
  bar.GetPaneInfo(1, id, style, width);
  EXPECT_GT(width, 0);

  // The first pane takes what the others leave; the others keep their text's width.
  CRect client;
  bar.GetClientRect(&client);
  CRect first;
  CRect last;
  bar.GetItemRect(0, &first);
  bar.GetItemRect(3, &last);
  EXPECT_EQ(first.left, 0);
  EXPECT_GT(first.Width(), client.Width() / 2);
  EXPECT_LE(last.right, client.right);
  EXPECT_GT(last.left, first.right);

  EXPECT_TRUE(bar.SetPaneText(0, "Ready"));
  EXPECT_EQ(bar.GetPaneText(0), CString("Ready"));
  EXPECT_FALSE(bar.SetPaneText(7, "x"));

  // Caps Lock is off: its pane is blanked at idle time, not removed.
  m_frame.OnIdleUpdateCmdUI();
  EXPECT_TRUE(bar.GetPaneStyle(1) & SBPS_DISABLED);
  EXPECT_EQ(bar.GetPaneText(1), CString("CAP"));
}

TEST_F(BarsTest, DialogBarRoutesItsControlsAndUpdatesThem) {
  CDialogBar bar;
  ASSERT_TRUE(bar.Create(&m_frame, 5700, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, 204));
  EXPECT_GT(bar.m_sizeDefault.cx, 0);
  EXPECT_FALSE(bar.GetStyle() & WS_CAPTION);
  bar.SendDlgItemMessage(kApply, BM_CLICK);
  EXPECT_EQ(Handled(), std::vector<std::string>{"apply"});

  m_frame.OnIdleUpdateCmdUI();
  EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(bar.m_hWnd, kApply)));
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(bar.m_hWnd, kDead)));
  EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(bar.m_hWnd, 4012)));  // check boxes stay usable
}

TEST_F(BarsTest, RecalcLayoutGivesEachBarItsStripAndHiddenBarsNone) {
  CToolBar toolbar;
  CStatusBar status;
  CDialogBar panel;
  ASSERT_TRUE(MakeToolbar(toolbar, 200));
  ASSERT_TRUE(status.Create(&m_frame));
  ASSERT_TRUE(panel.Create(&m_frame, 5700, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, 204));
  const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS};
  status.SetIndicators(indicators, 2);
  const int toolbarHeight = toolbar.CalcFixedLayout(FALSE, TRUE).cy;
  const int statusHeight = status.CalcFixedLayout(FALSE, TRUE).cy;
  const int panelWidth = panel.m_sizeDefault.cx;
  ASSERT_GT(toolbarHeight, 15);  // the buttons, the bottom border and the margins

  struct Case {
    const char* what;
    bool toolbarShown, statusShown, panelShown;
    CRect view;
  } const cases[] = {
      {"all", true, true, true, CRect(panelWidth, toolbarHeight, 600, 400 - statusHeight)},
      {"no status bar", true, false, true, CRect(panelWidth, toolbarHeight, 600, 400)},
      {"no toolbar", false, true, true, CRect(panelWidth, 0, 600, 400 - statusHeight)},
      {"no panel", true, true, false, CRect(0, toolbarHeight, 600, 400 - statusHeight)},
      {"none", false, false, false, CRect(0, 0, 600, 400)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_frame.ShowControlBar(&toolbar, c.toolbarShown, FALSE);
    m_frame.ShowControlBar(&status, c.statusShown, FALSE);
    m_frame.ShowControlBar(&panel, c.panelShown, FALSE);
    EXPECT_EQ(Place(m_view), c.view);
    if (c.toolbarShown) {
      EXPECT_EQ(Place(toolbar), CRect(0, 0, 600, toolbarHeight));
    }
    if (c.statusShown) {
      EXPECT_EQ(Place(status), CRect(0, 400 - statusHeight, 600, 400));
    }
    // Bars take their strips in the order they were made: the panel runs under the toolbar.
    if (c.panelShown) {
      EXPECT_EQ(Place(panel), CRect(0, c.toolbarShown ? toolbarHeight : 0, panelWidth,
                                    400 - (c.statusShown ? statusHeight : 0)));
    }
  }
}

TEST_F(BarsTest, DockedBarsFormRowsAtTheirRectangles) {
  CToolBar first;
  CToolBar second;
  CToolBar third;
  CToolBar side;
  for (auto [bar, id] : {std::pair{&first, 200u}, {&second, 201u}, {&third, 202u}, {&side, 203u}}) {
    ASSERT_TRUE(MakeToolbar(*bar, id, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC));
    bar->EnableDocking(CBRS_ALIGN_ANY);
  }
  m_frame.EnableDocking(CBRS_ALIGN_ANY);
  const CSize size = first.CalcFixedLayout(FALSE, TRUE);

  m_frame.RecalcLayout();
  m_frame.DockControlBar(&first, AFX_IDW_DOCKBAR_TOP);
  m_frame.RecalcLayout();
  CRect rect;
  first.GetWindowRect(&rect);
  rect.OffsetRect(rect.Width() - 2, 0);  // right of the first
  m_frame.DockControlBar(&second, AFX_IDW_DOCKBAR_TOP, &rect);
  m_frame.RecalcLayout();
  first.GetWindowRect(&rect);
  rect.OffsetRect(0, rect.Height());  // under the first
  m_frame.DockControlBar(&third, AFX_IDW_DOCKBAR_TOP, &rect);
  m_frame.DockControlBar(&side, AFX_IDW_DOCKBAR_LEFT);
  m_frame.RecalcLayout();

  const CSize column = side.CalcFixedLayout(FALSE, FALSE);
  struct Case {
    const char* what;
    const CToolBar& bar;
    CRect rect;
  } const cases[] = {
      {"first row, first", first, CRect(0, 0, size.cx, size.cy)},
      {"first row, pushed past the first", second, CRect(size.cx, 0, 2 * size.cx, size.cy)},
      {"second row", third, CRect(0, size.cy, size.cx, 2 * size.cy)},
      {"left, in a column", side, CRect(0, 2 * size.cy, column.cx, 2 * size.cy + column.cy)},
  };
  for (const Case& c : cases) EXPECT_EQ(Place(c.bar), c.rect) << c.what;
  EXPECT_GT(column.cy, column.cx);  // the buttons stand in a column
  EXPECT_EQ(Place(m_view), CRect(column.cx, 2 * size.cy, 600, 400));

  // Hiding the only bar of the second row gives the row back.
  m_frame.ShowControlBar(&third, FALSE, FALSE);
  EXPECT_EQ(Place(m_view).top, size.cy);
}

// A row longer than the frame wraps, as docked bars on the desktop do: a bar that does not fit
// after the one before it starts a line of its own at the left, and a toolbar longer than the
// whole frame puts its buttons in lines, broken after a separator, all inside the frame. With
// wrapping off (while an arrangement is made from the bars' places) a row stays one line.
TEST_F(BarsTest, RowsLongerThanTheFrameWrap) {
  CToolBar first;
  CToolBar second;
  for (auto [bar, id] : {std::pair{&first, 200u}, {&second, 201u}}) {
    ASSERT_TRUE(MakeToolbar(*bar, id, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC));
    bar->EnableDocking(CBRS_ALIGN_ANY);
  }
  m_frame.EnableDocking(CBRS_ALIGN_ANY);
  const CSize size = first.CalcFixedLayout(FALSE, TRUE);
  m_frame.DockControlBar(&first, AFX_IDW_DOCKBAR_TOP);
  m_frame.RecalcLayout();
  CRect rect;
  first.GetWindowRect(&rect);
  rect.OffsetRect(rect.Width(), 0);
  m_frame.DockControlBar(&second, AFX_IDW_DOCKBAR_TOP, &rect);
  auto* top = dynamic_cast<CDockBar*>(m_frame.GetControlBar(AFX_IDW_DOCKBAR_TOP));
  ASSERT_NE(top, nullptr);
  const auto layOut = [&](int width, BOOL wrapping) {
    m_frame.SetWindowPos(nullptr, 0, 0, width, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    top->SetWrapping(wrapping);
    m_frame.RecalcLayout();
  };

  struct Case {
    const char* what;
    int width;
    BOOL wrapping;
    CRect second;
  } const cases[] = {
      {"both fit", 2 * size.cx, TRUE, CRect(size.cx, 0, 2 * size.cx, size.cy)},
      {"the second on a line of its own", 2 * size.cx - 1, TRUE, CRect(0, size.cy, size.cx, 2 * size.cy)},
      {"one line while not wrapping", 2 * size.cx - 1, FALSE, CRect(size.cx, 0, 2 * size.cx, size.cy)},
  };
  for (const Case& c : cases) {
    layOut(c.width, c.wrapping);
    EXPECT_EQ(Place(first), CRect(0, 0, size.cx, size.cy)) << c.what;
    EXPECT_EQ(Place(second), c.second) << c.what;
    EXPECT_EQ(Place(m_view).top, c.second.bottom) << c.what;
  }

  // Narrower than one toolbar: the last button (after the separator) goes to a second line.
  layOut(size.cx - 1, TRUE);
  CRect button;
  CRect last;
  first.GetItemRect(0, &button);
  first.GetItemRect(3, &last);
  const int buttonHeight = button.Height();
  EXPECT_EQ(last.left, button.left);
  EXPECT_EQ(last.top, button.bottom);
  for (CToolBar* bar : {&first, &second}) {
    for (int i = 0; i < bar->GetCount(); ++i) {
      bar->GetItemRect(i, &button);
      bar->ClientToScreen(&button);
      m_frame.ScreenToClient(&button);
      EXPECT_LE(button.right, size.cx - 1) << i;
    }
  }
  EXPECT_EQ(Place(second).top, Place(first).bottom);
  EXPECT_EQ(Place(first).Height(), size.cy + buttonHeight);
  // The lines stay through a paint, and go when the frame is wide again.
  first.Invalidate();
  first.UpdateWindow();
  first.GetItemRect(3, &last);
  EXPECT_EQ(last.top, buttonHeight);
  layOut(600, TRUE);
  first.GetItemRect(3, &last);
  EXPECT_EQ(last.top, 0);
  EXPECT_EQ(Place(second), CRect(size.cx, 0, 2 * size.cx, size.cy));
}

TEST_F(BarsTest, BarStateRoundTripsThroughTheProfile) {
  test::TempFolder folder;
  test::ScopedEnvironment environment;
  environment.Set("TAVOLEX_HOME", folder / "home");
  app_test::CNotesApp app;
  CToolBar first;
  CToolBar second;
  CStatusBar status;
  ASSERT_TRUE(MakeToolbar(first, 200));
  ASSERT_TRUE(MakeToolbar(second, 201));
  ASSERT_TRUE(status.Create(&m_frame));
  m_frame.EnableDocking(CBRS_ALIGN_ANY);
  m_frame.DockControlBar(&first, AFX_IDW_DOCKBAR_TOP);
  m_frame.DockControlBar(&second, AFX_IDW_DOCKBAR_BOTTOM);
  m_frame.ShowControlBar(&status, FALSE, FALSE);
  m_frame.SaveBarState("Layout");

  CDockState saved;
  saved.LoadState("Layout");
  EXPECT_EQ(saved.m_arrBarInfo.GetSize(), 7);  // four dock bars, two toolbars, the status bar
  EXPECT_EQ(app.GetProfileInt("Layout-Summary", "Bars", 0), 7u);

  // Everything moved and shown, then the saved state brings it back.
  m_frame.DockControlBar(&second, AFX_IDW_DOCKBAR_TOP);
  m_frame.DockControlBar(&first, AFX_IDW_DOCKBAR_LEFT);
  m_frame.ShowControlBar(&status, TRUE, FALSE);
  m_frame.LoadBarState("Layout");
  EXPECT_EQ(first.m_pDockBar, m_frame.GetControlBar(AFX_IDW_DOCKBAR_TOP));
  EXPECT_EQ(second.m_pDockBar, m_frame.GetControlBar(AFX_IDW_DOCKBAR_BOTTOM));
  EXPECT_FALSE(status.IsVisible());
  EXPECT_TRUE(first.IsHorizontal());

  // A state of fewer bars leaves no stale sections behind.
  first.DestroyWindow();
  m_frame.SaveBarState("Layout");
  saved.LoadState("Layout");
  EXPECT_EQ(saved.m_arrBarInfo.GetSize(), 6);
  EXPECT_EQ(app.GetProfileInt("Layout-Bar6", "BarID", 0), 0u);
}

TEST_F(BarsTest, LoadFrameBringsTheMenuAndTheAcceleratorsOfItsId) {
  app_test::CNotesApp app;
  CBarFrame frame;
  ASSERT_TRUE(frame.LoadFrame(5000, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
  app.m_pMainWnd = &frame;
  ASSERT_NE(frame.m_hMenuDefault, nullptr);
  EXPECT_EQ(::GetMenu(frame.m_hWnd), frame.m_hMenuDefault);
  EXPECT_EQ(::GetMenuItemID(::GetSubMenu(frame.m_hMenuDefault, 0), 1), kOpen);
  ASSERT_NE(frame.m_hAccelTable, nullptr);

  frame.SetFocus();
  platform::ui::InjectKey(VK_CONTROL, true);
  platform::ui::InjectKey('O', true);
  platform::ui::InjectKey('O', false);
  platform::ui::InjectKey(VK_CONTROL, false);
  MSG message{};
  while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (app.PreTranslateMessage(&message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
  }
  EXPECT_EQ(Handled(), std::vector<std::string>{"open"});
  app.m_pMainWnd = nullptr;
  frame.DestroyWindow();
}

TEST_F(AppTest, RecentFilesFillTheFileMenu) {
  m_app->LoadStdProfileSettings(4);
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(5001));
  CMenu* file = menu.GetSubMenu(0);
  auto texts = [&] {
    std::vector<std::string> items;
    for (UINT i = 0; i < file->GetMenuItemCount(); ++i) {
      CString text;
      file->GetMenuString(i, text, MF_BYPOSITION);
      const bool grey = (file->GetMenuState(i, MF_BYPOSITION) & MF_GRAYED) != 0;
      items.push_back(std::string(text.GetString()) + (grey ? " (grey)" : ""));
    }
    return items;
  };
  platform::framework::UpdateMenuCommandUI(file, m_frame, TRUE);
  EXPECT_EQ(texts(), (std::vector<std::string>{"New(&N)", "", "Recent File (grey)", "", "Quit(&X)"}));

  m_app->AddToRecentFileList("/data/one.nts");
  m_app->AddToRecentFileList("/data/two.nts");
  platform::framework::UpdateMenuCommandUI(file, m_frame, TRUE);
  EXPECT_EQ(texts(), (std::vector<std::string>{"New(&N)", "", "&1 two.nts", "&2 one.nts", "", "Quit(&X)"}));
  EXPECT_EQ(file->GetMenuItemID(3), ID_FILE_MRU_FILE1 + 1);

  // The list empties again: one greyed placeholder is left.
  m_app->m_pRecentFileList->Remove(0);
  m_app->m_pRecentFileList->Remove(0);
  platform::framework::UpdateMenuCommandUI(file, m_frame, TRUE);
  EXPECT_EQ(texts(), (std::vector<std::string>{"New(&N)", "", "Recent File (grey)", "", "Quit(&X)"}));
}

TEST_F(AppTest, TheActiveChildShowsItsTemplatesMenu) {
  const HMENU own = ::LoadMenuA(nullptr, MAKEINTRESOURCE(5000));
  ASSERT_NE(own, nullptr);
  ::SetMenu(m_frame->m_hWnd, own);
  m_frame->m_hMenuDefault = own;
  m_template->m_hMenuShared = ::LoadMenuA(nullptr, MAKEINTRESOURCE(5001));
  ASSERT_NE(NewDocument(), nullptr);
  EXPECT_EQ(::GetMenu(m_frame->m_hWnd), m_template->m_hMenuShared);
  m_app->CloseAllDocuments(FALSE);
  EXPECT_EQ(::GetMenu(m_frame->m_hWnd), own);
}

TEST_F(AppTest, AFrameWithBarsAndAChildRenders) {
  const HMENU own = ::LoadMenuA(nullptr, MAKEINTRESOURCE(5000));
  ::SetMenu(m_frame->m_hWnd, own);
  m_frame->m_hMenuDefault = own;
  CToolBar toolbar;
  CStatusBar status;
  ASSERT_TRUE(toolbar.CreateEx(m_frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER, CRect(0, 0, 0, 0), 200));
  ASSERT_TRUE(toolbar.LoadToolBar(700));
  ASSERT_TRUE(status.Create(m_frame));
  const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};
  status.SetIndicators(indicators, 3);
  status.SetPaneText(0, "Ready");
  m_frame->EnableDocking(CBRS_ALIGN_ANY);
  m_frame->DockControlBar(&toolbar, AFX_IDW_DOCKBAR_TOP);
  ASSERT_NE(NewDocument(), nullptr);
  m_frame->RecalcLayout();
  m_frame->OnIdleUpdateCmdUI();

  const std::string path = m_folder / "frame.png";
  ASSERT_TRUE(platform::ui::RenderWindowToPng(m_frame->m_hWnd, path));
  if (const char* keep = std::getenv("TAVOLEX_KEEP_RENDER")) platform::ui::RenderWindowToPng(m_frame->m_hWnd, keep);
  const std::shared_ptr<platform::CSurface> picture = platform::ui::RenderWindow(m_frame->m_hWnd);
  ASSERT_NE(picture, nullptr);
  // The first button's red square, in the middle of its image, in frame-window pixels.
  CRect button;
  toolbar.GetItemRect(0, &button);
  toolbar.ClientToScreen(&button);
  CRect window;
  m_frame->GetWindowRect(&window);
  const CPoint centre = button.CenterPoint() - window.TopLeft();
  const uint32_t pixel = picture->Row(centre.y)[centre.x];
  EXPECT_EQ(pixel & 0xFFFFFF, 0xFF0000u);  // 0xRRGGBB as the surface keeps it
}
