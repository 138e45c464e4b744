// The simulation window, driven through the modal hook without a display: its geometry and
// frame, the start, touches and drags, the status line, the context menu's commands, and a
// run against a Modbus slave on loopback. Each run has workers of its own, so that nothing
// stays behind for the next test.
#include "simulation/DlgHMIExecute.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <functional>
#include <string>
#include <vector>

#include "devices/CommAddressRecord.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCMitsubishiBase.h"
#include "foundation/gui/GUIEXDC.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "devices/support/DialogDriver.h"
#include "foundation/common/Language.h"
#include "platform/ResourceTestSupport.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/win/LastError.h"
#include "platform/ui/Paint.h"
#include "platform/win/StateFolders.h"
#include "platform/win/SystemTime.h"
#include "project/ControlBase.h"
#include "project/DefaultAttributes.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "simulation/HMICommInsideManager.h"
#include "simulation/HMICommManager.h"
#include "simulation/HMIControlsCommMG.h"
#include "simulation/HMIExecuteDrawMG.h"
#include "simulation/HMIExecuteLogicProcess.h"
#include "simulation/HMIExecuteMG.h"
#include "simulation/NumberInputDlg.h"
#include "simulation/SettingDlg.h"
#include "platform/io/SerialPort.h"
#include "platform/ui/IPAddressControl.h"
#include "simulation/DataSettingDlg.h"
#include "simulation/QuickSave.h"
#include "simulation/support/SimulatedProject.h"
#include "tools/modbusslave/ModbusSlave.h"

namespace {

using Dlg = CDlgHMIExecute;

// Pumps the thread's messages until the condition holds; false after 30 s.
bool PumpUntil(const std::function<bool()>& done) {
  const ULONGLONG start = GetTickCount64();
  while (!done()) {
    if (GetTickCount64() - start > 30000) return false;
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    Sleep(5);
  }
  return true;
}

// Whether a caption press (the drag of a borderless window) waits in the window's queue;
// takes it out.
bool TakeCaptionPress(HWND window) {
  MSG message{};
  if (!PeekMessageA(&message, window, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE)) return false;
  return message.wParam == static_cast<WPARAM>(HTCAPTION);
}

void Click(HWND window, const CDlgHMIExecute& dialog, POINT inPanel) {
  const CRect& panel = dialog.GetGeometry().panel;
  const LPARAM at = MAKELPARAM(inPanel.x + panel.left, inPanel.y + panel.top);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(window, WM_LBUTTONUP, 0, at);
}

// The sample project of the developers' tool, made once for the suite: an 800 x 480 panel with
// a control of each type; on its first page a word button at 210,80 and a number input at
// 120,150 (130 x 40 and 100 x 30), nothing right of x 500 below y 250.
std::vector<BYTE>* g_sample = nullptr;
resource_test::CTemporaryFolder* g_sampleFolder = nullptr;
constexpr POINT kWordButton{260, 100};
constexpr POINT kNumberInput{170, 165};
constexpr POINT kEmptyPlace{700, 450};

class SimulationWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    g_sampleFolder = new resource_test::CTemporaryFolder;
    const std::string file = (*g_sampleFolder / "sample.RVLM").string();
    const auto made = resource_test::Run({TAVOLEX_TVX, "new", "--device", "2020", "--plc", "2001", "--sample", file},
                                         g_sampleFolder->Path());
    if (made.exitCode != 0) return;
    const std::string text = resource_test::ReadFile(file);
    g_sample = new std::vector<BYTE>(text.begin(), text.end());
  }
  static void TearDownTestSuite() {
    delete g_sample;
    g_sample = nullptr;
    delete g_sampleFolder;
    g_sampleFolder = nullptr;
  }

  void TearDown() override { CHMIExecuteMG::GetInstance().FreeProject(); }

  void LoadSample() {
    ASSERT_NE(g_sample, nullptr) << "tvx new --sample failed";
    ASSERT_TRUE(CHMIExecuteMG::GetInstance().LoadProject(g_sample->data(), static_cast<DWORD>(g_sample->size())));
  }

  // Runs the window with this test's workers; the script sees it shown, then it is closed.
  void Run(int deviceType, const std::function<void(HWND, CDlgHMIExecute&)>& script,
           const std::function<void(CDlgHMIExecute&)>& prepare = {}) {
    CDlgHMIExecute dialog(deviceType, m_workers);
    if (prepare) {
      prepare(dialog);
    } else {
      // No PLC: a port on loopback that nobody serves.
      COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri serial;
      const BYTE loopback[4] = {127, 0, 0, 1};
      dialog.OverrideConnection(CDlgHMIExecute::kConnectTcp, serial, 1, loopback, 1);
    }
    m_driver.script = [&](HWND window) {
      script(window, dialog);
      SendMessageA(window, WM_COMMAND, CDlgHMIExecute::kExitCommand, 0);
    };
    dialog.DoModal();
  }

  bool WaitForStart(CDlgHMIExecute& dialog) {
    return PumpUntil([&] { return !dialog.IsStartPending(); });
  }

  device_test::CDeviceTestEnvironment m_environment;
  dialog_test::CDialogDriver m_driver;
  CHMICommManager m_master;
  CHMIExecuteDrawMG m_screens{&m_master};
  CHMIExecuteLogicProcess m_logic{&m_screens, &m_master};
  CHMICommInsideManager m_clock{&m_master};
  CDlgHMIExecute::tagWorkers m_workers{&m_master, &m_screens, &m_logic, &m_clock};
};

