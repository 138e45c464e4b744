// The production download window over the in-process HID layer: attached panels take the
// slots in order and keep them while attached, and downloads run one per pane, side by side,
// each to its own stand-in panel.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "comm/DeviceCommLogic.h"
#include "comm/SystemCommDevMG.h"
#include "comm/ThreadBase.h"
#include "comm/drivers/KlHidDrive.h"
#include "comm/export/DlgMultipleDownloadPackage.h"
#include "comm/export/DownloadPackage.h"
#include "foundation/common/Language.h"
#include "comm/export/PartLoadingWnd.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "devices/support/DialogDriver.h"
#include "fixtures/fakepanel/FakePanel.h"
#include "platform/ResourceTestSupport.h"
#include "platform/io/HidLoopback.h"
#include "platform/framework/WinApp.h"
#include "platform/ui/DeviceNotification.h"
#include "platform/win/Profile.h"
#include "platform/win/StateFolders.h"

namespace {

// Set for a production copy of this program: the size of the package it carries.
constexpr const char* kCopyPackageSize = "TAVOLEX_PRODUCTION_COPY_PACKAGE";

// Ties one loopback HID device to the fake panel that answers on it. Both live on the heap, so the
// references handed to AttachHid stay good when the vector holding these pairs grows and moves
// them.
struct tagAttachedPanel {
  std::shared_ptr<platform::io::CHidLoopbackPanel> device;
  std::unique_ptr<fake_panel::CFakePanel> panel;
};

// Each test attaches panels, builds the dialog, gives m_driver a script and calls DoModal. The
// script runs while the dialog is open and has to end it with IDCANCEL itself.
class ProductionDownload : public testing::Test {
 protected:
  ProductionDownload() { platform::io::InstallHidBackend(&m_backend); }
  // The backend hook is cleared in the destructor body, while m_backend still exists, because
  // members are destroyed only after it. The global flag outlives the fixture, so it is set back
  // to 1 for the next test.
  ~ProductionDownload() override {
    platform::io::InstallHidBackend(nullptr);
    g_noPanelAttached = 1;
  }

  // The returned reference is good only until the next Attach, which may reallocate the vector.
  tagAttachedPanel& Attach() {
    tagAttachedPanel attached;
    // The number comes from the count of entries, and a removed device keeps its entry. After
    // three panels the next one is therefore .0004 even if one was pulled, and no instance name is
    // used twice within a test.
    const std::string instance = "0003:0483:70d8.000" + std::to_string(m_panels.size() + 1);
    attached.device = m_backend.AddDevice(kPanelVendorId, kPanelProductId, u"HMI Panel", instance);
    attached.panel = std::make_unique<fake_panel::CFakePanel>();
    fake_panel::AttachHid(*attached.panel, *attached.device);
    m_panels.push_back(std::move(attached));
    return m_panels.back();
  }

  // Adding or removing a device in the backend is separate from announcing it. Change the backend
  // first, then notify, so that the window finds the new state when it looks.
  static void Notify(bool arrived) {
    platform::ui::InjectDeviceChange({platform::ui::DeviceKind::kUsbDevice, arrived, "/dev/bus/usb/001/009"});
  }

  // Runs the window's messages until `done` holds or two seconds passed.
  template <typename Condition>
  static bool PumpUntil(Condition done) {
    // The limit is 20 seconds on the steady clock, which changes to the system time do not affect.
    // It is reached only on failure, since the loop leaves as soon as the condition holds.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      platform::ui::PumpMessages();
      // The short sleep gives worker threads and timers room to move on between two rounds of
      // messages.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  static std::string SlotCaption(HWND dialog, int slot) {
    char text[64] = {};
    GetWindowTextA(GetDlgItem(dialog, static_cast<int>(CDlgMultipleDownloadPackage::kFirstSlotButtonId) + slot), text,
                   sizeof text);
    return text;
  }
  // A slot counts as shown only when both its button and its pane are visible. A false result
  // therefore means that at least one of the two is hidden. The control ids of the slots are
  // consecutive, so slot 2 is the first id plus 2.
  static bool SlotShown(HWND dialog, int slot) {
    return IsWindowVisible(GetDlgItem(dialog, static_cast<int>(CDlgMultipleDownloadPackage::kFirstSlotButtonId) + slot)) &&
           IsWindowVisible(GetDlgItem(dialog, static_cast<int>(CDlgMultipleDownloadPackage::kFirstPaneId) + slot));
  }
  // Gives an empty string for a slot that has no panel.
  static std::string PanePath(CDlgMultipleDownloadPackage& dialog, int slot) {
    CString path;
    dialog.GetPane(slot)->GetDevicePath(path);
    return path.GetString();
  }

