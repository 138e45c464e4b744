// The download executable's window over the in-process HID layer: its panel list follows
// the attached panels, and what it cannot do it says.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "comm/DlgLoading.h"
#include "comm/drivers/KlHidDrive.h"
#include "comm/export/DlgDownloadPackage.h"
#include "devices/DeviceCollection.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "devices/support/DialogDriver.h"
#include "ivrana/SystemDevUsbMG.h"
#include "platform/io/HidLoopback.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/DeviceNotification.h"

namespace {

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
