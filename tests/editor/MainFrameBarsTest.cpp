// The main frame's bars: their fixed arrangement and its reset, the saved layout that is
// restored only when whole, the status bar's channel, blink, click and values, the page
// list and the zoom bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "comm/SystemCommDevMG.h"
#include "devices/DeviceCollection.h"
#include "editor/support/EditorFrame.h"
#include "editor/DlgCustomStatus.h"
#include "editor/DlgScreensList.h"
#include "editor/DlgZoom.h"
#include "editor/EditorMessages.h"
#include "editor/EditorStartup.h"
#include "editor/MainFrame.h"
#include "editor/TavolexApp.h"
#include "editor/TavolexDoc.h"
#include "foundation/gui/GUIEXToolbar.h"
#include "foundation/gui/GUIKit.h"
#include "platform/TempFolder.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/DockState.h"
#include "platform/ui/Window.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "simulation/QuickSave.h"

namespace {

constexpr int kPanelType = 2020;

// A message posted to the main window.
struct Posted {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class MainFrameBars : public ::testing::Test, protected editor_test::EditorFrameInProcess {
 protected:
  void SetUp() override {
    m_environment.Set("TAVOLEX_HOME", m_home.Path());
    StartEditorServices({.chinese = 0, .displayFactor = 1.0});
    ASSERT_NO_FATAL_FAILURE(StartEditorFrame(Placement::Keep));
    ShowFrame();
  }
  void TearDown() override {
    StopEditorFrame();
    CSystemCommDevMG::GetInstance().UseType(0);
    theApp.SetCurrentProject(nullptr);
  }

  // The frame keeps its placement and bar layout, as the editor does from one start to the next.
  void MakeFrame() {
    ASSERT_NO_FATAL_FAILURE(LoadEditorFrame(Placement::Keep));
    ShowFrame();
  }
  void ShowFrame() {
    m_frame->ActivateFrame(SW_SHOWNA);
    m_frame->SetWindowPos(nullptr, 0, 0, 1600, 900, SWP_NOZORDER);
  }

  // Runs the posted messages; the ones sent to the main window are kept, not run.
  std::vector<Posted> Pump() {
    std::vector<Posted> toFrame;
    MSG message;
    for (int round = 0; round < 1000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++round) {
      if (m_frame && message.hwnd == m_frame->GetSafeHwnd() &&
          (message.message == WM_COMMAND || message.message == UWM_GOTO_PAGE || message.message == UWM_ZOOM_RATE)) {
        toFrame.push_back({message.message, message.wParam, message.lParam});
        continue;
      }
      DispatchMessageA(&message);
    }
    return toFrame;
  }

  CTavolexDoc* Open(const std::vector<std::string>& names, int current, double zoom = 1.0) {
    CProject project;
    theApp.SetCurrentProject(&project);
    project.ReplaceDevice(kPanelType);
    project.AttachDevice();
    while (project.GetScreenCount() < static_cast<int>(names.size())) project.AddScreen();
    CScreensList* list = project.GetScreensList();
    for (std::size_t i = 0; i < names.size(); ++i) list->GetScreenAt(static_cast<int>(i))->SetPageName(names[i].c_str());
    list->SetCurrentScreen(list->GetScreenAt(current));
    project.SetZoomRateAll(zoom);
    const int size = project.Save(nullptr, 0);
    std::vector<BYTE> bytes(static_cast<std::size_t>(size));
    project.Save(bytes.data(), static_cast<UINT>(size));
    theApp.SetCurrentProject(nullptr);
    const std::string path = m_home / "bars.RVLM";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), size);
    auto* document = dynamic_cast<CTavolexDoc*>(CTavolexApp::GetApp().OpenDocumentFile(path.c_str()));
    Pump();
    return document;
  }

  CRect BarRect(CControlBar* bar) {
    CRect place;
    bar->GetWindowRect(&place);
    m_frame->ScreenToClient(&place);
    return place;
  }

