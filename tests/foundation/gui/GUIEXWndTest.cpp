// The kit window base: its class, painting over white or the parent's pixels, scrolling
// with the notification to the parent, kit start-up and shut-down, and kit fonts.
#include "KitWindowSupport.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiplusStartup.h"
#include "platform/ui/Window.h"
#include "platform/win/Com.h"

using COM_GUI_EX::CGUIEXDC;
using COM_GUI_EX::CGUIEXWnd;
using kit_test::PixelOf;

namespace {

// Draws a green square at its contents' origin, shifted by the scroll position.
class CSquareWnd : public CGUIEXWnd {
 public:
  int draws = 0;
  void UseBars(bool horizontal, bool vertical) { m_bHScroll = horizontal, m_bVScroll = vertical; }
  void UseParentBackground() { m_bParentBackground = 1; }
  void DrawContent(CGUIEXDC* surface, const RECT*) override {
    ++draws;
    surface->FillRect(2 - m_nScrollX, 2 - m_nScrollY, 6, 6, RGB(0, 160, 0));
  }
};

class GUIEXWndTest : public kit_test::KitWindowTest {};

TEST_F(GUIEXWndTest, KitWindowsAreOfTheKitClass) {
  CSquareWnd window;
  const CRect place(10, 10, 60, 40);
  ASSERT_TRUE(window.Create(&place, &parent, 400, nullptr));
  char name[64] = {};
  GetClassNameA(window.GetSafeHwnd(), name, sizeof(name));
  EXPECT_STREQ(name, "_TEV_2020EX_WND_");
  EXPECT_TRUE(window.GetExStyle() & WS_EX_TOOLWINDOW);
  EXPECT_EQ(window.GetDlgCtrlID(), 400);
  WNDCLASSA kitClass{};
  ASSERT_TRUE(GetClassInfoA(nullptr, "_TEV_2020EX_WND_", &kitClass));
  EXPECT_EQ(kitClass.style, static_cast<UINT>(CS_PARENTDC | CS_DBLCLKS));
}

TEST_F(GUIEXWndTest, PaintsOverWhiteOrOverTheParentsPixels) {
  CSquareWnd plain, over;
  const CRect first(80, 10, 120, 30), second(80, 40, 120, 60);
  ASSERT_TRUE(plain.Create(&first, &parent, 401, nullptr));
  ASSERT_TRUE(over.Create(&second, &parent, 402, nullptr));
  over.UseParentBackground();
  auto picture = Render();
  EXPECT_EQ(PixelOf(*picture, 84, 14), RGB(0, 160, 0));
  EXPECT_EQ(PixelOf(*picture, 110, 20), RGB(255, 255, 255));
  EXPECT_EQ(PixelOf(*picture, 84, 44), RGB(0, 160, 0));
  EXPECT_EQ(PixelOf(*picture, 90, 55), RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(*picture, 110, 55), RGB(0, 0, 255));
  // The snapshot is the parent as it was at the first paint.
  over.MoveWindow(150, 40, 40, 20);
  picture = Render();
  EXPECT_EQ(PixelOf(*picture, 160, 55), RGB(255, 0, 0));

  const int drawn = plain.draws;
  parent.ShowWindow(SW_MINIMIZE);
  plain.SendMessage(WM_PAINT);
  EXPECT_EQ(plain.draws, drawn);
}

TEST_F(GUIEXWndTest, ScrollingMovesTheContentsAndTellsTheParent) {
  CSquareWnd window;
  const CRect place(10, 10, 110, 60);
  ASSERT_TRUE(window.Create(&place, &parent, 403, nullptr));
  window.UseBars(false, true);
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 100, 10, 0, 0};
  window.SetScrollInfo(SB_VERT, &info);
  window.SetScrollInfo(SB_HORZ, &info);
  struct Step {
    UINT message;
    WORD code;
    WORD position;
    int y;
    int notifications;
  } const steps[] = {
      {WM_VSCROLL, SB_LINEDOWN, 0, 1, 1},
      {WM_VSCROLL, SB_PAGEDOWN, 0, 11, 2},
      {WM_VSCROLL, SB_THUMBTRACK, 50, 11, 2},  // tracking waits for the final position
      {WM_VSCROLL, SB_THUMBPOSITION, 50, 50, 3},
      {WM_VSCROLL, SB_BOTTOM, 0, 91, 4},  // the last page starts at 100 - 10 + 1
      {WM_VSCROLL, SB_PAGEDOWN, 0, 91, 4},
      {WM_VSCROLL, SB_TOP, 0, 0, 5},
      {WM_VSCROLL, SB_LINEUP, 0, 0, 5},
      {WM_HSCROLL, SB_PAGEDOWN, 0, 0, 5},  // a window without the horizontal flag keeps x 0
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.code);
    window.SendMessage(step.message, MAKEWPARAM(step.code, step.position));
    EXPECT_EQ(window.GetScrollY(), step.y);
    EXPECT_EQ(window.GetScrollX(), 0);
    EXPECT_EQ(parent.kitScrolls, step.notifications);
  }
  EXPECT_EQ(window.GetScrollPos(SB_HORZ), 10);

  // Only the strip that scrolling uncovers waits to be painted.
  Render();
  window.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0));
  CRect update;
  GetUpdateRect(window.GetSafeHwnd(), &update, FALSE);
  CRect client;
  window.GetClientRect(&client);  // the scroll bars take their share of the window
  EXPECT_LT(client.Height(), 50);
  EXPECT_EQ(update, CRect(0, client.bottom - 10, client.right, client.bottom));
}

