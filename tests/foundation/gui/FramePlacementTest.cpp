// Where the main frame reopens: the saved rectangle's reading, the plausibility rules and
// show states as a table, and a frame that is closed and opened again through its profile.
#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/common/ParametersBase.h"
#include "foundation/gui/FramePlacement.h"
#include "foundation/gui/GUIEXFrameWnd.h"
#include "platform/ResourceTestSupport.h"
#include "platform/ui/Message.h"
#include "platform/framework/WinApp.h"
#include "platform/ui/WindowPlacement.h"

using COM_GUI_EX::CGUIEXFrameWnd;

namespace {

// RECT is a plain structure without a comparison of its own, unlike CRect, which other tests here
// compare directly.
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(FramePlacementRect, TheSavedTextIsReadByScanningNotByPosition) {
  // The whole text must be exactly four numbers with separators between them: three, five or a
  // stray letter refuse it. "01000100 1500 0900" would fill the fixed columns but holds only three
  // numbers, and 99999999 is refused for its size although 12000 is read.
  struct Case {
    const char* text;
    bool read;
    RECT rect;
  } const cases[] = {
      {"0100 0100 1500 0900", true, {100, 100, 1500, 900}},
      {"-008 0000 1928 1048", true, {-8, 0, 1928, 1048}},
      {"10000 0100 12000 0900", true, {10000, 100, 12000, 900}},  // wider than the four digits
      {"100,100,1500,900", true, {100, 100, 1500, 900}},
      {" 100, 100 , 1500 ,900\r\n", true, {100, 100, 1500, 900}},
      {"", false, {}},
      {"0100", false, {}},  // shorter than the fixed positions once read past
      {"0100 0100 1500", false, {}},
      {"0100 0100 1500 0900 7", false, {}},
      {"01000100 1500 0900", false, {}},
      {"abcd efgh ijkl mnop", false, {}},
      {"0100 0100 15x0 0900", false, {}},
      {"- 100 100 100", false, {}},
      {"99999999 0 1 1", false, {}},
  };
  for (const Case& c : cases) {
    // Filled with -1 so that a refused text can be seen to leave the caller's rectangle alone.
    RECT rect{-1, -1, -1, -1};
    EXPECT_EQ(CFramePlacement::ParseRect(c.text, &rect), c.read) << c.text;
    if (c.read) EXPECT_TRUE(SameRect(rect, c.rect)) << c.text;
    else EXPECT_EQ(rect.left, -1) << c.text;
  }
  EXPECT_FALSE(CFramePlacement::ParseRect(nullptr, nullptr));
}

TEST(FramePlacementRect, WrittenTextReadsBack) {
  // Numbers are padded to four characters, the sign included, so -8 becomes "-008". 10080 takes
  // five, and only the spaces keep the text readable.
  const RECT rect{-8, 40, 1500, 10080};
  const CString text = CFramePlacement::FormatRect(rect);
  EXPECT_STREQ(text, "-008 0040 1500 10080");
  RECT read{};
  ASSERT_TRUE(CFramePlacement::ParseRect(text, &read));
  EXPECT_TRUE(SameRect(read, rect));
}

TEST(FramePlacementDecision, PlausibilityAndShowStates) {
  // 1920 × 1080, menu bar 19, margin 100, at least 600 high and 1260 wide.
  const CFramePlacement::Screen screen{1920, 1080, 19, 100, 600, 1260};
  const SIZE current{1000, 700};
  // The current size centred on the screen: (1920 - 1000) / 2 = 460 and (1080 - 700) / 2 = 190.
  // The menu bar is not taken off.
  const RECT centred{460, 190, 1460, 890};
  // Each refused row misses by little: 1300 - 100 is 1200 wide, below 1260, and 650 - 100 is 550
  // high, below 600. The left edge may reach 1920 - 100 = 1820 and the top 1080 - 19 - 100 = 961,
  // so 1821 and 962 fail, as do a right or bottom edge of 99 under the margin of 100. A refused
  // rectangle opens maximised whatever the saved states say, as the garbage row with its icon
  // state shows.
  struct Case {
    const char* name;
    const char* saved;
    int icon, max;
    bool byDefault;
    RECT normal;
    UINT show, flags;
  } const cases[] = {
      {"normal", "0100 0100 1500 0900", 0, 0, false, {100, 100, 1500, 900}, SW_SHOWNORMAL, WPF_SETMINPOSITION},
      {"maximised", "0100 0100 1500 0900", 0, 1, false, {100, 100, 1500, 900}, SW_SHOWMAXIMIZED,
       WPF_RESTORETOMAXIMIZED},
      {"minimised from maximised", "0100 0100 1500 0900", 1, 1, false, {100, 100, 1500, 900}, SW_SHOWMINNOACTIVE,
       WPF_RESTORETOMAXIMIZED},
      {"minimised from normal", "0100 0100 1500 0900", 1, 0, false, {100, 100, 1500, 900}, SW_SHOWMINNOACTIVE,
       WPF_SETMINPOSITION},
      {"commas", "100,100,1500,900", 0, 0, false, {100, 100, 1500, 900}, SW_SHOWNORMAL, WPF_SETMINPOSITION},
      {"too narrow", "0100 0100 1300 0900", 0, 0, true, centred, SW_SHOWMAXIMIZED, WPF_RESTORETOMAXIMIZED},
      {"too low", "0100 0100 1500 0650", 0, 0, true, centred, SW_SHOWMAXIMIZED, WPF_RESTORETOMAXIMIZED},
      {"missing", "", 0, 0, true, centred, SW_SHOWMAXIMIZED, WPF_RESTORETOMAXIMIZED},
      {"garbage", "left top right bottom", 1, 0, true, centred, SW_SHOWMAXIMIZED, WPF_RESTORETOMAXIMIZED},
      {"left beyond the screen", "1821 0100 3200 0900", 0, 0, true, centred, SW_SHOWMAXIMIZED,
       WPF_RESTORETOMAXIMIZED},
      {"left at the latest edge", "1820 0100 3200 0900", 0, 0, false, {1820, 100, 3200, 900}, SW_SHOWNORMAL,
       WPF_SETMINPOSITION},
      {"right too far left", "-1400 0100 0099 0900", 0, 0, true, centred, SW_SHOWMAXIMIZED,
       WPF_RESTORETOMAXIMIZED},
      {"top below the menu margin", "0100 0962 1500 1700", 0, 0, true, centred, SW_SHOWMAXIMIZED,
       WPF_RESTORETOMAXIMIZED},
      {"bottom above the margin", "0100 -700 1500 0099", 0, 0, true, centred, SW_SHOWMAXIMIZED,
       WPF_RESTORETOMAXIMIZED},
  };
  for (const Case& c : cases) {
    // The screen and the current size are passed in, so the result does not depend on the display
    // the test runs on. When both states are saved, icon decides the show command and max survives
    // in the flag.
    const CFramePlacement::Decision d = CFramePlacement::Decide(c.saved, c.icon, c.max, screen, current);
    EXPECT_EQ(d.defaultPlacement, c.byDefault) << c.name;
    EXPECT_TRUE(SameRect(d.normal, c.normal)) << c.name << ": " << d.normal.left << "," << d.normal.top << ","
                                              << d.normal.right << "," << d.normal.bottom;
    EXPECT_EQ(d.showCmd, c.show) << c.name;
    EXPECT_EQ(d.flags, c.flags) << c.name;
  }
}

TEST(WindowPlacement, MinimisedFromMaximisedRestoresToMaximisedAndKeepsItsNormalRect) {
  // Made 10 by 10, so that the larger normal rectangle read later can only come from the placement
  // set below.
  const HWND window = CreateWindowExA(0, "STATIC", "placed", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(window);
  WINDOWPLACEMENT set{sizeof(WINDOWPLACEMENT), WPF_RESTORETOMAXIMIZED, SW_SHOWMINNOACTIVE, {0, 0}, {-1, -1},
                      {100, 100, 1500, 900}};
  ASSERT_TRUE(SetWindowPlacement(window, &set));
  WINDOWPLACEMENT read{};
  ASSERT_TRUE(GetWindowPlacement(window, &read));
  // SW_SHOWMINNOACTIVE is a way of asking; what is read back is the state, SW_SHOWMINIMIZED.
  EXPECT_EQ(read.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
  EXPECT_EQ(read.flags, WPF_RESTORETOMAXIMIZED);
  EXPECT_TRUE(SameRect(read.rcNormalPosition, set.rcNormalPosition));

  // Because of the flag this first restore leads to the maximised state and not to the normal
  // rectangle.
  ShowWindow(window, SW_RESTORE);
  EXPECT_TRUE(IsZoomed(window));
  ASSERT_TRUE(GetWindowPlacement(window, &read));
  EXPECT_EQ(read.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  EXPECT_TRUE(SameRect(read.rcNormalPosition, set.rcNormalPosition));

  // Only this step uses the normal rectangle, which must have survived both other states.
  ShowWindow(window, SW_SHOWNORMAL);
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_TRUE(SameRect(rect, set.rcNormalPosition));
  DestroyWindow(window);
}

// Counts the questions whether the saved bar state may be loaded.
class CCountingFrame : public CGUIEXFrameWnd {
 public:
  int questions = 0;
  BOOL CanLoadBarState() override {
    ++questions;
    return TRUE;
  }
};

// A program with a profile in a temporary home; each frame is made, activated and closed as
// the editor's main frame is.
class FrameWindowPlacement : public ::testing::Test {
 protected:
  // The variable is set before the program object is made, so that its profile is found in the
  // temporary home.
  void SetUp() override {
    ::setenv("TAVOLEX_HOME", m_home.Path().c_str(), 1);
    CParametersBase::GetInstance().Init(1.0);
    m_app = std::make_unique<CWinApp>("Placement");
  }
  // The program goes first, while the variable still points to the temporary home.
  void TearDown() override {
    m_app.reset();
    ::unsetenv("TAVOLEX_HOME");
  }

  // No test deletes the frame: a framework frame window deletes itself once its window is
  // destroyed. After Close the pointer must not be used.
  template <class Frame = CGUIEXFrameWnd>
  Frame* OpenFrame() {
    auto* frame = new Frame;
    if (!frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 700))) return nullptr;
    frame->ActivateFrame(SW_SHOW);
    return frame;
  }
  // The placement is saved on closing; pumping lets messages still waiting be handled before a
  // test reads the profile.
  static void Close(CGUIEXFrameWnd* frame) {
    frame->DestroyWindow();
    platform::ui::PumpMessages();
  }
  // The default text tells an entry that was never written from one written empty.
  CString Entry(LPCSTR key) { return m_app->GetProfileString(m_app->m_pszProfileName, key, "(none)"); }
  // -1 means that no bar count was saved, while 0 is a saved count without bars.
  int SavedBarCount() {
    return static_cast<int>(m_app->GetProfileInt(CString(m_app->m_pszProfileName) + "-Summary", "Bars", -1));
  }

  resource_test::CTemporaryFolder m_home;
  std::unique_ptr<CWinApp> m_app;
};

TEST_F(FrameWindowPlacement, FirstStartOpensMaximisedAtTheCentredSize) {
  CGUIEXFrameWnd* frame = OpenFrame();
  ASSERT_TRUE(frame);
  EXPECT_TRUE(frame->IsZoomed());
  WINDOWPLACEMENT placement{};
  ASSERT_TRUE(GetWindowPlacement(frame->GetSafeHwnd(), &placement));
  EXPECT_TRUE(SameRect(placement.rcNormalPosition, RECT{460, 190, 1460, 890}));
  Close(frame);
  EXPECT_EQ(SavedBarCount(), 0);
  // The saved rectangle is the normal one, although the frame was closed maximised; that state is
  // in MAX alone.
  EXPECT_STREQ(Entry("RECT"), "0460 0190 1460 0890");
  EXPECT_STREQ(Entry("MAX"), "1");
  EXPECT_STREQ(Entry("ICON"), "0");
}

TEST_F(FrameWindowPlacement, ASavedNormalRectangleReopensThereOnce) {
  // Written before the frame is opened, since opening it reads these entries.
  m_app->WriteProfileString(m_app->m_pszProfileName, "RECT", "0100 0100 1500 0900");
  m_app->WriteProfileInt(m_app->m_pszProfileName, "MAX", 0);
  CGUIEXFrameWnd* frame = OpenFrame();
  ASSERT_TRUE(frame);
  EXPECT_FALSE(frame->IsZoomed());
  CRect rect;
  frame->GetWindowRect(&rect);
  EXPECT_EQ(rect, CRect(100, 100, 1500, 900));
  // Later activations leave the window where the user put it.
  frame->MoveWindow(200, 150, 1400, 800);
  frame->ActivateFrame(SW_SHOW);
  frame->GetWindowRect(&rect);
  // MoveWindow takes a width and a height: 200 + 1400 = 1600 and 150 + 800 = 950.
  EXPECT_EQ(rect, CRect(200, 150, 1600, 950));
  // Closing while minimised must still save the rectangle from before, with the state in ICON.
  frame->ShowWindow(SW_SHOWMINIMIZED);
  Close(frame);
  EXPECT_STREQ(Entry("RECT"), "0200 0150 1600 0950");
  EXPECT_STREQ(Entry("ICON"), "1");
  EXPECT_STREQ(Entry("MAX"), "0");
}

TEST_F(FrameWindowPlacement, ForgottenPlacementWritesAnEmptyRectangleOnly) {
  // This value is here to be left alone: an ordinary close of the maximised frame would write 0
  // over it.
  m_app->WriteProfileInt(m_app->m_pszProfileName, "ICON", 1);
  CGUIEXFrameWnd* frame = OpenFrame();
  ASSERT_TRUE(frame);
  frame->ForgetPlacement();
  Close(frame);
  // Nothing was saved for the bars either.
  EXPECT_EQ(SavedBarCount(), -1);
  EXPECT_STREQ(Entry("RECT"), "");
  EXPECT_STREQ(Entry("ICON"), "1");
  EXPECT_STREQ(Entry("MAX"), "(none)");
}

TEST_F(FrameWindowPlacement, OnlyASavedPlacementAsksForTheSavedBarState) {
  CCountingFrame* fresh = OpenFrame<CCountingFrame>();
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->questions, 0);
  Close(fresh);
  // The first frame saved its own rectangle when it closed; this one replaces it.
  m_app->WriteProfileString(m_app->m_pszProfileName, "RECT", "0100 0100 1500 0900");
  CCountingFrame* placed = OpenFrame<CCountingFrame>();
  ASSERT_TRUE(placed);
  // Read before Close, as the counter goes with the frame. The second activation below must not
  // ask again.
  EXPECT_EQ(placed->questions, 1);
  placed->ActivateFrame(SW_SHOW);
  EXPECT_EQ(placed->questions, 1);
  Close(placed);
}

}  // namespace
