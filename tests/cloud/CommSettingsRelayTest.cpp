// The download settings dialog's connection test through the real relay link and a broker:
// the panel answers, or nobody does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cloud/MQTTDataTransLink.h"
#include "comm/DlgHMICommSettings.h"
#include "comm/SystemCommDevMG.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "devices/support/DialogDriver.h"
#include "fixtures/relay/MosquittoBroker.h"
#include "fixtures/relay/RelayPanelPeer.h"
#include "foundation/common/Language.h"
#include "platform/framework/WinApp.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "support/PostedMessages.h"

namespace {

using Dlg = CDlgHMICommSettings;

void Click(HWND dialog, UINT id) { SendDlgItemMessageA(dialog, static_cast<int>(id), BM_CLICK, 0, 0); }

TEST(CommSettingsRelay, TestButtonAsksThePanelThroughTheBroker) {
  relay_test::CMosquittoBroker broker(relay_test::CMosquittoBroker::Users{{"DLG1_PC", "DLG1"}, {"DLG2_PC", "DLG2"}});
  ASSERT_TRUE(broker.Running()) << broker.Error();
  relay_test::CRelayPanelPeer panel(broker.AnonymousPort(), "DLG1");
  ASSERT_TRUE(panel.Ready());
  device_test::CDeviceTestEnvironment environment;
  CWinApp app{"Tavolex"};
  dialog_test::CDialogDriver driver;
  CMQTTDataTransLink link("127.0.0.1", static_cast<WORD>(broker.Port()));
  CMQTTDataTransMG::Install(&link);
  CSystemCommDevMG::GetInstance().UseType(kDriveUsbHid);

  const struct {
    const char* key;
    UINT text;
  } cases[] = {
      {"DLG1", 11907},  // connected
      {"DLG2", 11912},  // no panel answers on this id
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    driver.boxes.clear();
    driver.answers.assign(1, IDOK);
    Dlg dialog;
    driver.script = [&](HWND window) {
      Click(window, Dlg::kRelayId);
      SetDlgItemTextA(window, Dlg::kKeyId, c.key);
      Click(window, Dlg::kTestId);
      // The result is posted to the dialog; its message box shows once it is taken.
      cloud_test::WaitUntil(
          [&] {
            platform::ui::PumpMessages();
            return !driver.boxes.empty();
          },
          5000);
      Click(window, IDCANCEL);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(driver.boxes, std::vector<std::string>{CLanguage::GetInstance().LoadText(c.text)});
  }
  CMQTTDataTransMG::Install(nullptr);
}

}  // namespace
