// The download executable's window over the in-process HID layer: its panel list follows
// the attached panels, and what it cannot do it says. An exported copy of this program runs
// the whole firmware update against a panel another process serves: the firmware tool, a
// third process, programs the panel and the download runs again.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "comm/AutoUpdateMG.h"
#include "comm/DlgLoading.h"
#include "comm/drivers/KlHidDrive.h"
#include "comm/export/DlgDownloadPackage.h"
#include "comm/export/DownloadPackage.h"
#include "foundation/common/Language.h"
#include "devices/DeviceCollection.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "devices/support/DialogDriver.h"
#include "ivrana/SystemDevUsbMG.h"
#include "platform/io/HidLoopback.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ResourceTestSupport.h"
#include "platform/ui/DeviceNotification.h"
#include "support/FakeLoaderProcess.h"

namespace {

// Set in the exported copy that runs against the socket panel.
constexpr const char* kCopyMarker = "TAVOLEX_DOWNLOAD_COPY";

class DownloadPackageDialog : public testing::Test {
 protected:
  DownloadPackageDialog() { platform::io::InstallHidBackend(&m_backend); }
  ~DownloadPackageDialog() override {
    platform::io::InstallHidBackend(nullptr);
    g_noPanelAttached = 1;
  }

  std::shared_ptr<platform::io::CHidLoopbackPanel> Attach() {
    const std::string instance = "0003:0483:70d8.00" + std::to_string(10 + m_panels.size());
    m_panels.push_back(m_backend.AddDevice(kPanelVendorId, kPanelProductId, u"HMI Panel", instance));
    return m_panels.back();
  }

  static void Notify(bool arrived) {
    platform::ui::InjectDeviceChange({platform::ui::DeviceKind::kUsbDevice, arrived, "/dev/bus/usb/001/011"});
  }

  static std::vector<std::string> Items(HWND dialog) {
    HWND list = GetDlgItem(dialog, CDlgDownloadPackage::kDeviceListId);
    std::vector<std::string> items;
    const int count = static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char text[512] = {};
      SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      items.emplace_back(text);
    }
    return items;
  }
  static int Selected(HWND dialog) {
    return static_cast<int>(SendMessageA(GetDlgItem(dialog, CDlgDownloadPackage::kDeviceListId), CB_GETCURSEL, 0, 0));
  }
  static std::string Item(int number, const std::string& path) {
    CString name;
    CSystemDevUsbMG::GetDisplayName(path.c_str(), name);
    return "USB Device No." + std::to_string(number) + " [" + name.GetString() + "]";
  }

  device_test::CDeviceTestEnvironment m_environment;
  dialog_test::CDialogDriver m_driver;
  platform::io::CHidLoopbackBackend m_backend;
  std::vector<std::shared_ptr<platform::io::CHidLoopbackPanel>> m_panels;
};

}  // namespace

TEST_F(DownloadPackageDialog, PanelListFollowsArrivalAndRemoval) {
  Attach();
  Attach();
  CDlgDownloadPackage dialog;
  m_driver.script = [&](HWND modal) {
    const std::string second = m_panels[1]->Info().path;
    EXPECT_EQ(Items(modal), (std::vector<std::string>{Item(1, m_panels[0]->Info().path), Item(2, second)}));
    EXPECT_EQ(Selected(modal), 0);
    SendMessageA(GetDlgItem(modal, CDlgDownloadPackage::kDeviceListId), CB_SETCURSEL, 1, 0);
    CString path;
    dialog.GetSelectedDevicePath(path);
    EXPECT_EQ(std::string(path.GetString()), second);

    // The first panel goes: the chosen item's text is gone, the remaining panel is number 1
    // and chosen.
    m_panels[0]->Remove();
    Notify(false);
    EXPECT_EQ(Items(modal), std::vector<std::string>{Item(1, second)});
    EXPECT_EQ(Selected(modal), 0);

    // An arrival refreshes the list after a short wait.
    Attach();
    Notify(true);
    EXPECT_EQ(Items(modal).size(), 1u);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Items(modal).size() < 2 && std::chrono::steady_clock::now() < limit) {
      platform::ui::PumpMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(Items(modal), (std::vector<std::string>{Item(1, second), Item(2, m_panels[2]->Info().path)}));
    EXPECT_EQ(Selected(modal), 0);  // the chosen panel stays chosen
    SendMessageA(modal, WM_COMMAND, IDCANCEL, 0);
  };
  dialog.DoModal();
}

TEST_F(DownloadPackageDialog, MismatchAndMissingPanelAreTold) {
  CDlgDownloadPackage dialog;
  m_driver.answers = {IDOK, IDOK};
  m_driver.script = [&](HWND modal) {
    SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);  // no panel attached
    SendMessageA(modal, UWM_DEVICE_MISMATCH, 2020, 2030);
    SendMessageA(modal, WM_COMMAND, IDCANCEL, 0);
  };
  dialog.DoModal();
  const CDeviceCollection& catalogue = CDeviceCollection::GetInstance();
  const std::string mismatch = std::string("The device type [") + catalogue.GetDeviceName(2030) +
                               "] do not match, Cannot download.\nThe deivce type of inside project: " +
                               catalogue.GetDeviceName(2020) + ".";
  EXPECT_EQ(m_driver.boxes,
            (std::vector<std::string>{"The device is not detected, Please check if the device is connected.", mismatch}));
}

namespace {

// Statuses of the tool the update relayed in this process: none means the tool's dialog was
// never found.
std::atomic<int> g_toolStatuses{0};
void CountToolStatus(LPCSTR) { ++g_toolStatuses; }

}  // namespace