TEST(SimulationWindowGeometry, WindowPanelAndButtonsFollowThePanelSize) {
  struct Case {
    int panelWidth, panelHeight;
    bool frame;
    int width, height, buttonSide, exitLeft, buttonTop;
    CRect panel;
  };
  const Case cases[] = {
      {480, 272, true, 552, 411, 40, 552 - 47, 7, CRect(36, 75, 516, 350)},
      {800, 480, true, 872, 680, 64, 872 - 77, 13, CRect(36, 111, 836, 594)},
      {800, 480, false, 872, 558, 0, 0, 0, CRect(36, 39, 836, 519)},
      // Below 480 pixels wide the panel is shown at 1024 x 600.
      {272, 480, false, 1096, 678, 0, 0, 0, CRect(36, 39, 1060, 639)},
      {272, 480, true, 1096, 800, 64, 1096 - 77, 13, CRect(36, 111, 1060, 714)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.panelWidth) + "x" + std::to_string(c.panelHeight) + (c.frame ? " framed" : ""));
    const Dlg::tagGeometry g = Dlg::ComputeGeometry(c.panelWidth, c.panelHeight, c.frame);
    EXPECT_EQ(g.width, c.width);
    EXPECT_EQ(g.height, c.height);
    EXPECT_EQ(g.panel, c.panel);
    EXPECT_EQ(g.buttonSide, c.buttonSide);
    if (!c.frame) continue;
    EXPECT_EQ(g.buttons[0].left, c.exitLeft);
    EXPECT_EQ(g.buttons[0].top, c.buttonTop);
    // Communication, data saving and printer follow leftwards at the same pitch.
    const int pitch = c.buttonTop + c.buttonSide;
    for (int i = 1; i < 4; ++i) EXPECT_EQ(g.buttons[i].left, c.width - (i + 1) * pitch);
  }
}

TEST(SimulationWindowGeometry, PageNamesStayFileNamesInTheExportFolder) {
  const std::pair<const char*, const char*> cases[] = {
      {"Main", "Main"}, {"a/../b", "a_.._b"}, {"../up", "_._up"}, {".hidden", "_hidden"}, {"c:\\x", "c:_x"}, {"", ""}};
  for (const auto& [name, file] : cases) EXPECT_STREQ(Dlg::SafeFileName(name).GetString(), file) << name;
}

TEST(SimulationWindowGeometry, NumberInputTakesTheRangeLimitsAndNothingPastThem) {
  const std::pair<const char*, bool> cases[] = {{"9999999999.9", true}, {"-9999999999.9", true}, {" 12.5 ", true},
                                                {"10000000000", false}, {"-10000000000", false}, {"12a", false},
                                                {"", false},            {"nan", false}};
  for (const auto& [text, accepted] : cases) EXPECT_EQ(CNumberInputDlg::IsInRange(text), accepted) << text;
}

// The frame is drawn only when the border option is on and full screen is off; without it
// the buttons are hidden, and the printer button waits for automatic printing in any case.
TEST_F(SimulationWindow, FrameFollowsTheDisplayOptions) {
  struct Case {
    int fullScreen, border;
    bool frame;
  };
  for (const Case& c : {Case{0, 1, true}, Case{1, 1, false}, Case{0, 0, false}}) {
    SCOPED_TRACE("full screen " + std::to_string(c.fullScreen) + ", border " + std::to_string(c.border));
    CDefaultAttributes::GetInstance().SaveRunDisplayOptions(c.fullScreen, c.border);
    Run(2040, [&](HWND window, CDlgHMIExecute& dialog) {
      CRect place;
      GetWindowRect(window, &place);
      EXPECT_EQ(place.Width(), 552);
      EXPECT_EQ(place.Height(), c.frame ? 411 : 350);
      EXPECT_EQ(dialog.IsFrameShown(), c.frame);
      for (UINT id : {Dlg::kSettingsButtonId, Dlg::kExitButtonId, Dlg::kDataSettingsButtonId})
        EXPECT_EQ(IsWindowVisible(GetDlgItem(window, static_cast<int>(id))) != FALSE, c.frame) << id;
      EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, static_cast<int>(Dlg::kPrinterButtonId))));
    });
  }
}

// Before the start every click drags the window; once started, a click on an operable control
// is a touch and a click on an empty part of the panel still drags.
TEST_F(SimulationWindow, ClicksTouchControlsAndDragElsewhere) {
  LoadSample();
  Run(2020, [&](HWND window, CDlgHMIExecute& dialog) {
    Click(window, dialog, kWordButton);
    EXPECT_TRUE(TakeCaptionPress(window)) << "before the start";
    ASSERT_TRUE(WaitForStart(dialog));
    const CRect& panel = dialog.GetGeometry().panel;
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON,
                 MAKELPARAM(kWordButton.x + panel.left, kWordButton.y + panel.top));
    EXPECT_FALSE(TakeCaptionPress(window));
    ASSERT_NE(m_screens.GetPressedControl(), nullptr);
    EXPECT_EQ(m_screens.GetPressedControl()->GetType(), 9);
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(kWordButton.x + panel.left, kWordButton.y + panel.top));
    Click(window, dialog, kEmptyPlace);
    EXPECT_TRUE(TakeCaptionPress(window)) << "an empty part of the panel";
    // The title bar is outside the panel.
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(400, 20));
    EXPECT_TRUE(TakeCaptionPress(window)) << "the title bar";
  });
}

