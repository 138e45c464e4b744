// The cloud upload dialog driven through the modal hook as a user would, against the local
// stand-in of the service that keeps what it is sent: the nodes it collects as it opens, the
// login and the upload with their boxes, the busy state that keeps it open, the cover check,
// and the result that must not reach a dialog that is gone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "cloud/CloudAccessManage.h"
#include "cloud/DlgCloudUpload.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCCollection.h"
#include "devices/plc/PLCMitsubishiBase.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "devices/support/DialogDriver.h"
#include "editor/TavolexApp.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/Message.h"
#include "platform/win/Clock.h"
#include "platform/win/SystemTime.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/DefaultAttributes.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "support/CloudService.h"
#include "support/PostedMessages.h"

namespace {

constexpr int kCloudUploadWaitMs = 60000;
constexpr int kCloudUploadD = CPLCMitsubishiBase::kRegisterD;
constexpr int kM = CPLCMitsubishiBase::kCoilM;

std::string CloudUploadTextOf(HWND dialog, UINT id) {
  char text[256] = {};
  GetWindowTextA(GetDlgItem(dialog, static_cast<int>(id)), text, sizeof text);
  return text;
}

bool Shown(HWND dialog, UINT id) { return IsWindowVisible(GetDlgItem(dialog, static_cast<int>(id))) != FALSE; }
bool Enabled(HWND dialog, UINT id) { return IsWindowEnabled(GetDlgItem(dialog, static_cast<int>(id))) != FALSE; }

int WindowHeight(HWND dialog) {
  RECT place{};
  GetWindowRect(dialog, &place);
  return place.bottom - place.top;
}

// Runs the dialog's messages until the condition holds; false after the limit.
bool PumpUntil(const std::function<bool()>& condition) {
  return cloud_test::WaitUntil(
      [&] {
        platform::ui::PumpMessages();
        return condition();
      },
      kCloudUploadWaitMs);
}

void CloudUploadClick(HWND dialog, UINT id) { SendDlgItemMessageA(dialog, static_cast<int>(id), BM_CLICK, 0, 0); }

// The program's one cloud client ends its worker before the process ends, as the libraries
// it uses expect their last connection closed before their own clean-up.
class CStopCloudClient : public testing::Environment {
 public:
  void TearDown() override { CCloudAccessManage::GetInstance().Stop(); }
};
const testing::Environment* const g_stopCloudClient = testing::AddGlobalTestEnvironment(new CStopCloudClient);

class CloudUploadDialog : public testing::Test {
 protected:
  // A 2020 panel with a Mitsubishi PLC on port 0 and one page; the service, when started,
  // is the profile's custom host and its certificate the one trusted.
  void Open(bool withService) {
    std::string profile;
    if (withService) {
      m_service = std::make_unique<cloud_test::CCloudService>("", m_out.string());
      ASSERT_GT(m_service->Port(), 0);
      profile = "[CLOUD_DOMAIN_SETTING]\r\nKEY_DS_CUSTOM=1\r\nKEY_DS_DOMAIN=127.0.0.1\r\nKEY_DS_PORT=" +
                std::to_string(m_service->Port()) + "\r\nKEY_DS_SECURE=1\r\nKEY_DS_CAFILE=" +
                m_service->CertificateFile() + "\r\n";
    }
    m_environment = std::make_unique<device_test::CDeviceTestEnvironment>(0, profile);
    m_driver = std::make_unique<dialog_test::CDialogDriver>();
    m_project = std::make_unique<CProject>();
    ASSERT_TRUE(m_project->ReplaceDevice(2020));
    m_project->AttachDevice();
    m_project->GetDevice()->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(2001));
    theApp.SetCurrentProject(m_project.get());
    m_screen = m_project->AddScreen();
    ASSERT_NE(m_screen, nullptr);
  }
  void SetUp() override {
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    char folder[] = "/tmp/tavolex-uploaddialog-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    m_out = folder;
  }
  void TearDown() override {
    CCloudAccessManage::GetInstance().SetNotifyWindow(nullptr);
    theApp.SetCurrentProject(nullptr);
    m_project.reset();
    m_driver.reset();
    m_environment.reset();
    m_service.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_out, ignored);
  }
  CControlBase* Add(int type, CScreenBase* screen) {
    CControlBase* control = CreateControl(type, screen, 1, 0);
    if (control == nullptr) return nullptr;
    screen->AddControl(control, ++m_lastId);
    control->SetID(m_lastId);
    control->SetCOMPort(0);
    control->SetPLCStation(1);
    return control;
  }
  int Requests(const std::string& method, const std::string& path) const {
    int count = 0;
    for (const cloud_test::tagLoggedRequest& request : m_service->Requests())
      if (request.method == method && request.path == path) ++count;
    return count;
  }
  INT_PTR Run(CDlgCloudUpload& dialog, const dialog_test::CDialogDriver::Script& script) {
    m_driver->script = script;
    return dialog.DoModal();
  }

  std::filesystem::path m_out;
  std::unique_ptr<cloud_test::CCloudService> m_service;
  std::unique_ptr<device_test::CDeviceTestEnvironment> m_environment;
  std::unique_ptr<dialog_test::CDialogDriver> m_driver;
  std::unique_ptr<CProject> m_project;
  CScreenBase* m_screen = nullptr;
  int m_lastId = 0;
};

