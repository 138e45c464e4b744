// The PLC BIN download dialog's file choice, driven through the modal hook: a file from the
// BIN export loads back as the plain bytes, and what cannot be loaded leaves the image alone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "comm/SystemCommDevMG.h"
#include "comm/drivers/DriveInterface.h"
#include "comm/export/DlgDownloadPLC.h"
#include "comm/export/DownloadPackage.h"
#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "devices/support/DialogDriver.h"
#include "editor/TavolexAppState.h"
#include "fixtures/fakepanel/FakePanel.h"
#include "platform/ResourceTestSupport.h"
#include "platform/framework/FileDialogApi.h"
#include "project/Project.h"

namespace {

// Drives the real dialog from scripts: a test sets m_driver.script, calls DoModal, and the script
// presses buttons and must close the dialog itself with IDCANCEL.
class DownloadPLCDialog : public testing::Test {
 protected:
  // Opens the file dialog from the dialog's button and answers it with `path` (empty:
  // Cancel); returns what OpenBinFile reported.
  void Choose(HWND modal, const std::string& path) {
    // Installed before the button message, because the file dialog is modal and is answered while
    // that message is still being handled. The path is captured by value since the handler stays
    // in the driver after this call returns.
    m_driver.nested = [path](HWND chooser) {
      if (path.empty()) {
        SendDlgItemMessageA(chooser, IDCANCEL, BM_CLICK, 0, 0);
        return;
      }
      SetDlgItemTextA(chooser, platform::framework::kFileDialogNameEditId, path.c_str());
      SendDlgItemMessageA(chooser, IDOK, BM_CLICK, 0, 0);
    };
    SendMessageA(modal, WM_COMMAND, MAKEWPARAM(CDlgDownloadPLC::kOpenButtonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(modal, CDlgDownloadPLC::kOpenButtonId)));
  }

  resource_test::CTemporaryFolder m_folder;
  dialog_test::CDialogDriver m_driver;
};

}  // namespace

TEST_F(DownloadPLCDialog, ExportedBinLoadsBackAndFailedChoicesKeepTheImage) {
  std::vector<BYTE> package(777);
  // 777 is not a multiple of four, so the scramble's four-byte key ends in the middle: 777 = 4 *
  // 194 + 1.
  for (std::size_t i = 0; i < package.size(); ++i) package[i] = static_cast<BYTE>(i * 13);
  const std::string exported = (m_folder / "Export(Line1).bin").string();
  ASSERT_TRUE(CDownloadPackage::GetInstance().ExportBinFile(exported.c_str(), package.data(), 777));
  const std::string large = (m_folder / "large.bin").string();
  resource_test::WriteFile(large, "x");
  // Growing the one-byte file by truncate gives it the size without writing the content.
  ASSERT_EQ(::truncate(large.c_str(), static_cast<off_t>(CDlgDownloadPLC::kMaxImageSize + 1)), 0);

  CDlgDownloadPLC dialog;
  m_driver.script = [&](HWND modal) {
    Choose(modal, exported);
    // The file on disk is scrambled, so equality with the package shows that loading undid it.
    EXPECT_EQ(dialog.GetImage(), package);
    EXPECT_STREQ(dialog.GetFilePath().GetString(), exported.c_str());
    Choose(modal, "");  // cancelled
    Choose(modal, large);  // one byte over the limit
    EXPECT_EQ(dialog.GetImage(), package);
    EXPECT_STREQ(dialog.GetFilePath().GetString(), exported.c_str());
    SendMessageA(modal, WM_COMMAND, IDCANCEL, 0);
  };
  dialog.DoModal();
  // Neither the cancelled choice nor the oversized file raises a message box.
  EXPECT_TRUE(m_driver.boxes.empty());
}

TEST_F(DownloadPLCDialog, WithoutAnImageDownloadAsksForAFile) {
  const std::string empty = (m_folder / "empty.bin").string();
  resource_test::WriteFile(empty, "");
  CDlgDownloadPLC dialog;
  // One answer for each of the two warnings expected below.
  m_driver.answers = {IDOK, IDOK};
  m_driver.script = [&](HWND modal) {
    SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);  // nothing chosen yet
    Choose(modal, empty);
    EXPECT_TRUE(dialog.GetImage().empty());
    // Unlike a cancelled or oversized choice, an empty file is accepted as the chosen path; the
    // image stays empty, so the next download click warns again.
    EXPECT_STREQ(dialog.GetFilePath().GetString(), empty.c_str());
    SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);
    // The warning must not close the dialog, so the user can still choose a file.
    EXPECT_FALSE(dialog_test::IsEnded(modal));
    SendMessageA(modal, WM_COMMAND, IDCANCEL, 0);
  };
  dialog.DoModal();
  const std::string text =
      "The PLC Bin file is not loaded. Please load the PLC Bin file first and then click the download button.";
  EXPECT_EQ(m_driver.boxes, (std::vector<std::string>{text, text}));
}

TEST_F(DownloadPLCDialog, TheLoadedImageGoesToThePanelOverTheChosenChannel) {
  device_test::CDeviceTestEnvironment environment;
  CProject project;
  project.InstallDevice(CDeviceCollection::GetInstance().CreateDevice(2020));
  // The application and the channel manager are global while the project and panel are locals, so
  // both are reset after DoModal, before the locals go.
  theApp.SetCurrentProject(&project);
  fake_panel::CFakePanel panel;
  CSystemCommDevMG& channels = CSystemCommDevMG::GetInstance();
  // The fake driver takes the place of the USB HID channel, and UseType makes it the chosen one.
  channels.InstallDriver(kDriveUsbHid, std::make_unique<fake_panel::CFakePanelDriver>(panel, kDriveUsbHid));
  channels.UseType(kDriveUsbHid);

  std::vector<BYTE> image(700);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<BYTE>(i * 5 + 1);
  const std::string exported = (m_folder / "plc.bin").string();
  ASSERT_TRUE(CDownloadPackage::GetInstance().ExportBinFile(exported.c_str(), image.data(), 700));
  CDlgDownloadPLC dialog;
  m_driver.answers = {IDOK};
  m_driver.script = [&](HWND modal) {
    Choose(modal, exported);
    // Choose left its file dialog handler installed; it must not be applied to the download
    // window.
    m_driver.nested = {};  // the download window runs by itself
    SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);
    SendMessageA(modal, WM_COMMAND, IDCANCEL, 0);
  };
  dialog.DoModal();
  theApp.SetCurrentProject(nullptr);
  channels.InstallDriver(kDriveUsbHid, nullptr);
  // The single box also shows that no error or question came before it.
  EXPECT_EQ(m_driver.boxes, std::vector<std::string>{"Download OK!"});
  // The panel holds the plain image, not the scrambled bytes of the file.
  EXPECT_EQ(panel.Image(), fake_panel::Bytes(image.begin(), image.end()));
}
