// The PLC BIN download dialog's file choice, driven through the modal hook: a file from the
// BIN export loads back as the plain bytes, and what cannot be loaded leaves the image alone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "comm/export/DlgDownloadPLC.h"
#include "comm/export/DownloadPackage.h"
#include "devices/support/DialogDriver.h"
#include "platform/ResourceTestSupport.h"
#include "platform/framework/FileDialogApi.h"

namespace {

class DownloadPLCDialog : public testing::Test {
 protected:
  // Opens the file dialog from the dialog's button and answers it with `path` (empty:
  // Cancel); returns what OpenBinFile reported.
  void Choose(HWND modal, const std::string& path) {
    m_driver.nested = [path](HWND chooser) {
      if (path.empty()) {
        SendDlgItemMessageA(chooser, IDCANCEL, BM_CLICK, 0, 0);
        return;
      }
      SetDlgItemTextA(chooser, platform::ui::kFileDialogNameEditId, path.c_str());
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
  for (std::size_t i = 0; i < package.size(); ++i) package[i] = static_cast<BYTE>(i * 13);
  const std::string exported = (m_folder / "Export(Line1).bin").string();
  ASSERT_TRUE(CDownloadPackage::GetInstance().ExportBinFile(exported.c_str(), package.data(), 777));
  const std::string large = (m_folder / "large.bin").string();
  resource_test::WriteFile(large, "x");
  ASSERT_EQ(::truncate(large.c_str(), static_cast<off_t>(CDlgDownloadPLC::kMaxImageSize + 1)), 0);

  CDlgDownloadPLC dialog;
  m_driver.script = [&](HWND modal) {
    Choose(modal, exported);
    EXPECT_EQ(dialog.GetImage(), package);
    EXPECT_STREQ(dialog.GetFilePath().GetString(), exported.c_str());
    Choose(modal, "");  // cancelled
    Choose(modal, large);  // one byte over the limit
    EXPECT_EQ(dialog.GetImage(), package);
    EXPECT_STREQ(dialog.GetFilePath().GetString(), exported.c_str());
    SendMessageA(modal, WM_COMMAND, IDCANCEL, 0);
  };
  dialog.DoModal();
  EXPECT_TRUE(m_driver.boxes.empty());
}

TEST_F(DownloadPLCDialog, WithoutAnImageDownloadAsksForAFile) {
  const std::string empty = (m_folder / "empty.bin").string();
  resource_test::WriteFile(empty, "");
  CDlgDownloadPLC dialog;
  m_driver.answers = {IDOK, IDOK};
  m_driver.script = [&](HWND modal) {
    SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);  // nothing chosen yet
    Choose(modal, empty);
    EXPECT_TRUE(dialog.GetImage().empty());
    EXPECT_STREQ(dialog.GetFilePath().GetString(), empty.c_str());
    SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);
    EXPECT_FALSE(dialog_test::IsEnded(modal));
    SendMessageA(modal, WM_COMMAND, IDCANCEL, 0);
  };
  dialog.DoModal();
  const std::string text =
      "The PLC Bin file is not loaded. Please load the PLC Bin file first and then click the download button.";
  EXPECT_EQ(m_driver.boxes, (std::vector<std::string>{text, text}));
}