TEST_F(CloudUploadDialog, OpensCollapsedAndCollectsTheNodesOfCoverAndPages) {
  ASSERT_NO_FATAL_FAILURE(Open(false));
  CDefaultAttributes::GetInstance().SaveDefaultLoginName("ana");
  ASSERT_NE(m_project->GetCloudCoverScreen(), nullptr);
  CControlBase* bit = Add(8, m_screen);
  bit->SetCoilType(kM);
  bit->SetCoilAddr(5);
  CControlBase* number = Add(14, m_screen);
  number->SetRegisterType(kCloudUploadD);
  number->SetRegisterAddr(100);
  CDlgCloudUpload dialog(m_project.get());
  EXPECT_EQ(Run(dialog,
                [&](HWND window) {
                  ASSERT_TRUE(PumpUntil([&] { return dialog.GetNodes().GetCount() > 0; }));
                  EXPECT_EQ(dialog.GetNodes().GetCount(), 3) << "the cover's status, the coil and the register";
                  EXPECT_EQ(dialog.GetScreenCount(), m_project->GetScreenCount() + 1) << "the cover counts too";
                  EXPECT_EQ(dialog.GetWebControlCount(), 2);
                  EXPECT_EQ(WindowHeight(window), CDlgCloudUpload::kCollapsedHeight);
                  EXPECT_EQ(CloudUploadTextOf(window, CDlgCloudUpload::kUserNameId), "ana");
                  EXPECT_TRUE(Shown(window, CDlgCloudUpload::kLoginId));
                  EXPECT_TRUE(Shown(window, IDCANCEL));
                  EXPECT_TRUE(Shown(window, CDlgCloudUpload::kSettingsId));
                  // The settings button, the first stop and so focused as the dialog opens, still
                  // draws its own picture.
                  const HWND settings = GetDlgItem(window, static_cast<int>(CDlgCloudUpload::kSettingsId));
                  EXPECT_EQ(GetFocus(), settings);
                  EXPECT_EQ(GetWindowLongA(settings, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
                  for (UINT id : {CDlgCloudUpload::kLogoutId, CDlgCloudUpload::kElementId,
                                  CDlgCloudUpload::kSerialNumberId, CDlgCloudUpload::kComParamsId, UINT{IDOK}})
                    EXPECT_FALSE(Shown(window, id)) << id;
                  EXPECT_EQ(SendDlgItemMessageA(window, CDlgCloudUpload::kSerialNumberId, CB_GETCURSEL, 0, 0), 1);
                  SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
                }),
            IDCANCEL);
}

// The login's answer as the client posts it, at a fixed local time, then the progress of an
// upload: names, greeting, layout and the bar's text.
TEST_F(CloudUploadDialog, LoginAnswerNamesTheObjectsByTheTimeAndProgressFillsTheBar) {
  ASSERT_NO_FATAL_FAILURE(Open(false));
  CCloudAccessManage::GetInstance().SetUserFullName("Li Lei");
  CDlgCloudUpload dialog(m_project.get());
  EXPECT_EQ(Run(dialog,
                [&](HWND window) {
                  std::tm local{};
                  local.tm_year = 125;
                  local.tm_mon = 2;
                  local.tm_mday = 3;
                  local.tm_hour = 14;
                  local.tm_min = 5;
                  local.tm_sec = 9;
                  local.tm_isdst = -1;
                  platform::SetManualClock(GetTickCount64(), std::mktime(&local));
                  SendMessageA(window, UWM_CLOUD_RESULT, CLOUD_LOGIN_DONE, 0);
                  platform::UseSystemClock();
                  EXPECT_TRUE(dialog.IsLoggedIn());
                  EXPECT_EQ(std::string(dialog.GetGreeting()), "Hi: Li Lei");
                  EXPECT_EQ(CloudUploadTextOf(window, CDlgCloudUpload::kElementId), "EL_250303140509");
                  EXPECT_EQ(CloudUploadTextOf(window, CDlgCloudUpload::kGatewayId), "GT_250303140509");
                  EXPECT_EQ(CloudUploadTextOf(window, CDlgCloudUpload::kPlanId), "PN_250303140509");
                  EXPECT_EQ(WindowHeight(window), CDlgCloudUpload::kExpandedHeight);
                  EXPECT_FALSE(Shown(window, CDlgCloudUpload::kLoginId));
                  EXPECT_TRUE(Shown(window, CDlgCloudUpload::kLogoutId));
                  EXPECT_TRUE(Shown(window, IDOK));
                  EXPECT_EQ(CloudUploadTextOf(window, CDlgCloudUpload::kComParamsId).empty(), false);
                  EXPECT_NE(GetWindowLongA(GetDlgItem(window, CDlgCloudUpload::kUserNameId), GWL_STYLE) & ES_READONLY, 0);

                  struct Case {
                    LPARAM steps;
                    double progress;
                    const char* text;
                  };
                  for (const Case& c : {Case{(3 << 16) | 10, 0.3, "[  30%  ]"}, Case{(2 << 16) | 3, 2.0 / 3, "[  67%  ]"},
                                        Case{7 << 16, 0.0, "[  0%  ]"}, Case{(35 << 16) | 35, 1.0, "[  100%  ]"}}) {
                    SendMessageA(window, UWM_CLOUD_RESULT, CLOUD_PROGRESS, c.steps);
                    EXPECT_DOUBLE_EQ(dialog.GetProgress(), c.progress);
                    EXPECT_EQ(std::string(dialog.GetProgressText()), c.text);
                  }
                  // Logout returns to the collapsed form without the service.
                  CloudUploadClick(window, CDlgCloudUpload::kLogoutId);
                  EXPECT_FALSE(dialog.IsLoggedIn());
                  EXPECT_EQ(WindowHeight(window), CDlgCloudUpload::kCollapsedHeight);
                  EXPECT_TRUE(Shown(window, CDlgCloudUpload::kLoginId));
                  EXPECT_EQ(GetWindowLongA(GetDlgItem(window, CDlgCloudUpload::kUserNameId), GWL_STYLE) & ES_READONLY, 0);
                  CloudUploadClick(window, IDCANCEL);
                }),
            IDCANCEL);
}

// A whole session: a refused login, the login, the upload during which nothing closes the
// dialog nor starts a second upload, the success box, and Exit.
TEST_F(CloudUploadDialog, LoginAndUploadAgainstTheServiceWithTheBusyStateHoldingTheDialog) {
  ASSERT_NO_FATAL_FAILURE(Open(true));
  ASSERT_NE(m_project->GetCloudCoverScreen(), nullptr);
  CControlBase* number = Add(14, m_screen);
  number->SetRegisterType(kCloudUploadD);
  number->SetRegisterAddr(100);
  m_driver->answers = {IDOK, IDOK};
  CDlgCloudUpload dialog(m_project.get());
  EXPECT_EQ(Run(dialog,
                [&](HWND window) {
                  ASSERT_TRUE(PumpUntil([&] { return dialog.GetNodes().GetCount() > 0; }));
                  SetDlgItemTextA(window, CDlgCloudUpload::kUserNameId, "  ana  ");
                  CloudUploadClick(window, CDlgCloudUpload::kLoginId);
                  ASSERT_TRUE(PumpUntil([&] { return m_driver->boxes.size() == 1; }));
                  EXPECT_EQ(m_driver->boxes[0], "HMI Cloud Login Error, Error Code(401) [wrong user name or password]");
                  EXPECT_FALSE(dialog.IsLoggedIn());
                  EXPECT_EQ(WindowHeight(window), CDlgCloudUpload::kCollapsedHeight);

                  SetDlgItemTextA(window, CDlgCloudUpload::kPasswordId, " pw-1 ");
                  // Enter while logged out logs in.
                  SendMessageA(window, WM_COMMAND, IDOK, 0);
                  ASSERT_TRUE(PumpUntil([&] { return dialog.IsLoggedIn() != FALSE; }));
                  EXPECT_EQ(std::string(dialog.GetGreeting()), "Hi: ana");
                  EXPECT_EQ(CloudUploadTextOf(window, CDlgCloudUpload::kElementId).size(), 15u);

                  SetDlgItemTextA(window, CDlgCloudUpload::kElementId, "EL_Mixer");
                  CloudUploadClick(window, IDOK);
                  EXPECT_TRUE(dialog.IsBusy());
                  for (UINT id : {CDlgCloudUpload::kElementId, CDlgCloudUpload::kGatewayId, CDlgCloudUpload::kPlanId,
                                  CDlgCloudUpload::kSerialNumberId, CDlgCloudUpload::kLogoutId, CDlgCloudUpload::kSetId,
                                  UINT{IDOK}})
                    EXPECT_FALSE(Enabled(window, id)) << id;
                  EXPECT_TRUE(Enabled(window, IDCANCEL));
                  // Enter changes nothing while it runs.
                  SendMessageA(window, WM_COMMAND, IDOK, 0);
                  MSG enter{window, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
                  EXPECT_TRUE(dialog.PreTranslateMessage(&enter));
                  ASSERT_TRUE(PumpUntil([&] { return !dialog.IsBusy(); }));
                  EXPECT_FALSE(dialog_test::IsEnded(window));
                  ASSERT_EQ(m_driver->boxes.size(), 2u);
                  EXPECT_EQ(m_driver->boxes[1], "HMI cloud data is uploaded successfully.");
                  EXPECT_EQ(std::string(dialog.GetProgressText()), "[  100%  ]");
                  EXPECT_TRUE(Enabled(window, IDCANCEL));
                  CloudUploadClick(window, IDCANCEL);
                }),
            IDCANCEL);
  EXPECT_EQ(Requests("POST", "/original"), 1) << "one upload, however often Enter was pressed";
  EXPECT_EQ(Requests("POST", "/login"), 2);
  EXPECT_TRUE(std::filesystem::exists(m_out / "project_file.json"));
  EXPECT_TRUE(std::filesystem::exists(m_out / "comm_file.json"));
  CString saved;
  CDefaultAttributes::GetInstance().GetDefaultLoginName(saved);
  EXPECT_STREQ(saved.GetString(), "ana");
}

// Escape, the close box or Exit while the upload runs: the upload stops at once (no further request
// goes out) and the dialog ends when the worker has let go of its node list, without a box.
TEST_F(CloudUploadDialog, ClosingWhileBusyCancelsTheUploadAndEndsTheDialog) {
  ASSERT_NO_FATAL_FAILURE(Open(true));
  ASSERT_NE(m_project->GetCloudCoverScreen(), nullptr);
  CControlBase* number = Add(14, m_screen);
  number->SetRegisterType(kCloudUploadD);
  number->SetRegisterAddr(100);
  for (const UINT closing : {UINT{WM_CLOSE}, UINT{WM_KEYDOWN}, UINT{BM_CLICK}}) {
    m_driver->boxes.clear();
    CDlgCloudUpload dialog(m_project.get());
    int requestsAtClose = 0;
    EXPECT_EQ(Run(dialog,
                  [&](HWND window) {
                    ASSERT_TRUE(PumpUntil([&] { return dialog.GetNodes().GetCount() > 0; }));
                    SetDlgItemTextA(window, CDlgCloudUpload::kUserNameId, "ana");
                    SetDlgItemTextA(window, CDlgCloudUpload::kPasswordId, "pw-1");
                    CloudUploadClick(window, CDlgCloudUpload::kLoginId);
                    ASSERT_TRUE(PumpUntil([&] { return dialog.IsLoggedIn() != FALSE; }));
                    CloudUploadClick(window, IDOK);
                    ASSERT_TRUE(dialog.IsBusy());
                    if (closing == WM_CLOSE) {
                      SendMessageA(window, WM_CLOSE, 0, 0);
                    } else if (closing == BM_CLICK) {
                      CloudUploadClick(window, IDCANCEL);
                    } else {
                      MSG escape{window, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
                      if (!dialog.PreTranslateMessage(&escape)) SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
                    }
                    requestsAtClose = static_cast<int>(m_service->Requests().size());
                  }),
              IDCANCEL)
        << closing;
    EXPECT_TRUE(m_driver->boxes.empty()) << closing;
    EXPECT_FALSE(dialog.IsBusy());
    // At most the request in flight when the dialog was closed reached the service.
    EXPECT_LE(static_cast<int>(m_service->Requests().size()), requestsAtClose + 1) << closing;
    EXPECT_EQ(Requests("PUT", "/configurationFile"), 0) << closing;
  }
}

// A host of the user's own shows the project's cover page, so a project without one is
// refused before anything is sent; with a cover the same login goes out.
TEST_F(CloudUploadDialog, CustomHostWithoutCoverIsRefusedBeforeTheLogin) {
  ASSERT_NO_FATAL_FAILURE(Open(true));
  m_driver->answers = {IDOK};
  CDlgCloudUpload dialog(m_project.get());
  EXPECT_EQ(Run(dialog,
                [&](HWND window) {
                  SetDlgItemTextA(window, CDlgCloudUpload::kUserNameId, "ana");
                  SetDlgItemTextA(window, CDlgCloudUpload::kPasswordId, "pw-1");
                  CloudUploadClick(window, CDlgCloudUpload::kLoginId);
                  ASSERT_EQ(m_driver->boxes.size(), 1u);
                  EXPECT_EQ(m_driver->boxes[0], "The HMI cloud cover does not exist, please create the cover first!");
                  ASSERT_NE(m_project->GetCloudCoverScreen(), nullptr);
                  CloudUploadClick(window, CDlgCloudUpload::kLoginId);
                  ASSERT_TRUE(PumpUntil([&] { return dialog.IsLoggedIn() != FALSE; }));
                  CloudUploadClick(window, IDCANCEL);
                }),
            IDCANCEL);
  EXPECT_EQ(Requests("POST", "/login"), 1);
}

TEST(CloudUploadHosts, BothHostsOfTheServiceNeedNoCover) {
  struct Case {
    const char* domain;
    bool builtIn;
  };
  for (const Case& c : {Case{CDefaultAttributes::kBuiltInCloudHost, true}, Case{CCloudAccessManage::kSecondCloudHost, true},
                        Case{"127.0.0.1", false}, Case{"CLOUD.tavolex.com", false}, Case{"", false}})
    EXPECT_EQ(CDlgCloudUpload::IsBuiltInCloudHost(c.domain), c.builtIn) << c.domain;
}

// Closed while the login runs: the answer goes nowhere rather than to the window that is gone.
TEST_F(CloudUploadDialog, ClosedDuringTheLoginTakesItselfOutOfTheNotifications) {
  ASSERT_NO_FATAL_FAILURE(Open(true));
  ASSERT_NE(m_project->GetCloudCoverScreen(), nullptr);
  HWND shown = nullptr;
  {
    CDlgCloudUpload dialog(m_project.get());
    EXPECT_EQ(Run(dialog,
                  [&](HWND window) {
                    shown = window;
                    EXPECT_EQ(CCloudAccessManage::GetInstance().GetNotifyWindow(), window);
                    SetDlgItemTextA(window, CDlgCloudUpload::kUserNameId, "ana");
                    SetDlgItemTextA(window, CDlgCloudUpload::kPasswordId, "pw-1");
                    CloudUploadClick(window, CDlgCloudUpload::kLoginId);
                    CloudUploadClick(window, IDCANCEL);
                  }),
              IDCANCEL);
  }
  EXPECT_EQ(CCloudAccessManage::GetInstance().GetNotifyWindow(), nullptr);
  // The closed dialog's login was cancelled with it; a login asked for afterwards goes out.
  CCloudAccessManage::GetInstance().RequestLogin("ana", "pw-1");
  ASSERT_TRUE(cloud_test::WaitUntil([&] { return Requests("POST", "/login") >= 1; }, kCloudUploadWaitMs));
  // The worker's answers, whenever they come, have no window to go to; the messages of the
  // closed one are run without it.
  platform::ui::PumpMessages();
  EXPECT_FALSE(IsWindow(shown));
}

}  // namespace