// A repeated report of the state shown changes nothing on the screen; a new state redraws the
// status line with its text.
TEST_F(SimulationWindow, StatusLineRedrawsOnlyOnAChange) {
  Run(2040, [&](HWND window, CDlgHMIExecute& dialog) {
    const CRect line = dialog.GetGeometry().statusText;
    UpdateWindow(window);
    EXPECT_EQ(dialog.GetStatus(), Dlg::kStatusDisconnected);
    SendMessageA(window, UWM_SIM_COMM_STATUS, CHMICommManager::kCommStatusGood, 0);
    EXPECT_EQ(dialog.GetStatus(), Dlg::kStatusCommunicating);
    CRect dirty;
    EXPECT_TRUE(GetUpdateRect(window, &dirty, FALSE));
    EXPECT_TRUE(dirty.PtInRect(line.CenterPoint()));
    UpdateWindow(window);
    for (WPARAM repeated : {CHMICommManager::kCommStatusGood, CHMICommManager::kCommStatusConnect,
                            CHMICommManager::kCommStatusDisconnect}) {
      SendMessageA(window, UWM_SIM_COMM_STATUS, repeated, 0);
      EXPECT_FALSE(GetUpdateRect(window, &dirty, FALSE)) << std::hex << repeated;
      EXPECT_EQ(dialog.GetStatus(), Dlg::kStatusCommunicating);
    }
    SendMessageA(window, UWM_SIM_COMM_STATUS, CHMICommManager::kCommStatusError, 0);
    EXPECT_EQ(dialog.GetStatus(), Dlg::kStatusError);
    EXPECT_TRUE(GetUpdateRect(window, &dirty, FALSE));
  });
}

// The display options take effect at the next start: each toggle stores the other value, says
// so, and leaves the running window as it is.
TEST_F(SimulationWindow, DisplayOptionsToggleInTheProfile) {
  CDefaultAttributes& defaults = CDefaultAttributes::GetInstance();
  defaults.SaveRunDisplayOptions(0, 1);
  std::vector<std::pair<int, int>> stored;
  m_driver.answers = {IDOK, IDOK, IDOK};
  Run(2040, [&](HWND window, CDlgHMIExecute& dialog) {
    for (UINT command : {Dlg::kFullScreenCommand, Dlg::kFullScreenCommand, Dlg::kBorderCommand}) {
      SendMessageA(window, WM_COMMAND, command, 0);
      int fullScreen = -1, border = -1;
      defaults.GetRunDisplayOptions(fullScreen, border);
      stored.emplace_back(fullScreen, border);
    }
    EXPECT_TRUE(dialog.IsFrameShown());
  });
  EXPECT_EQ(stored, (std::vector<std::pair<int, int>>{{1, 1}, {0, 1}, {0, 0}}));
  ASSERT_EQ(m_driver.boxes.size(), 3u);
  for (const std::string& box : m_driver.boxes) EXPECT_EQ(box, CLanguage::GetInstance().LoadText(11926));
}

// The page's data goes into the profile folder under the page's name, even when the name
// holds a path.
TEST_F(SimulationWindow, PageExportStaysInTheProfileFolder) {
  LoadSample();
  CScreensList* pages = CHMIExecuteMG::GetInstance().GetProject()->GetScreensList();
  pages->GetScreenAt(0)->SetPageName("a/../b");
  const std::filesystem::path folder = platform::ProfileFolder();
  std::string path;
  m_driver.answers = {IDOK};
  Run(2020, [&](HWND window, CDlgHMIExecute& dialog) {
    ASSERT_TRUE(WaitForStart(dialog));
    SendMessageA(window, WM_COMMAND, Dlg::kExportPageCommand, 0);
    ASSERT_TRUE(PumpUntil([&] { return !m_driver.boxes.empty(); }));
    path = dialog.GetPageExportPath().GetString();
  });
  EXPECT_EQ(std::filesystem::path(path), folder / "a_.._b.csv");
  EXPECT_TRUE(std::filesystem::exists(folder / "a_.._b.csv"));
  EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "b.csv"));
  ASSERT_EQ(m_driver.boxes.size(), 1u);
  EXPECT_EQ(m_driver.boxes[0], std::string(CLanguage::GetInstance().LoadText(11960)) + path);
}

// An export that could not be written is told as such, naming its file and the reason, in
// the error box; only a written one is told as a success.
TEST_F(SimulationWindow, AFailedExportNamesItsFileAndWhy) {
  LoadSample();
  std::string path;
  m_driver.answers = {IDOK};
  Run(2020, [&](HWND window, CDlgHMIExecute& dialog) {
    ASSERT_TRUE(WaitForStart(dialog));
    path = dialog.GetSavedExportPath().GetString();
    PostMessageA(window, UWM_SIM_EXPORT_DONE, CHMIExecuteLogicProcess::kRequestSavedExport, ERROR_WRITE_PROTECT);
    ASSERT_TRUE(PumpUntil([&] { return !m_driver.boxes.empty(); }));
  });
  ASSERT_EQ(m_driver.boxes.size(), 1u);
  CString expected;
  expected.Format(CLanguage::GetInstance().LoadText(322), path.c_str(), "Read-only file system");
  EXPECT_EQ(m_driver.boxes[0], expected.GetString());
  EXPECT_EQ(m_driver.boxes[0].find(CLanguage::GetInstance().LoadText(11960)), std::string::npos);
}