  test::TempFolder m_home;
  test::ScopedEnvironment m_environment;
};

// The bars of each row in order from the left: a bar's left edge is its neighbour's right
// edge less the item margin pushed along, all three rows stacked from the top.
void ExpectArrangement(const std::vector<std::vector<CControlBar*>>& rows, const std::function<CRect(CControlBar*)>& rect) {
  int top = -1;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE("row " + std::to_string(r + 1));
    const CRect first = rect(rows[r][0]);
    EXPECT_LT(first.left, 20);
    EXPECT_GT(first.top, top);
    for (std::size_t b = 0; b < rows[r].size(); ++b) {
      const CRect place = rect(rows[r][b]);
      EXPECT_EQ(place.top, first.top) << "bar " << rows[r][b]->GetDlgCtrlID();
      if (b > 0) {
        EXPECT_GE(place.left, rect(rows[r][b - 1]).left + 10) << "bar " << rows[r][b]->GetDlgCtrlID();
        EXPECT_LE(place.left, rect(rows[r][b - 1]).right) << "bar " << rows[r][b]->GetDlgCtrlID();
      }
      top = std::max<int>(top, place.bottom - 1);
    }
  }
}

}  // namespace

TEST_F(MainFrameBars, TheBarsComeUpInTheirRowsAndResetPutsThemBack) {
  auto rows = [&] {
    return std::vector<std::vector<CControlBar*>>{
        {m_frame->GetToolbar(200), m_frame->GetToolbar(203)},
        {m_frame->GetToolbar(201), m_frame->GetPageListBar(), m_frame->GetZoomBar(), m_frame->GetToolbar(208),
         m_frame->GetToolbar(209)},
        {m_frame->GetToolbar(202)}};
  };
  auto rect = [&](CControlBar* bar) { return BarRect(bar); };
  for (UINT id : CMainFrame::kToolbarIds) ASSERT_NE(m_frame->GetToolbar(id), nullptr) << id;
  EXPECT_EQ(m_frame->GetToolbar(200)->GetCount(), 21);  // 17 buttons and 4 separators
  EXPECT_EQ(m_frame->GetToolbar(209)->GetCount(), 3);
  ExpectArrangement(rows(), rect);
  const std::vector<CRect> before = {rect(m_frame->GetToolbar(200)), rect(m_frame->GetZoomBar()),
                                     rect(m_frame->GetToolbar(202))};

  // Scrambled: the project toolbar, the zoom bar and the layout toolbar each in a new last row.
  for (CControlBar* bar : {static_cast<CControlBar*>(m_frame->GetToolbar(200)),
                           static_cast<CControlBar*>(m_frame->GetZoomBar()),
                           static_cast<CControlBar*>(m_frame->GetToolbar(203))})
    m_frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP, nullptr);
  m_frame->RecalcLayout();
  EXPECT_NE(rect(m_frame->GetToolbar(200)).top, before[0].top);
  m_frame->SendMessage(WM_COMMAND, CMainFrame::kResetLayoutCommand, 0);
  ExpectArrangement(rows(), rect);
  EXPECT_EQ(rect(m_frame->GetToolbar(200)), before[0]);
  EXPECT_EQ(rect(m_frame->GetZoomBar()), before[1]);
  EXPECT_EQ(rect(m_frame->GetToolbar(202)), before[2]);
  // The custom status bar lies along the bottom, the standard one is hidden.
  CRect client;
  m_frame->GetClientRect(&client);
  EXPECT_EQ(rect(m_frame->GetCustomStatusBar()).bottom, client.bottom);
  EXPECT_FALSE(m_frame->GetControlBar(AFX_IDW_STATUS_BAR)->IsVisible());
}

