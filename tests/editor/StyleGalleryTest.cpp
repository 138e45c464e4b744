// The style gallery popup driven by its own mouse and timer messages: one cell for a type no
// further style serves, scrolling by the bottom band to the last cell, a click on a band or a
// cell, and the large layout of curve previews.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "editor/EditorMessages.h"
#include "editor/EditorStartup.h"
#include "editor/SystemCtrlsStyleMG.h"
#include "editor/TavolexApp.h"
#include "foundation/gui/GUIKit.h"
#include "platform/TempFolder.h"
#include "platform/ui/Message.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/ScreenBase.h"
#include "properties/DlgCtrlStyles.h"

namespace {

constexpr int kNumber = 13;
constexpr int kCurves = 20;
constexpr int kText = 6;

class StyleGallery : public ::testing::Test {
 protected:
  void SetUp() override {
    m_environment.Set("TAVOLEX_HOME", m_home.Path());
    StartEditorServices({.chinese = 0, .displayFactor = 1.0});
    COM_GUI_EX::StartupGUIKit(nullptr);
    std::filesystem::create_directories(m_home / "styles");
    for (int i = 0; i < 6; ++i) {
      std::ofstream(m_home / ("styles/s" + std::to_string(i) + ".XML"))
          << "<tavolex_ctrls_style><style name=\"S" << i << "\"><control type=\"13\"><attribute name=\"Back color\">" << i
          << "</attribute></control><control type=\"20\"/></style></tavolex_ctrls_style>";
    }
    CSystemCtrlsStyleMG::GetInstance().LoadFrom((m_home / "styles/").c_str());
    m_device = CDeviceCollection::GetInstance().CreateDevice(2020);
    m_screen.SetDevice(m_device.get());
    // The main window the gallery posts its choice to.
    m_main.CreateEx(0, "Static", "main", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    CTavolexApp::GetApp().m_pMainWnd = &m_main;
  }
  void TearDown() override {
    if (m_gallery) m_gallery->DestroyWindow();
    m_gallery.reset();
    CTavolexApp::GetApp().m_pMainWnd = nullptr;
    m_main.DestroyWindow();
    COM_GUI_EX::ShutdownGUIKit();
    CSystemCtrlsStyleMG::GetInstance().LoadFrom((m_home / "empty/").c_str());
  }

  void Show(int type, int height) {
    m_control.reset(CreateControl(type, &m_screen, 1, 0));
    m_gallery = std::make_unique<CDlgCtrlStyles>(m_control.get(), nullptr);
    ASSERT_TRUE(m_gallery->CreateModeless(nullptr));
    m_gallery->MoveWindow(0, 0, 240, height, FALSE);
    m_gallery->ShowPopup(SW_SHOW);
  }
  void Mouse(UINT message, CPoint point) {
    m_gallery->SendMessage(message, 0, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
  }
  void Tick() { m_gallery->SendMessage(WM_TIMER, CDlgCtrlStyles::kScrollTimer, 0); }
  // The style choice the gallery posted to the main window: (wParam, lParam), or (-1, -1).
  std::pair<long, long> Posted() {
    MSG message{};
    if (!PeekMessageA(&message, m_main.GetSafeHwnd(), UWM_APPLY_STYLE, UWM_APPLY_STYLE, PM_REMOVE)) return {-1, -1};
    return {static_cast<long>(message.wParam), static_cast<long>(message.lParam)};
  }

  test::TempFolder m_home;
  test::ScopedEnvironment m_environment;
  std::unique_ptr<CDeviceBase> m_device;
  CScreenBase m_screen{1};
  std::unique_ptr<CControlBase> m_control;
  CWnd m_main;
  std::unique_ptr<CDlgCtrlStyles> m_gallery;
};

}  // namespace

TEST_F(StyleGallery, ATypeNoStyleServesShowsOneCentredCellWithoutArrows) {
  Show(kText, 400);
  ASSERT_EQ(m_gallery->GetCellCount(), 1);
  EXPECT_STREQ(m_gallery->GetLabel(0).GetString(), "System Default Style");
  EXPECT_FALSE(m_gallery->ShowsArrows());
  const CRect& list = m_gallery->GetListArea();
  const CRect& cell = m_gallery->GetCellRect(0);
  EXPECT_EQ(cell.top - list.top, (list.Height() - CDlgCtrlStyles::kPitch) / 2);
}

TEST_F(StyleGallery, TheBottomBandScrollsToTheLastCellAndAClickOnItAppliesNothing) {
  Show(kNumber, 300);
  ASSERT_EQ(m_gallery->GetCellCount(), 7);
  ASSERT_TRUE(m_gallery->ShowsArrows());
  const CPoint bottom = m_gallery->GetBottomBand().CenterPoint();
  Mouse(WM_MOUSEMOVE, bottom);
  Tick();
  EXPECT_EQ(m_gallery->GetScrollOffset(), CDlgCtrlStyles::kScrollStep);
  const int limit = m_gallery->GetContentHeight() - m_gallery->GetListArea().Height();
  for (int i = 0; i < 200 && m_gallery->GetScrollOffset() < limit; ++i) Tick();
  EXPECT_EQ(m_gallery->GetScrollOffset(), limit);
  Tick();
  EXPECT_EQ(m_gallery->GetScrollOffset(), limit);
  Mouse(WM_LBUTTONDOWN, bottom);
  EXPECT_EQ(Posted(), std::make_pair(-1L, -1L));
  EXPECT_TRUE(m_gallery->IsWindowVisible());

  // The last cell, now in view, applies further style 5; the popup hides.
  const CRect last = m_gallery->GetCellRect(6);
  const CPoint inside(last.CenterPoint().x, last.CenterPoint().y - m_gallery->GetScrollOffset());
  Mouse(WM_MOUSEMOVE, inside);
  EXPECT_EQ(m_gallery->GetHoveredCell(), 6);
  Mouse(WM_LBUTTONDOWN, inside);
  EXPECT_EQ(Posted(), std::make_pair(5L, 0L));
  EXPECT_FALSE(m_gallery->IsWindowVisible());

  // The first cell is the system default; leaving the popup forgets the band.
  m_gallery->ShowPopup(SW_SHOW);
  Mouse(WM_MOUSEMOVE, bottom);
  m_gallery->SendMessage(WM_MOUSELEAVE, 0, 0);
  const int offset = m_gallery->GetScrollOffset();
  Tick();
  EXPECT_EQ(m_gallery->GetScrollOffset(), offset);
}

TEST_F(StyleGallery, ACurvePreviewIsLaidOutThreeTimesLarger) {
  Show(kCurves, 600);
  ASSERT_EQ(m_gallery->GetCellCount(), 7);
  EXPECT_DOUBLE_EQ(m_gallery->GetLargePreviewFactor(), 3.0);
  const CRect& fitted = m_gallery->GetFittedRect(0);
  EXPECT_EQ(m_gallery->GetPreview(0)->GetWidth(), fitted.Width() * 3);
  EXPECT_EQ(m_gallery->GetPreview(0)->GetHeight(), fitted.Height() * 3);
  EXPECT_EQ(fitted.Height(), CDlgCtrlStyles::kPreviewHeight);

  // A Number keeps its proportions inside the cell instead.
  m_control.reset(CreateControl(kNumber, &m_screen, 1, 0));
  m_control->SetWidth(100);
  m_control->SetHeight(20);
  m_gallery->SetControl(m_control.get());
  m_gallery->LayOut();
  EXPECT_EQ(m_gallery->GetPreview(0)->GetWidth(), m_gallery->GetFittedRect(0).Width());
  // A click on the first cell asks for the system default.
  const CPoint first = m_gallery->GetCellRect(0).CenterPoint();
  Mouse(WM_MOUSEMOVE, first);
  Mouse(WM_LBUTTONDOWN, first);
  EXPECT_EQ(Posted(), std::make_pair(0L, 1L));
}