TEST(KitStartup, ShutdownLeavesTheComponentLibraryToWhoeverStartedItFirst) {
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  const int hooks = platform::GdiplusHookCount();
  COM_GUI_EX::StartupGUIKit(nullptr);
  EXPECT_TRUE(platform::IsGdiplusStarted());
  EXPECT_EQ(platform::GdiplusHookCount(), hooks + 1);
  COM_GUI_EX::ShutdownGUIKit();
  EXPECT_EQ(platform::GdiplusHookCount(), hooks);
  // The kit's own S_FALSE start was not undone, so one uninitialise leaves COM running.
  CoUninitialize();
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  CoUninitialize();
  CoUninitialize();
  EXPECT_EQ(CoInitialize(nullptr), S_OK);  // back to nothing
  CoUninitialize();

  COM_GUI_EX::StartupGUIKit(nullptr);  // alone on the thread it undoes its own start
  COM_GUI_EX::ShutdownGUIKit();
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  CoUninitialize();
}

TEST(KitFonts, FontsComeFromAFaceAndPointSize) {
  struct Case {
    LPCSTR face;
    int points;
    bool bold, italic, underline;
    LONG height;
    LONG weight;
  } const cases[] = {
      {"Arial", 9, false, false, false, -12, 400},
      {"Arial", 12, true, true, true, -16, 700},
      {"No Such Face At All", 10, false, false, false, -13, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    CFont font;
    COM_GUI_EX::CreateKitFontEx(&font, c.face, c.points, c.bold, c.italic, c.underline);
    LOGFONTA logfont{};
    ASSERT_TRUE(font.GetLogFont(&logfont));
    EXPECT_EQ(logfont.lfHeight, c.height);
    EXPECT_EQ(logfont.lfWeight, c.weight);
    EXPECT_EQ(logfont.lfItalic != 0, c.italic);
    EXPECT_EQ(logfont.lfUnderline != 0, c.underline);
    EXPECT_STRNE(logfont.lfFaceName, "No Such Face At All");
  }
  CFont again;
  COM_GUI_EX::CreateKitFont(&again, "Arial", 9);
  COM_GUI_EX::CreateKitFont(&again, "Arial", 20);  // the old font is let go first
  LOGFONTA larger{};
  ASSERT_TRUE(again.GetLogFont(&larger));
  EXPECT_LT(larger.lfHeight, -12);
}

}  // namespace