// A saved layout of every bar comes back at the next start; one of fewer bars is not
// restored, and after F10 the next start has the fixed arrangement again.
TEST_F(MainFrameBars, SavedLayoutsAndTheResetAcrossRestarts) {
  m_frame->DockControlBar(m_frame->GetToolbar(202), AFX_IDW_DOCKBAR_TOP, nullptr);  // moved to a row of its own
  m_frame->DockControlBar(m_frame->GetToolbar(201), AFX_IDW_DOCKBAR_TOP, nullptr);
  m_frame->RecalcLayout();
  const CRect moved = BarRect(m_frame->GetToolbar(201));
  DestroyEditorFrame();
  CDockState saved;
  saved.LoadState(CTavolexApp::GetApp().m_pszProfileName);
  EXPECT_GT(saved.m_arrBarInfo.GetSize(), 11);

  MakeFrame();
  EXPECT_EQ(BarRect(m_frame->GetToolbar(201)), moved);
  EXPECT_TRUE(m_frame->CanLoadBarState());

  m_frame->SendMessage(WM_COMMAND, CMainFrame::kResetLayoutCommand, 0);
  const CRect fixed = BarRect(m_frame->GetToolbar(201));
  EXPECT_NE(fixed, moved);
  DestroyEditorFrame();
  MakeFrame();
  EXPECT_EQ(BarRect(m_frame->GetToolbar(201)), fixed);
}

TEST_F(MainFrameBars, StatusBarShowsAndHidesOnlyTheCustomBar) {
  CDlgCustomStatus* status = m_frame->GetCustomStatusBar();
  ASSERT_TRUE(status->IsVisible());
  m_frame->SendMessage(WM_COMMAND, CMainFrame::kStatusBarCommand, 0);
  EXPECT_FALSE(status->IsVisible());
  EXPECT_FALSE(m_frame->GetControlBar(AFX_IDW_STATUS_BAR)->IsVisible());
  m_frame->SendMessage(WM_COMMAND, CMainFrame::kStatusBarCommand, 0);
  EXPECT_TRUE(status->IsVisible());
}

// USB: a present panel blinks the picture on each tick; unplugged it shows 167 and stays.
TEST_F(MainFrameBars, StatusBarChannel) {
  CDlgCustomStatus* status = m_frame->GetCustomStatusBar();
  status->KillTimer(CDlgCustomStatus::kBlinkTimer);  // the test's own clock ticks instead
  EXPECT_EQ(status->GetChannelText(), "USB Disconnected");
  EXPECT_EQ(status->GetChannelPicture(), CDlgCustomStatus::kUsbOffPicture);
  m_frame->PostMessage(UWM_DEVICE_PRESENCE, 1, 0);
  Pump();
  std::vector<UINT> pictures;
  for (int tick = 0; tick < 4; ++tick) {
    status->OnBlinkTick();
    pictures.push_back(status->GetChannelPicture());
  }
  EXPECT_EQ(pictures, (std::vector<UINT>{166, 168, 166, 168}));
  EXPECT_EQ(status->GetChannelText(), "USB Connected");
  m_frame->PostMessage(UWM_DEVICE_PRESENCE, 0, 0);
  Pump();
  for (int tick = 0; tick < 3; ++tick) {
    status->OnBlinkTick();
    EXPECT_EQ(status->GetChannelPicture(), CDlgCustomStatus::kUsbOffPicture);
  }
  EXPECT_EQ(status->GetChannelText(), "USB Disconnected");

  // Serial on port 3, then the remote channel of both kinds.
  CSystemCommDevMG& channels = CSystemCommDevMG::GetInstance();
  BYTE serial[CSystemCommDevMG::kSerialRecordSize] = {3, 0, 0, 0, 0x80, 0x25, 0, 0, 8, 0, 0, 0, 2};
  ASSERT_EQ(channels.SetType(1, serial, sizeof serial), 1);
  m_frame->PostMessage(UWM_COMM_SETTINGS_CHANGED, 0, 0);
  Pump();
  EXPECT_EQ(status->GetChannelText(), "Serial (COM3)");
  EXPECT_EQ(status->GetChannelPicture(), CDlgCustomStatus::kSerialPicture);
  status->OnBlinkTick();
  EXPECT_EQ(status->GetChannelPicture(), CDlgCustomStatus::kSerialPicture);
  CStringArray history;
  for (int kind : {1, 0}) {
    channels.SetKLNetHistory(kind, history);
    ASSERT_EQ(channels.UseType(2), 1);
    m_frame->PostMessage(UWM_COMM_SETTINGS_CHANGED, 0, 0);
    Pump();
    EXPECT_EQ(status->GetChannelText(), kind ? "Built-in" : "External");
    EXPECT_EQ(status->GetChannelPicture(), CDlgCustomStatus::kRemotePicture);
  }

  // Modbus/TCP names the panel's address over the network picture; no USB picture says a panel
  // is plugged in, on any tick, though one was the last time USB was chosen.
  m_frame->PostMessage(UWM_DEVICE_PRESENCE, 1, 0);
  Pump();
  ASSERT_EQ(channels.SetType(3, nullptr, 0), 1);  // the panel on this machine
  m_frame->PostMessage(UWM_COMM_SETTINGS_CHANGED, 0, 0);
  Pump();
  for (int tick = 0; tick < 3; ++tick) {
    EXPECT_EQ(status->GetChannelText(), "127.0.0.1");
    EXPECT_EQ(status->GetChannelPicture(), CDlgCustomStatus::kRemotePicture);
    status->OnBlinkTick();
  }
  m_frame->PostMessage(UWM_DEVICE_PRESENCE, 0, 0);
  Pump();
  ASSERT_EQ(channels.UseType(0), 1);
  m_frame->PostMessage(UWM_COMM_SETTINGS_CHANGED, 0, 0);
  Pump();
  EXPECT_EQ(status->GetChannelText(), "USB Disconnected");
  EXPECT_EQ(status->GetChannelPicture(), CDlgCustomStatus::kUsbOffPicture);
}