// The data saving settings open with the remembered choice; confirmed, they reach the run
// settings; "No" empties the path and remembers that too.
TEST_F(SimulationWindow, DataSavingSettingsReachTheRunSettings) {
  const std::string file = (std::filesystem::path(platform::ProfileFolder()) / "saved.csv").string();
  QuickSaveWriteText("1", kQuickSaveDataSavingOn);
  QuickSaveWriteText(file.c_str(), kQuickSaveDataSavingFile);
  bool chooseNo = false;
  std::vector<std::string> shown;
  m_driver.nested = [&](HWND settings) {
    char text[300] = {};
    GetWindowTextA(GetDlgItem(settings, static_cast<int>(CDataSettingDlg::kPathId)), text, sizeof text);
    shown.push_back(text);
    if (chooseNo) {
      const HWND choice = GetDlgItem(settings, static_cast<int>(CDataSettingDlg::kChoiceId));
      SendMessageA(choice, CB_SETCURSEL, 0, 0);
      SendMessageA(settings, WM_COMMAND, MAKEWPARAM(CDataSettingDlg::kChoiceId, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(choice));
    }
    SendMessageA(settings, WM_COMMAND, IDOK, 0);
  };
  std::vector<std::pair<int, std::string>> stored;
  Run(2040, [&](HWND window, CDlgHMIExecute&) {
    for (bool no : {false, true}) {
      chooseNo = no;
      SendMessageA(window, WM_COMMAND, no ? Dlg::kDataSettingsButtonId : Dlg::kDataSettingsCommand, 0);
      int on = -1;
      CString path;
      CDefaultAttributes::GetInstance().GetAutoSaveOptions(on, path);
      stored.emplace_back(on, path.GetString());
    }
  });
  EXPECT_EQ(shown, (std::vector<std::string>{file, file}));
  EXPECT_EQ(stored, (std::vector<std::pair<int, std::string>>{{1, file}, {0, ""}}));
  CString on, path;
  QuickSaveRead(kQuickSaveDataSavingOn, on, "?");
  QuickSaveRead(kQuickSaveDataSavingFile, path, "?");
  EXPECT_STREQ(on.GetString(), "0");
  EXPECT_STREQ(path.GetString(), "");
}

// A first run of a single-station project with no station stored asks for the connection
// right after the start timer; a project with several stations takes them from its addresses.
TEST_F(SimulationWindow, FirstRunAsksForTheStationOfASingleStationProject) {
  for (int several : {0, 1}) {
    SCOPED_TRACE(several ? "several stations" : "one station");
    CHMIExecuteMG::GetInstance().SetSeveralStations(several);
    int asked = 0;
    m_driver.nested = [&](HWND settings) {
      if (GetDlgItem(settings, static_cast<int>(CSettingDlg::kTypeId)) != nullptr) ++asked;
      SendMessageA(settings, WM_COMMAND, IDCANCEL, 0);
    };
    Run(
        2040,
        [&](HWND, CDlgHMIExecute&) {
          EXPECT_TRUE(PumpUntil([] { return CHMIExecuteMG::GetInstance().IsStarted() != 0; }));
          PumpUntil([&] { return asked > 0 || several != 0; });
        },
        [](CDlgHMIExecute& dialog) {
          COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri serial;
          const BYTE loopback[4] = {127, 0, 0, 1};
          dialog.OverrideConnection(Dlg::kConnectTcp, serial, 0, loopback, 1);
        });
    EXPECT_EQ(asked, several ? 0 : 1);
  }
  CHMIExecuteMG::GetInstance().SetSeveralStations(0);
}

// What the communication settings write back, run from the window's menu: the chosen type,
// the station rules, the remembered keys and the TCP peer reach the run settings, and the
// master is configured on the station of the type.
TEST_F(SimulationWindow, CommunicationSettingsReachTheRunSettings) {
  auto choose = [](HWND settings, UINT id, int item) {
    const HWND list = GetDlgItem(settings, static_cast<int>(id));
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    SendMessageA(settings, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  };
  auto text = [](HWND settings, UINT id) {
    char value[64] = {};
    GetWindowTextA(GetDlgItem(settings, static_cast<int>(id)), value, sizeof value);
    return std::string(value);
  };
  struct Case {
    const char* name;
    std::function<void(HWND)> act;
    int type, station, configured;
  };
  std::vector<std::string> shownStations;
  const Case cases[] = {
      {"USB with station 0 takes 10", [&](HWND d) {
         SetWindowTextA(GetDlgItem(d, static_cast<int>(CSettingDlg::kStationId)), "0");
         choose(d, CSettingDlg::kTypeId, CSettingDlg::kUsb);
       }, CSettingDlg::kUsb, 10, Dlg::kForwardingStation},
      {"serial keeps its station", [&](HWND d) {
         choose(d, CSettingDlg::kTypeId, CSettingDlg::kSerial);
         SetWindowTextA(GetDlgItem(d, static_cast<int>(CSettingDlg::kStationId)), "7");
       }, CSettingDlg::kSerial, 7, 7},
      {"TCP forwards whatever the station", [&](HWND d) {
         choose(d, CSettingDlg::kTypeId, CSettingDlg::kTcp);
         SendMessageA(GetDlgItem(d, static_cast<int>(CSettingDlg::kAddressId)), IPM_SETADDRESS, 0,
                      static_cast<LPARAM>(MAKEIPADDRESS(10, 0, 0, 9)));
         SetWindowTextA(GetDlgItem(d, static_cast<int>(CSettingDlg::kTcpPortId)), "1502");
       }, CSettingDlg::kTcp, 7, Dlg::kForwardingStation},
  };
  std::size_t current = 0;
  m_driver.nested = [&](HWND settings) {
    shownStations.push_back(text(settings, CSettingDlg::kStationId));
    cases[current].act(settings);
    SendMessageA(settings, WM_COMMAND, IDOK, 0);
  };
  Run(2040, [&](HWND window, CDlgHMIExecute& dialog) {
    for (current = 0; current < std::size(cases); ++current) {
      SCOPED_TRACE(cases[current].name);
      SendMessageA(window, WM_COMMAND, current % 2 ? Dlg::kSettingsButtonId : Dlg::kCommSettingsCommand, 0);
      int type = -1, station = -1, passThrough = -1;
      CStringArray keys;
      BYTE address[4] = {};
      WORD port = 0;
      COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri serial;
      CDefaultAttributes::GetInstance().GetRunParams(type, serial, station, passThrough, keys, address, port);
      EXPECT_EQ(type, cases[current].type);
      EXPECT_EQ(station, cases[current].station);
      EXPECT_EQ(dialog.GetConfiguredStation(), cases[current].configured);
      if (type == CSettingDlg::kTcp) {
        EXPECT_EQ(address[0], 10);
        EXPECT_EQ(address[3], 9);
        EXPECT_EQ(port, 1502);
      }
    }
  });
  // Each opening shows the station the one before stored.
  EXPECT_EQ(shownStations, (std::vector<std::string>{"1", "10", "7"}));
}

// KL Net: a key used before moves to the front instead of standing twice; an empty key is
// refused with its message and the dialog stays open. With several stations the station is
// not edited.
TEST_F(SimulationWindow, RelayKeysAndSeveralStations) {
  int type = CSettingDlg::kKLNet, station = 5;
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri serial;
  BYTE address[4] = {127, 0, 0, 1};
  WORD port = 502;
  CStringArray keys;
  keys.Add("panel-3");
  keys.Add("panel-9");
  bool stationEnabled = true;
  std::string stationText;
  bool endedOnEmptyKey = true;
  m_driver.answers = {IDOK};
  m_driver.nested = [&](HWND settings) {
    const HWND stationEdit = GetDlgItem(settings, static_cast<int>(CSettingDlg::kStationId));
    stationEnabled = IsWindowEnabled(stationEdit) != FALSE;
    char value[64] = {};
    GetWindowTextA(stationEdit, value, sizeof value);
    stationText = value;
    SetWindowTextA(GetDlgItem(settings, static_cast<int>(CSettingDlg::kKeyId)), "  ");
    SendMessageA(settings, WM_COMMAND, IDOK, 0);
    endedOnEmptyKey = dialog_test::IsEnded(settings);
    SetWindowTextA(GetDlgItem(settings, static_cast<int>(CSettingDlg::kKeyId)), " panel-9 ");
    SendMessageA(settings, WM_COMMAND, IDOK, 0);
  };
  CSettingDlg settings(&type, &serial, &station, 0, address, &port);
  settings.SetPassthroughState(1, keys);
  m_driver.script = [&](HWND window) { m_driver.nested(window); };
  EXPECT_EQ(settings.DoModal(), IDOK);
  EXPECT_FALSE(endedOnEmptyKey);
  ASSERT_EQ(m_driver.boxes.size(), 1u);
  EXPECT_EQ(m_driver.boxes[0], CLanguage::GetInstance().LoadText(11906));
  int builtIn = -1;
  CStringArray after;
  settings.GetPassthroughState(builtIn, after);
  ASSERT_EQ(after.GetSize(), 2);
  EXPECT_STREQ(after[0].GetString(), "panel-9");
  EXPECT_STREQ(after[1].GetString(), "panel-3");
  EXPECT_FALSE(stationEnabled);
  EXPECT_EQ(stationText, CLanguage::GetInstance().LoadText(10126));
  EXPECT_EQ(station, 5);
}

// The COM list holds the ports present by their numbers.
TEST_F(SimulationWindow, PortListNamesThePortsPresent) {
  platform::io::CSerialPort::SetPathOverride(77, "/dev/null");
  int count = -1;
  bool listed = false;
  m_driver.script = [&](HWND settings) {
    const HWND ports = GetDlgItem(settings, static_cast<int>(CSettingDlg::kPortId));
    count = static_cast<int>(SendMessageA(ports, CB_GETCOUNT, 0, 0));
    listed = SendMessageA(ports, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("COM77")) >= 0;
    SendMessageA(settings, WM_COMMAND, IDCANCEL, 0);
  };
  CSettingDlg settings(nullptr, nullptr, nullptr, 1, nullptr, nullptr);
  settings.DoModal();
  platform::io::CSerialPort::SetPathOverride(77, "");
  EXPECT_TRUE(listed);
  EXPECT_GE(count, 1);
}

// Against a Modbus slave on loopback: the link comes up, a word button adds to its register
// and a number typed into the number input lands in the input's register.
TEST_F(SimulationWindow, TouchesWriteToTheSlave) {
  LoadSample();
  CScreenBase* page = CHMIExecuteMG::GetInstance().GetProject()->GetScreensList()->GetScreenAt(0);
  CControlBase* button = page->HitTestControl(kWordButton);
  ASSERT_NE(button, nullptr);
  sim_test::SetData(*button, {"Set Value"}, 2);
  sim_test::SetData(*button, {"Operate Value"}, 42);
  CModbusSlave slave;
  ASSERT_TRUE(slave.StartTcp(0, 1));
  auto firstRegister = [&](POINT point) {
    CControlBase* control = m_screens.GetCurrentScreen()->HitTestControl(point);
    CHMIControlsCommNode* node = control != nullptr ? control->GetCommNode() : nullptr;
    BYTE station = 0, internal = 0;
    DWORD first = 0, last = 0;
    if (node != nullptr) node->GetItem(0, station, internal, first, last);
    return static_cast<int>(first);
  };
  m_driver.nested = [&](HWND numberInput) {
    SetWindowTextA(GetDlgItem(numberInput, static_cast<int>(CNumberInputDlg::kValueId)), "1234");
    SendMessageA(numberInput, WM_COMMAND, IDOK, 0);
  };
  Run(
      2020,
      [&](HWND window, CDlgHMIExecute& dialog) {
        ASSERT_TRUE(WaitForStart(dialog));
        ASSERT_TRUE(PumpUntil([&] { return dialog.GetStatus() == Dlg::kStatusCommunicating; }));
        EXPECT_EQ(dialog.GetConfiguredStation(), Dlg::kForwardingStation);
        const int word = firstRegister(kWordButton);
        const int number = firstRegister(kNumberInput);
        ASSERT_GT(word, 0);
        ASSERT_GT(number, 0);
        Click(window, dialog, kWordButton);
        EXPECT_TRUE(PumpUntil([&] { return slave.GetRegister(word) == 42; }));
        Click(window, dialog, kNumberInput);
        EXPECT_TRUE(PumpUntil([&] { return slave.GetRegister(number) == 1234; }));
      },
      [&](CDlgHMIExecute& dialog) {
        COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri serial;
        const BYTE loopback[4] = {127, 0, 0, 1};
        dialog.OverrideConnection(Dlg::kConnectTcp, serial, 1, loopback, static_cast<WORD>(slave.GetPort()));
      });
  slave.Stop();
}

// Four stations over Modbus/TCP (the sample's page on a Modbus PLC, three of its controls moved
// to stations 255, 3 and 7), station 3 silent for a while: the status line shows the error
// while the other three answer, and "Communication Successful" once station 3 answers again.
// The sample's page on a Modbus PLC, three of its controls moved to stations 255, 3 and 7.
void LoadStationsProject() {
  const std::string folder = g_sampleFolder->Path().string();
  const std::string file = folder + "/stations.RVLM";
  ASSERT_EQ(resource_test::Run({TAVOLEX_TVX, "new", "--device", "2020", "--plc", "9000", "--sample", file}, folder)
                .exitCode,
            0);
  for (const auto& [control, station] : {std::pair{"8", "255"}, {"13", "3"}, {"14", "7"}}) {
    const auto set = resource_test::Run(
        {TAVOLEX_TVX, "set", file, file, "--screen", "0", "--control", control, std::string("PLC Station=") + station},
        folder);
    ASSERT_EQ(set.exitCode, 0) << set.out << set.err;
  }
  const std::string bytes = resource_test::ReadFile(file);
  ASSERT_TRUE(CHMIExecuteMG::GetInstance().LoadRuntimeProject(reinterpret_cast<const BYTE*>(bytes.data()),
                                                              static_cast<DWORD>(bytes.size())));
  ASSERT_NE(CHMIExecuteMG::GetInstance().UsesSeveralStations(), 0);
}

TEST_F(SimulationWindow, StatusShowsASilentStationUntilItAnswersAgain) {
  LoadStationsProject();
  if (HasFatalFailure()) return;
  CModbusSlave slave;
  slave.OnlyOwnStation();
  ASSERT_TRUE(slave.StartTcp(0, 10));
  slave.SetStations({10, 255, 3, 7});
  Run(
      2020,
      [&](HWND, CDlgHMIExecute& dialog) {
        ASSERT_TRUE(WaitForStart(dialog));
        ASSERT_TRUE(PumpUntil([&] { return dialog.GetStatus() == Dlg::kStatusCommunicating; }));
        slave.SetStations({10, 255, 7});
        ASSERT_TRUE(PumpUntil([&] { return dialog.GetStatus() == Dlg::kStatusError; }))
            << "station 3's silence was never shown";
        // Station 10 answers twice more: the first answer's report is in the queue by then.
        const int asked = slave.GetRequestCount(10);
        bool stayed = true;
        ASSERT_TRUE(PumpUntil([&] {
          stayed = stayed && dialog.GetStatus() == Dlg::kStatusError;
          return slave.GetRequestCount(10) >= asked + 2;
        }));
        MSG message{};
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        EXPECT_TRUE(stayed && dialog.GetStatus() == Dlg::kStatusError) << "a silent station was shown as live";
        EXPECT_STREQ(dialog.GetStatusText().GetString(), "Communication Error (station 3)");
        slave.SetStations({10, 255, 3, 7});
        EXPECT_TRUE(PumpUntil([&] { return dialog.GetStatus() == Dlg::kStatusCommunicating; }));
      },
      [&](CDlgHMIExecute& dialog) {
        COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri serial;
        const BYTE loopback[4] = {127, 0, 0, 1};
        dialog.OverrideConnection(Dlg::kConnectTcp, serial, 1, loopback, static_cast<WORD>(slave.GetPort()));
      });
  slave.Stop();
  CHMIExecuteMG::GetInstance().SetSeveralStations(0);
}

// Every station silent: the status line says that none answers, and a touch meanwhile is
// tried in its cycle and lost, never sent once the stations answer again; the PLC's process
// gone: the status line names the connection.
TEST_F(SimulationWindow, StatusNamesTheWholeLineDownAndATouchActsNowOrNotAtAll) {
  LoadStationsProject();
  if (HasFatalFailure()) return;
  sim_test::SetData(*CHMIExecuteMG::GetInstance().GetProject()->GetScreensList()->GetScreenAt(0)->HitTestControl(
                        kWordButton),
                    {"Set Value"}, 2);
  sim_test::SetData(*CHMIExecuteMG::GetInstance().GetProject()->GetScreensList()->GetScreenAt(0)->HitTestControl(
                        kWordButton),
                    {"Operate Value"}, 42);
  CModbusSlave slave;
  slave.OnlyOwnStation();
  ASSERT_TRUE(slave.StartTcp(0, 10));
  const std::vector<int> all = {10, 255, 3, 7};
  slave.SetStations(all);
  Run(
      2020,
      [&](HWND window, CDlgHMIExecute& dialog) {
        ASSERT_TRUE(WaitForStart(dialog));
        ASSERT_TRUE(PumpUntil([&] { return dialog.GetStatus() == Dlg::kStatusCommunicating; }));
        CControlBase* button = m_screens.GetCurrentScreen()->HitTestControl(kWordButton);
        ASSERT_NE(button, nullptr);
        BYTE station = 0, internal = 0;
        DWORD first = 0, last = 0;
        ASSERT_NE(button->GetCommNode(), nullptr);
        button->GetCommNode()->GetItem(0, station, internal, first, last);
        slave.SetStations({});
        EXPECT_TRUE(PumpUntil([&] {
          return dialog.GetStatusText() == CString("Communication Error (no station answers)");
        })) << dialog.GetStatusText().GetString();
        const int lost = m_master.GetFailedWriteCount() + m_master.GetDroppedWriteCount();
        Click(window, dialog, kWordButton);
        EXPECT_TRUE(PumpUntil([&] { return m_master.GetFailedWriteCount() + m_master.GetDroppedWriteCount() > lost; }));
        // The button shows what the PLC last reported, not the value it never took.
        EXPECT_TRUE(PumpUntil([&] {
          WORD shown = 0;
          return m_master.GetMemory()->ReadValue(station, false, true, first, shown) && shown != 42;
        })) << "the touch's value is shown while its PLC is silent";
        slave.SetStations(all);
        EXPECT_TRUE(PumpUntil([&] { return dialog.GetStatus() == Dlg::kStatusCommunicating; }));
        const int asked = slave.GetRequestCount(station);
        EXPECT_TRUE(PumpUntil([&] { return slave.GetRequestCount(station) >= asked + 2; }));
        EXPECT_NE(slave.GetRegister(static_cast<int>(first)), 42) << "the touch reached the PLC after its cycle";
        slave.Stop();
        EXPECT_TRUE(PumpUntil([&] { return dialog.GetStatusText() == CString("Communication Error (no connection)"); }))
            << dialog.GetStatusText().GetString();
      },
      [&](CDlgHMIExecute& dialog) {
        COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri serial;
        const BYTE loopback[4] = {127, 0, 0, 1};
        dialog.OverrideConnection(Dlg::kConnectTcp, serial, 1, loopback, static_cast<WORD>(slave.GetPort()));
      });
  CHMIExecuteMG::GetInstance().SetSeveralStations(0);
}

// An unsigned word number input refuses what its type cannot hold, and says its own range.
TEST_F(SimulationWindow, NumberInputRefusesWhatItsTypeCannotHold) {
  LoadSample();
  CScreenBase* page = CHMIExecuteMG::GetInstance().GetProject()->GetScreensList()->GetScreenAt(0);
  CControlBase* input = page->HitTestControl(kNumberInput);
  ASSERT_NE(input, nullptr);
  sim_test::SetData(*input, {"Var Type"}, 2);
  CModbusSlave slave;
  ASSERT_TRUE(slave.StartTcp(0, 1));
  m_driver.answers = {IDOK, IDOK};
  m_driver.nested = [&](HWND numberInput) {
    const HWND edit = GetDlgItem(numberInput, static_cast<int>(CNumberInputDlg::kValueId));
    for (const char* refused : {"99999", "abc"}) {
      SetWindowTextA(edit, refused);
      SendMessageA(numberInput, WM_COMMAND, IDOK, 0);
    }
    SetWindowTextA(edit, "65535");
    SendMessageA(numberInput, WM_COMMAND, IDOK, 0);
  };
  int number = 0;
  Run(
      2020,
      [&](HWND window, CDlgHMIExecute& dialog) {
        ASSERT_TRUE(WaitForStart(dialog));
        ASSERT_TRUE(PumpUntil([&] { return dialog.GetStatus() == Dlg::kStatusCommunicating; }));
        BYTE station = 0, internal = 0;
        DWORD first = 0, last = 0;
        input->GetCommNode()->GetItem(0, station, internal, first, last);
        number = static_cast<int>(first);
        Click(window, dialog, kNumberInput);
        EXPECT_TRUE(PumpUntil([&] { return slave.GetRegister(number) == 65535; }));
      },
      [&](CDlgHMIExecute& dialog) {
        COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri serial;
        const BYTE loopback[4] = {127, 0, 0, 1};
        dialog.OverrideConnection(Dlg::kConnectTcp, serial, 1, loopback, static_cast<WORD>(slave.GetPort()));
      });
  slave.Stop();
  CString expected;
  expected.Format(CLanguage::GetInstance().LoadText(802), 0.0, 65535.0);
  ASSERT_EQ(m_driver.boxes.size(), 2u);
  for (const std::string& box : m_driver.boxes) EXPECT_EQ(box, expected.GetString());
}

// The project's page register on the slave: a change shows the page it names (1 the first),
// the value at start is only remembered; the window's frames show the page that was switched
// to, as the same page shows when it is chosen on the panel.
TEST_F(SimulationWindow, PageRegisterOnTheSlaveShowsItsPageInTheFrames) {
  LoadSample();
  CProject* project = CHMIExecuteMG::GetInstance().GetProject();
  tagCommAddressRecord* pageRegister = project->GetPortRecord(0);
  ASSERT_NE(pageRegister, nullptr);
  *pageRegister = tagCommAddressRecord{0, 0, 1, CPLCMitsubishiBase::kRegisterD, 300, 0, 0};
  const int address = project->GetDevice()->GetRegisterDeviceAddress(0, CPLCMitsubishiBase::kRegisterD, 300);
  ASSERT_GE(address, 0);
  CModbusSlave slave;
  slave.SetRegister(address, 1);
  ASSERT_TRUE(slave.StartTcp(0, 1));
  CScreenBase* second = project->GetScreensList()->GetScreenAt(1);
  // Every frame's panel, as 16-bit pixels.
  std::vector<WORD> lastPanel;
  unsigned frames = 0;
  const auto panelOf = [](const COM_GUI_EX::CGUIEXDC& frame, const CRect& panel) {
    std::vector<WORD> pixels(static_cast<std::size_t>(panel.Width()) * panel.Height());
    auto& surface = const_cast<COM_GUI_EX::CGUIEXDC&>(frame);
    if (!surface.BeginPixelCapture(panel.Width(), panel.Height(), 0, 0)) return std::vector<WORD>();
    const BOOL captured = surface.CapturePixels565(pixels.data(), static_cast<int>(pixels.size() * sizeof(WORD)),
                                                   panel.left, panel.top);
    surface.EndPixelCapture();
    return captured ? pixels : std::vector<WORD>();
  };
  // A frame drawn after this moment.
  const auto nextFrame = [&](CDlgHMIExecute& dialog) {
    const unsigned after = frames;
    InvalidateRect(dialog.GetSafeHwnd(), nullptr, FALSE);
    EXPECT_TRUE(PumpUntil([&] { return frames > after + 1; }));
    return lastPanel;
  };
  Run(
      2020,
      [&](HWND, CDlgHMIExecute& dialog) {
        ASSERT_TRUE(WaitForStart(dialog));
        ASSERT_TRUE(PumpUntil([&] { return dialog.GetStatus() == Dlg::kStatusCommunicating; }));
        ASSERT_TRUE(PumpUntil([&] { return slave.GetRequestCount() > 4; }));
        EXPECT_EQ(m_screens.GetCurrentScreen(), project->GetScreensList()->GetScreenAt(0));
        const std::vector<WORD> first = nextFrame(dialog);
        slave.SetRegister(address, 2);
        ASSERT_TRUE(PumpUntil([&] { return m_screens.GetCurrentScreen() == second; }));
        const std::vector<WORD> switched = nextFrame(dialog);
        ASSERT_FALSE(switched.empty());
        ASSERT_EQ(switched.size(), first.size());
        // Live controls (a clock, an animation) may change a little between two frames of one
        // page; another page changes much of the panel.
        const auto differing = [](const std::vector<WORD>& a, const std::vector<WORD>& b) {
          std::size_t count = 0;
          for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i] != b[i] ? 1 : 0;
          return count;
        };
        const std::size_t limit = switched.size() / 50;
        EXPECT_GT(differing(switched, first), limit) << "the frame still shows the first page";
        // The same page chosen on the panel: the same picture.
        m_screens.GotoScreenIndex(0);
        ASSERT_TRUE(PumpUntil([&] { return m_screens.GetCurrentScreen() != second; }));
        nextFrame(dialog);
        m_screens.GotoScreenIndex(1);
        EXPECT_LT(differing(nextFrame(dialog), switched), limit);
      },
      [&](CDlgHMIExecute& dialog) {
        dialog.SetFrameSink([&](const COM_GUI_EX::CGUIEXDC& frame) {
          lastPanel = panelOf(frame, dialog.GetGeometry().panel);
          ++frames;
        });
        COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri serial;
        const BYTE loopback[4] = {127, 0, 0, 1};
        dialog.OverrideConnection(Dlg::kConnectTcp, serial, 1, loopback, static_cast<WORD>(slave.GetPort()));
      });
  slave.Stop();
}

// Stopping waits until the worker has let go: the master has closed its link when Stop
// returns, and a logic worker held in a pass makes Stop give up after its bound.
TEST(SimulationWorkerStop, StopReturnsOnceTheWorkerHasLetGo) {
  CModbusSlave slave;
  ASSERT_TRUE(slave.StartTcp(0, 1));
  CHMICommManager master;
  const CScreenBase* screen = reinterpret_cast<const CScreenBase*>(&master);
  master.AddRegisterRead(screen, 1, 100, 4);
  master.SetCurrentScreen(screen);
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri serial;
  master.Configure(CHMICommManager::kConnectModbusTcp, &serial, 1, 0x0100007F,
                   static_cast<WORD>(slave.GetPort()));
  ASSERT_TRUE(PumpUntil([&] { return master.IsConnected(); }));
  EXPECT_TRUE(master.Stop());
  EXPECT_FALSE(master.IsConnected());
  slave.Stop();

  std::mutex lock;
  std::condition_variable changed;
  bool held = false, release = false;
  CHMIExecuteLogicProcess logic(nullptr, &master);
  logic.SetClocks(
      [&]() -> ULONGLONG {
        std::unique_lock<std::mutex> hold(lock);
        held = true;
        changed.notify_all();
        changed.wait(hold, [&] { return release; });
        return GetTickCount64();
      },
      [] { return static_cast<LONGLONG>(0); });
  logic.Start();
  {
    std::unique_lock<std::mutex> hold(lock);
    ASSERT_TRUE(changed.wait_for(hold, std::chrono::seconds(30), [&] { return held; }));
  }
  EXPECT_FALSE(logic.Stop()) << "returned while the worker was still in its pass";
  {
    std::lock_guard<std::mutex> hold(lock);
    release = true;
  }
  changed.notify_all();
  EXPECT_TRUE(logic.Stop());
}

}  // namespace