// Run in the exported copy only (below): the panel's firmware is too old, the tool writes
// the new one, and the package goes to the panel once, confirmed.
TEST(DownloadPackageOnSocketPanel, OldFirmwareIsUpdatedByTheToolAndTheDownloadRunsAgain) {
  if (!std::getenv(kCopyMarker)) GTEST_SKIP() << "runs in an exported copy";
  device_test::CDeviceTestEnvironment environment;
  dialog_test::CDialogDriver driver;
  CAutoUpdateMG::GetInstance().SetToolProgram(TAVOLEX_IVRANA);
  CAutoUpdateMG::GetInstance().SetStatusObserver(CountToolStatus);
  const std::string failed = "The firmware update failed, please try again or contact us.";
  CDlgDownloadPackage dialog;
  bool enabledAgain = false;
  driver.script = [&](HWND modal) {
    ASSERT_EQ(SendMessageA(GetDlgItem(modal, CDlgDownloadPackage::kDeviceListId), CB_GETCOUNT, 0, 0), 1);
    // The download, the update while the waiting box shows and the second download all run
    // before the click returns. The update gives the tool five seconds to show its dialog,
    // and a loaded machine may take longer just to start a program: an update whose tool
    // never showed is asked again, as its box tells the user to, until a deadline. Once the
    // tool ran, the first outcome counts.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(6);
    for (int attempt = 1;; ++attempt) {
      g_toolStatuses = 0;
      driver.answers.push_back(IDOK);
      SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);
      if (driver.boxes.empty() || driver.boxes.back() != failed || g_toolStatuses > 0 ||
          std::chrono::steady_clock::now() > deadline)
        break;
      std::printf("the tool's dialog did not show in time (attempt %d): asked again\n", attempt);
    }
    enabledAgain = IsWindowEnabled(GetDlgItem(modal, IDOK)) &&
                   IsWindowEnabled(GetDlgItem(modal, CDlgDownloadPackage::kFirmwareChoiceId));
    SendMessageA(modal, WM_COMMAND, IDCANCEL, 0);
  };
  dialog.DoModal();
  CAutoUpdateMG::GetInstance().SetStatusObserver(nullptr);
  ASSERT_FALSE(driver.boxes.empty());
  EXPECT_EQ(driver.boxes.back(), "Download OK!");
  EXPECT_EQ(std::count(driver.boxes.begin(), driver.boxes.end(), failed) + 1,
            static_cast<std::ptrdiff_t>(driver.boxes.size()))
      << "only updates whose tool never showed may come before the download";
  EXPECT_TRUE(enabledAgain);
}

// Run in the exported copy only: a forced update whose tool cannot be started fails, says so,
// and downloads nothing.
TEST(DownloadPackageOnSocketPanel, AFailedForcedUpdateSaysSoAndDownloadsNothing) {
  if (!std::getenv(kCopyMarker)) GTEST_SKIP() << "runs in an exported copy";
  device_test::CDeviceTestEnvironment environment;
  dialog_test::CDialogDriver driver;
  CAutoUpdateMG::GetInstance().SetToolProgram("/nonexistent/ivrana");
  CDlgDownloadPackage dialog;
  driver.answers = {IDOK};
  driver.script = [&](HWND modal) {
    SendMessageA(GetDlgItem(modal, CDlgDownloadPackage::kFirmwareChoiceId), CB_SETCURSEL, 1, 0);
    SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);
    SendMessageA(modal, WM_COMMAND, IDCANCEL, 0);
  };
  dialog.DoModal();
  EXPECT_EQ(driver.boxes,
            std::vector<std::string>{"The firmware update failed, please try again or contact us."});
}

TEST(DownloadPackageCopy, AnExportedCopyUpdatesAnOldPanelThroughTheToolAndDownloads) {
  if (std::getenv(kCopyMarker)) GTEST_SKIP() << "this is the copy";
  resource_test::CTemporaryFolder folder;
  const std::string socket = (folder / "panel.sock").string();
  tool_test::CFakeLoaderProcess panel("--hid-socket " + socket +
                                      " --application --type 124 --version 216 --firmware 210.0");
  ASSERT_EQ(panel.Path(), socket);
  const std::string copy = (folder / "TavolexDownload(Line).exe").string();
  std::vector<BYTE> package(3000);
  for (std::size_t i = 0; i < package.size(); ++i) package[i] = static_cast<BYTE>(i * 13 + 5);
  CLanguage::GetInstance().ChooseLanguage(0);
  ASSERT_TRUE(CDownloadPackage::GetInstance().ExportDownloadExe("Line", copy.c_str(), package.data(), 3000, 2020, 0));
  const auto run = resource_test::Run(
      {"env", std::string(kCopyMarker) + "=1", "TAVOLEX_CODEPAGE=936", "TAVOLEX_NO_WINDOWS=1",
       "TAVOLEX_HID_SOCKET=" + socket, "TAVOLEX_HOME=" + (folder / "home").string(), copy,
       "--gtest_filter=DownloadPackageOnSocketPanel.*"},
      folder.Path());
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("[  PASSED  ] 2 tests"), std::string::npos) << run.out;
  // The panel took the package once, after the tool had written its firmware.
  EXPECT_TRUE(panel.WaitForText("package", 20000));
  panel.WaitForText("never printed", 200);
  EXPECT_EQ(panel.Output(), socket + "\npackage 3000 bytes, firmware 216.0\n");
}