// Only a click on the channel opens the download settings; every click is taken.
TEST_F(MainFrameBars, StatusBarClick) {
  CDlgCustomStatus* status = m_frame->GetCustomStatusBar();
  Pump();
  status->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(114, 20));
  std::vector<Posted> posted = Pump();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].message, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(posted[0].wParam, CDlgCustomStatus::kDownloadSettingsCommand);
  status->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(115, 20));
  status->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(600, 20));
  EXPECT_TRUE(Pump().empty());
}

// Counts, device type and the last compile follow the document after the panes' refresh.
TEST_F(MainFrameBars, StatusBarValues) {
  CDlgCustomStatus* status = m_frame->GetCustomStatusBar();
  m_frame->PostMessage(UWM_REFRESH_PANES, 0, 0);
  Pump();
  EXPECT_EQ(status->GetControlsValue(), "");
  EXPECT_EQ(status->GetDeviceTypeValue(), "");
  CTavolexDoc* document = Open({"A", "B"}, 1);
  ASSERT_NE(document, nullptr);
  m_frame->PostMessage(UWM_REFRESH_PANES, 0, 0);
  Pump();
  EXPECT_EQ(status->GetControlsValue(), "Current Page: 0, All: 0");
  CString expected = theApp.GetCurrentScreen()->GetDeviceTypeText();
  CDeviceCollection::GetInstance().LocalizeName(expected);
  EXPECT_FALSE(expected.IsEmpty());
  EXPECT_EQ(status->GetDeviceTypeValue(), expected);
  EXPECT_EQ(status->GetCompilationValue(), "");

  // After a compile: the package's size and time, and the project's save capacity.
  m_frame->SendMessage(WM_COMMAND, CTavolexDoc::kCompileCommand, 0);
  ASSERT_TRUE(document->IsDownloadReady());
  m_frame->PostMessage(UWM_REFRESH_PANES, 0, 0);
  Pump();
  EXPECT_EQ(status->GetCompilationValue(), "Data Size: " + document->GetPackageSizeText() + " [" +
                                               document->GetPackageTimeText() + "]");
  EXPECT_FALSE(document->GetStorageText().IsEmpty());
  EXPECT_EQ(status->GetCapacityValue(), document->GetStorageText());
}