  device_test::CDeviceTestEnvironment m_environment;
  dialog_test::CDialogDriver m_driver;
  platform::io::CHidLoopbackBackend m_backend;
  // Declared last and so destroyed first, before the backend that created the devices.
  std::vector<tagAttachedPanel> m_panels;
};

}  // namespace

TEST_F(ProductionDownload, SlotsFollowThePanels) {
  // These panels are there before the dialog is built and no arrival is announced, so the window
  // has to find them by itself when it opens.
  for (int i = 0; i < 3; ++i) Attach();
  CDlgMultipleDownloadPackage dialog;
  m_driver.script = [&](HWND modal) {
    for (int slot = 0; slot < 3; ++slot) {
      EXPECT_TRUE(SlotShown(modal, slot)) << slot;
      EXPECT_EQ(SlotCaption(modal, slot), "USB Device" + std::to_string(slot + 1));
    }
    EXPECT_FALSE(SlotShown(modal, 3));
    EXPECT_FALSE(SlotShown(modal, 4));
    // A hidden slot still carries a caption, the one for a missing device.
    EXPECT_EQ(SlotCaption(modal, 4), "USB Disconnect");
    const std::string first = PanePath(dialog, 0);
    const std::string third = PanePath(dialog, 2);
    EXPECT_FALSE(first.empty());

    // Pulling the second panel frees its slot at once, and only that one.
    m_panels[1].device->Remove();
    Notify(false);
    // One round of messages is enough for a removal, unlike an arrival, which waits for a timer.
    platform::ui::PumpMessages();
    EXPECT_FALSE(SlotShown(modal, 1));
    EXPECT_EQ(PanePath(dialog, 1), "");
    EXPECT_EQ(PanePath(dialog, 0), first);
    EXPECT_EQ(PanePath(dialog, 2), third);

    // A new panel takes the first free slot once the arrival's short wait is over.
    Attach();
    Notify(true);
    EXPECT_FALSE(SlotShown(modal, 1));  // not yet: the refresh waits for the timer
    EXPECT_TRUE(PumpUntil([&] { return SlotShown(modal, 1); }));
    EXPECT_EQ(SlotCaption(modal, 1), "USB Device2");
    // The new panel has its own instance name, so its path must differ from those of the two
    // panels that stayed.
    EXPECT_NE(PanePath(dialog, 1), first);
    EXPECT_NE(PanePath(dialog, 1), third);
    EXPECT_FALSE(SlotShown(modal, 3));
    SendMessageA(modal, WM_COMMAND, IDCANCEL, 0);
  };
  dialog.DoModal();
}