// From the frame's smallest width to a wide screen, with the longest values the sections show,
// every label of the status bar lies inside the bar, no text covers a picture or another text
// (a caption keeps 3 spare pixels under its line, which its value may share), and the bar takes
// a second line only where one line cannot hold the sections.
TEST_F(MainFrameBars, StatusBarKeepsItsTextsWholeAndApartAtEveryWidth) {
  CDlgCustomStatus* status = m_frame->GetCustomStatusBar();
  CString values[4] = {"Corvane 7.0 HMI", "Current Page: 999, All: 9999", "Data Size: 1023.99 KB [28Day 23:59]",
                       "Records Count: 999999, 999Days"};
  status->ShowValues(values);
  const int oneLine = 46;
  for (int width = 900; width <= 1920; width += 20) {
    m_frame->SetWindowPos(nullptr, 0, 0, width, 900, SWP_NOZORDER);
    m_frame->RecalcLayout();
    Pump();
    CRect bar;
    status->GetClientRect(&bar);
    struct Label {
      CRect place;
      bool picture;
    };
    std::vector<Label> labels;
    for (HWND child = ::GetWindow(status->GetSafeHwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
      if (!::IsWindowVisible(child)) continue;
      CRect place;
      ::GetWindowRect(child, &place);
      status->ScreenToClient(&place);
      EXPECT_LE(place.right, bar.right) << "at " << width;
      EXPECT_LE(place.bottom, bar.bottom) << "at " << width;
      labels.push_back({place, ::GetWindowTextLengthA(child) == 0});
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
      for (std::size_t j = i + 1; j < labels.size(); ++j) {
        CRect both;
        if (!::IntersectRect(&both, &labels[i].place, &labels[j].place)) continue;
        if (labels[i].picture && labels[j].picture) continue;
        EXPECT_FALSE(labels[i].picture || labels[j].picture) << "a text covers a picture at " << width;
        EXPECT_LE(both.Height(), 3) << "two texts overlap at " << width;
      }
    }
    // The fixed arrangement needs 925 pixels beside the 410 of the attribute pane.
    const int lines = width >= 1420 ? 1 : width <= 1000 ? 2 : 0;
    if (lines) {
      EXPECT_EQ(bar.Height(), lines * oneLine) << "at " << width;
    }
  }
}

// Pages A, B, C with B current: B selected; taking C asks the main window for page 2; the
// cloud cover's window puts the close-cover button in the list's place.
TEST_F(MainFrameBars, PageList) {
  CDlgScreensList* pages = m_frame->GetPageListBar();
  EXPECT_EQ(pages->GetList().GetCount(), 0);
  CTavolexDoc* document = Open({"A", "B", "C"}, 1);
  ASSERT_NE(document, nullptr);
  m_frame->PostMessage(UWM_REFRESH_PANES, 0, 0);
  Pump();
  CComboBox& list = pages->GetList();
  ASSERT_EQ(list.GetCount(), 3);
  CString text;
  list.GetLBText(2, text);
  EXPECT_EQ(text, "C");
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_TRUE(pages->IsListFilled());
  list.SetCurSel(2);
  // A row lit in the open list is no choice yet; taking it (Enter, a click) is.
  pages->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgScreensList::kListId, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
  EXPECT_TRUE(Pump().empty());
  pages->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgScreensList::kListId, CBN_SELENDOK),
                     reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
  const std::vector<Posted> posted = Pump();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].message, UWM_GOTO_PAGE);
  EXPECT_EQ(posted[0].wParam, 0u);
  EXPECT_EQ(posted[0].lParam, 2);

  theApp.SetActiveScreen(document->GetProject()->GetCloudCoverScreen());
  pages->Refill();
  EXPECT_FALSE(list.GetStyle() & WS_VISIBLE);
  ASSERT_NE(pages->GetCoverButton().GetSafeHwnd(), nullptr);
  EXPECT_TRUE(pages->GetCoverButton().GetStyle() & WS_VISIBLE);
  EXPECT_EQ(pages->GetCoverButton().GetDlgCtrlID(), static_cast<int>(CDlgScreensList::kCoverCommand));
  EXPECT_EQ(list.GetCurSel(), 0);
  theApp.SetActiveScreen(document->GetProject()->GetScreensList()->GetScreenAt(0));
  pages->Refill();
  EXPECT_TRUE(list.GetStyle() & WS_VISIBLE);
  EXPECT_FALSE(pages->GetCoverButton().GetStyle() & WS_VISIBLE);
}

TEST(ZoomRates, IndexesRatesAndTheWheel) {
  const struct {
    double rate;
    int index;
  } rates[] = {{0.25, 0}, {0.5, 1}, {0.75, 2}, {1.0, 3}, {1.5, 4}, {2.0, 5}, {3.0, 6}, {1.25, 3}, {0.0, 3}, {4.0, 3}};
  for (const auto& c : rates) EXPECT_EQ(CDlgZoom::IndexOfRate(c.rate), c.index) << c.rate;
  EXPECT_EQ(CDlgZoom::RateOfIndex(-1), 1.0);
  EXPECT_EQ(CDlgZoom::RateOfIndex(7), 1.0);
  EXPECT_EQ(CDlgZoom::RateOfIndex(6), 3.0);
  const struct {
    int from;
    int delta;
    int to;
  } wheels[] = {{3, 360, 6}, {4, -480, 0}, {3, 119, 3}, {3, -119, 3}, {3, 240, 5}, {6, 120, 6}, {0, -120, 0}};
  for (const auto& c : wheels)
    EXPECT_EQ(CDlgZoom::IndexAfterWheel(c.from, static_cast<LPARAM>(static_cast<WORD>(static_cast<SHORT>(c.delta)))), c.to)
        << c.from << " " << c.delta;
}

// The zoom bar follows the project's rate, and a wheel turn selects, stores and announces.
TEST_F(MainFrameBars, ZoomBar) {
  CDlgZoom* zoom = m_frame->GetZoomBar();
  ASSERT_EQ(zoom->GetList().GetCount(), CDlgZoom::kRateCount);
  EXPECT_EQ(zoom->GetList().GetCurSel(), 0);  // nothing to follow yet
  ASSERT_NE(Open({"A"}, 0, 1.25), nullptr);
  m_frame->PostMessage(UWM_REFRESH_PANES, 0, 0);
  Pump();
  EXPECT_EQ(zoom->GetList().GetCurSel(), 3);  // 1.25 is not in the list
  EXPECT_TRUE(zoom->IsListFilled());
  m_frame->PostMessage(UWM_ZOOM_WHEEL, 0, 360);
  std::vector<Posted> posted = Pump();
  EXPECT_EQ(zoom->GetList().GetCurSel(), 6);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].message, UWM_ZOOM_RATE);
  EXPECT_EQ(posted[0].lParam, 6);
  EXPECT_EQ(QuickSaveGetZoomRate(0), 3.0);
}

// Every toolbar's buttons are its resource's commands, and each has a picture of its own.
TEST_F(MainFrameBars, ToolbarButtonsCarryTheirCommands) {
  const struct {
    UINT bar;
    std::vector<UINT> first;
  } cases[] = {{200, {57600, 57601, 57603}}, {203, {1222, 1225}}, {201, {1003, 1004, 1005}},
               {208, {1264, 1120}},          {209, {3630, 3620, 12100}}, {202, {1100, 1101}}};
  for (const auto& c : cases) {
    COM_GUI_EX::CGUIEXToolbar* toolbar = m_frame->GetToolbar(c.bar);
    for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(toolbar->GetItemID(static_cast<int>(i)), c.first[i]);
    CRect item;
    toolbar->GetItemRect(0, &item);
    EXPECT_EQ(item.Height(), 39) << c.bar;
  }
}