TEST_F(ProductionDownload, DownloadsRunSideBySideAndCancelWaitsForThem) {
  for (int i = 0; i < 5; ++i) Attach();
  CDlgMultipleDownloadPackage dialog;
  // Only one message box is expected, so one answer is supplied.
  m_driver.answers = {IDOK};
  bool ended = false;
  // Run in an exported production copy of this program (below), the window sends the
  // package the copy carries.
  const char* copySize = std::getenv(kCopyPackageSize);
  // The variable is unset in an ordinary run, and the checks on the carried package are then left
  // out.
  if (copySize) {
    int production = 0;
    ASSERT_TRUE(CDownloadPackage::GetInstance().CheckPackageMode(production));
    EXPECT_EQ(production, 1);
  }
  m_driver.script = [&](HWND modal) {
    if (copySize) {
      EXPECT_EQ(dialog.GetPackageSize(), std::strtoul(copySize, nullptr, 10));
    }
    ASSERT_GT(dialog.GetPackageSize(), 0u);
    SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);
    // Read straight after the click with no pumping in between, so all five downloads must have
    // been started by the click itself.
    EXPECT_EQ(dialog.GetRunningCount(), 5);
    SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);  // still running
    SendMessageA(modal, WM_COMMAND, IDCANCEL, 0);     // refused while running
    // The second start and the cancel together leave the dialog open and, as checked after
    // DoModal, raise exactly one box.
    EXPECT_FALSE(dialog_test::IsEnded(modal));
    EXPECT_TRUE(PumpUntil([&] { return dialog.GetRunningCount() == 0; }));
    for (int slot = 0; slot < 5; ++slot)
      EXPECT_STREQ(dialog.GetPane(slot)->GetStatusText().GetString(), "Download OK!") << slot;
    SendMessageA(modal, WM_COMMAND, IDCANCEL, 0);
    // Noted inside the script, while the modal window's handle is still at hand.
    ended = dialog_test::IsEnded(modal);
  };
  dialog.DoModal();
  EXPECT_TRUE(ended);
  EXPECT_EQ(m_driver.boxes, std::vector<std::string>{"Device downloading, Please wait ..."});
  BYTE* package = nullptr;
  DWORD size = 0;
  // The buffer comes back owned by the caller and is released with delete[] once its bytes are
  // copied into expected.
  ASSERT_TRUE(CDownloadPackage::GetInstance().ReadPackageResource(package, size));
  const fake_panel::Bytes expected(package, package + size);
  delete[] package;
  for (const tagAttachedPanel& attached : m_panels) EXPECT_EQ(attached.panel->Image(), expected);
}

// The download runs over USB for itself: the channel the person chose for their own downloads
// (serial here) is what the settings still say afterwards.
TEST_F(ProductionDownload, DownloadLeavesThePersonsChannelAsItWas) {
  CWinApp app("Tavolex");
  const std::string profile = platform::ProfileFilePath();
  ASSERT_TRUE(WritePrivateProfileStringA("DownloadSettings", "Type", "1", profile.c_str()));
  CSystemCommDevMG& channels = CSystemCommDevMG::GetInstance();
  // The settings are loaded after the profile is written, so the stored "1" becomes the serial
  // type. Without that starting point the test could not tell an untouched setting from a changed
  // one.
  channels.LoadSettings();
  ASSERT_EQ(channels.GetCurrentType(), kDriveSerial);
  Attach();
  CDlgMultipleDownloadPackage dialog;
  m_driver.script = [&](HWND modal) {
    SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);
    EXPECT_EQ(dialog.GetRunningCount(), 1);
    EXPECT_TRUE(PumpUntil([&] { return dialog.GetRunningCount() == 0; }));
    EXPECT_STREQ(dialog.GetPane(0)->GetStatusText().GetString(), "Download OK!");
    SendMessageA(modal, WM_COMMAND, IDCANCEL, 0);
  };
  dialog.DoModal();
  char stored[16] = {};
  // The default is an empty string, so a key that was lost would fail the comparison just as a
  // changed one would.
  GetPrivateProfileStringA("DownloadSettings", "Type", "", stored, sizeof stored, profile.c_str());
  EXPECT_STREQ(stored, "1");
  // The channel object is a singleton and outlives this test, so it is moved off serial before
  // other tests run in the same process.
  channels.UseType(kDriveUsbHid);
}

TEST_F(ProductionDownload, WithoutPanelsDownloadSaysSo) {
  CDlgMultipleDownloadPackage dialog;
  m_driver.answers = {IDOK};
  m_driver.script = [&](HWND modal) {
    SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);
    EXPECT_EQ(dialog.GetRunningCount(), 0);
    SendMessageA(modal, WM_COMMAND, IDCANCEL, 0);
  };
  dialog.DoModal();
  // Comparing the whole list also proves that no second box appeared.
  EXPECT_EQ(m_driver.boxes,
            std::vector<std::string>{"The device is not detected, Please check if the device is connected."});
}

TEST(ProductionCopy, AnExportedCopyOfThisProgramDownloadsItsPackageToFivePanels) {
  // Keeps the copy from exporting and starting yet another copy of itself.
  if (std::getenv(kCopyPackageSize)) GTEST_SKIP() << "this is the copy";
  resource_test::CTemporaryFolder folder;
  const std::string copy = (folder / "TavolexPDT(Line).exe").string();
  std::vector<BYTE> package(5000);
  // The values step by 31 modulo 256: 7, 38, 69 and so on, with index 8 giving 255 and index 9
  // wrapping to 30.
  for (std::size_t i = 0; i < package.size(); ++i) package[i] = static_cast<BYTE>(i * 31 + 7);
  // The copy speaks the language the exporting editor had chosen: English here, as its texts
  // are compared below.
  CLanguage::GetInstance().ChooseLanguage(0);
  // The size 5000 must agree in three places: the vector, this call and the environment variable,
  // which the copy compares with the package it finds in itself.
  ASSERT_TRUE(CDownloadPackage::GetInstance().ExportDownloadExe("Line", copy.c_str(), package.data(), 5000, 2020, 1));
  const auto run = resource_test::Run(
      {"env", std::string(kCopyPackageSize) + "=5000", "TAVOLEX_CODEPAGE=936", copy,
       "--gtest_filter=ProductionDownload.DownloadsRunSideBySideAndCancelWaitsForThem"},
      folder.Path());
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  // The exit code alone is not enough, because a run in which the filter matched nothing or the
  // test was skipped can also end with 0.
  EXPECT_NE(run.out.find("[  PASSED  ] 1 test"), std::string::npos) << run.out;
}

TEST_F(ProductionDownload, APaneShowsEachResultAndKeepsTheFirmwareVerdict) {
  Attach();
  CDlgMultipleDownloadPackage dialog;
  m_driver.script = [&](HWND modal) {
    CPartLoadingWnd& pane = *dialog.GetPane(0);
    EXPECT_STREQ(pane.GetStatusText().GetString(), "Waiting...");
    // The rows share one pane and build on each other, so their order matters. Result 0 for 0x759
    // gives "Download OK!" in the first row but "Type Error" in the last, after type errors have
    // come in. The ignored 0x75A row shows by leaving the text of the row before it.
    const struct {
      UINT message;
      WPARAM wParam;
      LPARAM lParam;
      const char* status;
    } steps[] = {
        {UWM_THREAD_RESULT, 0x759, 0, "Download OK!"},
        {UWM_THREAD_RESULT, 0x759, 483, "Type Error"},
        {UWM_THREAD_RESULT, 0x759, 29, "Download failed! File send failed!"},
        {UWM_THREAD_RESULT, 0x75A, 0, "Download failed! File send failed!"},  // another command: ignored
        {0x810, 0x810, 0, "Download Success"},
        {0x802, 0x802, 0, "Download Error"},
        {UWM_THREAD_RESULT, 0x759, 1638, "Type Error"},
        {UWM_THREAD_RESULT, 0x759, 0, "Type Error"},  // the old firmware is not forgotten
    };
    for (const auto& step : steps) {
      // SendMessage returns after the pane has handled the message, so the status can be read at
      // once without pumping.
      pane.SendMessage(step.message, step.wParam, step.lParam);
      EXPECT_STREQ(pane.GetStatusText().GetString(), step.status) << step.lParam;
    }
    // 1000 bytes make 7 steps; the pane's bar follows the logic's reports.
    pane.SendMessage(UWM_DOWNLOAD_PROGRESS, 0, MAKELPARAM(7, 3));
    // The low word is the number of steps and the high word the steps done, so MAKELPARAM(7, 3)
    // gives 3/7.
    EXPECT_DOUBLE_EQ(pane.GetProgress(), 3.0 / 7);
    // Here the low word is 0, which must not be used as a divisor. The expected 1.0 equals 7 steps
    // done of the 7 announced by the message before.
    pane.SendMessage(UWM_DOWNLOAD_PROGRESS, 0, MAKELPARAM(0, 7));
    EXPECT_DOUBLE_EQ(pane.GetProgress(), 1.0);
    SendMessageA(modal, WM_COMMAND, IDCANCEL, 0);
  };
  dialog.DoModal();
}
