/*
 * Drives the channel settings dialog with control messages and checks what reaches the
 * communication manager. A test puts its steps in the driver's script, which receives the window
 * while DoModal runs; the script has to end the dialog itself with OK or Cancel. The outcome is
 * then read back from CSystemCommDevMG, a singleton that outlives the test, so channel and key
 * history are put back to a known state around the tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/DlgHMICommSettings.h"
#include "comm/SystemCommDevMG.h"
#include "comm/support/FixtureLink.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "devices/support/DialogDriver.h"
#include "foundation/common/Language.h"
#include "platform/framework/WinApp.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "platform/win/CodePage.h"
#include "tests/support/LanguageText.h"

namespace {

using Dlg = CDlgHMICommSettings;

using test_text::Text;

bool Enabled(HWND dialog, UINT id) { return IsWindowEnabled(GetDlgItem(dialog, static_cast<int>(id))) != 0; }

// The click is sent, not posted, so the dialog has handled it when the call returns and the next
// line sees its effect.
void Click(HWND dialog, UINT id) { SendDlgItemMessageA(dialog, static_cast<int>(id), BM_CLICK, 0, 0); }

// Copies the manager's key list into a vector that can be compared whole and in order. The type
// returned with it is not used.
std::vector<std::string> History() {
  int type = 0;
  CStringArray history;
  CSystemCommDevMG::GetInstance().GetKLNetHistory(type, history);
  std::vector<std::string> out;
  for (INT_PTR i = 0; i < history.GetSize(); ++i) out.push_back(history[i].GetString());
  return out;
}

class DlgHMICommSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset({}); }
  void TearDown() override { Reset({}); }
  // Keys are given most recent first. The 1 is the value GetKLNetType reports once the built-in
  // plug-in is chosen. USB is the default channel, so a test that expects the serial type cannot
  // pass on a leftover from an earlier one.
  static void Reset(const std::vector<const char*>& keys, int type = kDriveUsbHid) {
    CStringArray history;
    for (const char* key : keys) history.Add(key);
    CSystemCommDevMG& channels = CSystemCommDevMG::GetInstance();
    channels.SetKLNetHistory(1, history);
    channels.UseType(type);
  }

  device_test::CDeviceTestEnvironment m_environment;
  CWinApp m_app{"Tavolex"};
  dialog_test::CDialogDriver m_driver;
  comm_test::CFixtureLink m_link;
};

TEST_F(DlgHMICommSettingsTest, ChoicesEnableWhatTheyUse) {
  const UINT serialLists[] = {Dlg::kPortId, Dlg::kBaudId, Dlg::kDataBitsId, Dlg::kParityId, Dlg::kStopBitsId};
  // The clicks are applied in order to a newly opened dialog. The flags name the groups that must
  // be enabled afterwards: the five serial lists, the two pass-through choices, and the key box
  // with its test button. The key needs both relay and plug-in, so external software or USB
  // disables it again.
  const struct {
    const char* what;
    std::vector<UINT> clicks;
    bool lists, passThrough, key;
  } cases[] = {
      {"USB", {Dlg::kUsbId}, false, false, false},
      {"serial", {Dlg::kSerialId}, true, false, false},
      {"relay with the plug-in", {Dlg::kRelayId}, false, true, true},
      {"relay with external software", {Dlg::kRelayId, Dlg::kExternalId}, false, true, false},
      {"back to the plug-in", {Dlg::kRelayId, Dlg::kExternalId, Dlg::kBuiltInId}, false, true, true},
      {"relay, then USB", {Dlg::kRelayId, Dlg::kUsbId}, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Dlg dialog;
    m_driver.script = [&](HWND window) {
      for (UINT id : c.clicks) Click(window, id);
      for (UINT list : serialLists) EXPECT_EQ(Enabled(window, list), c.lists) << list;
      EXPECT_EQ(Enabled(window, Dlg::kBuiltInId), c.passThrough);
      EXPECT_EQ(Enabled(window, Dlg::kExternalId), c.passThrough);
      EXPECT_EQ(Enabled(window, Dlg::kKeyId), c.key);
      EXPECT_EQ(Enabled(window, Dlg::kTestId), c.key);
      Click(window, IDCANCEL);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
}

// The header band holds no picture: the channel choices come right under a slim band, not
// below a tall empty one, and the window ends a little under its OK button.
TEST_F(DlgHMICommSettingsTest, SettingsStartNearTheTopAndTheWindowEndsUnderThem) {
  Dlg dialog;
  m_driver.script = [&](HWND window) {
    RECT client{}, usb{}, ok{};
    GetClientRect(window, &client);
    GetWindowRect(GetDlgItem(window, static_cast<int>(Dlg::kUsbId)), &usb);
    GetWindowRect(GetDlgItem(window, IDOK), &ok);
    // Window rectangles come in screen coordinates. Subtracting the screen position of the client
    // area's corner turns them into client coordinates, in which client.bottom is already given.
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    EXPECT_LT(usb.top - origin.y, 100) << "the first choice, below the band";
    EXPECT_GT(usb.top - origin.y, 40) << "the band is still there";
    EXPECT_LT(client.bottom - (ok.bottom - origin.y), 40) << "space under the OK button";
    EXPECT_LT(client.bottom, 480) << "the window's height";
    Click(window, IDCANCEL);
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(DlgHMICommSettingsTest, OkHandsTheSerialLineToTheManager) {
  Dlg dialog;
  m_driver.script = [&](HWND window) {
    EXPECT_EQ(SendDlgItemMessageA(window, Dlg::kPortId, CB_GETCOUNT, 0, 0), 20);
    Click(window, Dlg::kSerialId);
    SendDlgItemMessageA(window, Dlg::kPortId, CB_SETCURSEL, 19, 0);
    SendDlgItemMessageA(window, Dlg::kBaudId, CB_SETCURSEL, 12, 0);
    SendDlgItemMessageA(window, Dlg::kDataBitsId, CB_SETCURSEL, 2, 0);
    SendDlgItemMessageA(window, Dlg::kParityId, CB_SETCURSEL, 1, 0);
    SendDlgItemMessageA(window, Dlg::kStopBitsId, CB_SETCURSEL, 2, 0);
    Click(window, IDOK);
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  CSystemCommDevMG& channels = CSystemCommDevMG::GetInstance();
  EXPECT_EQ(channels.GetCurrentType(), kDriveSerial);
  BYTE record[20] = {};
  ASSERT_TRUE(channels.GetParams(kDriveSerial, record, sizeof record));
  // Five 32-bit values, low byte first: port 20 from index 19, baud rate 0x0001C200 = 115200 from
  // index 12, 7 data bits from index 2, then parity 1 and stop bits 2, which equal their list
  // indexes.
  const BYTE expected[20] = {20, 0, 0, 0, 0x00, 0xC2, 0x01, 0, 7, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0};
  EXPECT_TRUE(std::equal(record, record + 20, expected));
}

TEST_F(DlgHMICommSettingsTest, KeyHistoryKeepsEachKeyOnceMostRecentFirst) {
  // The list starts as alpha, beta, gamma in each case. " beta " is trimmed, found and moved to
  // the front, giving beta, alpha, gamma; delta is new and goes before all three. With external
  // software or USB the typed key is not remembered and the list stays as it was.
  const struct {
    const char* typed;
    UINT channel;
    UINT passThrough;
    std::vector<std::string> history;
  } cases[] = {
      {" beta ", Dlg::kRelayId, Dlg::kBuiltInId, {"beta", "alpha", "gamma"}},
      {"delta", Dlg::kRelayId, Dlg::kBuiltInId, {"delta", "alpha", "beta", "gamma"}},
      {"delta", Dlg::kRelayId, Dlg::kExternalId, {"alpha", "beta", "gamma"}},
      {"delta", Dlg::kUsbId, Dlg::kBuiltInId, {"alpha", "beta", "gamma"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Reset({"alpha", "beta", "gamma"}, kDriveKLNet);
    Dlg dialog;
    std::string shown;
    m_driver.script = [&](HWND window) {
      char text[64] = {};
      GetDlgItemTextA(window, Dlg::kKeyId, text, sizeof text);
      shown = text;
      // The relay comes first because the pass-through choices are enabled only under it. The
      // case's own channel is clicked last, so the USB case confirms the dialog with a key already
      // typed.
      Click(window, Dlg::kRelayId);
      Click(window, c.passThrough);
      SetDlgItemTextA(window, Dlg::kKeyId, c.typed);
      Click(window, c.channel);
      Click(window, IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown, "alpha");
    EXPECT_EQ(History(), c.history);
    EXPECT_EQ(CSystemCommDevMG::GetInstance().GetKLNetType(), c.passThrough == Dlg::kBuiltInId ? 1 : 0);
  }
}

TEST_F(DlgHMICommSettingsTest, EmptyKeyWithThePlugInKeepsTheDialogOpen) {
  Dlg dialog;
  bool open = false;
  bool focusInKeyBox = false;
  m_driver.answers.assign(1, IDOK);
  m_driver.script = [&](HWND window) {
    Click(window, Dlg::kRelayId);
    SetDlgItemTextA(window, Dlg::kKeyId, "   ");
    Click(window, IDOK);
    open = !dialog_test::IsEnded(window);
    const HWND keyBox = GetDlgItem(window, Dlg::kKeyId);
    // The focus may sit on a child of the key box, such as the edit field of a combo box, so its
    // parent is accepted too.
    focusInKeyBox = GetFocus() == keyBox || GetParent(GetFocus()) == keyBox;
    Click(window, IDCANCEL);
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(open);
  EXPECT_TRUE(focusInKeyBox);
  EXPECT_EQ(m_driver.boxes, std::vector<std::string>{Text(11906)});
  EXPECT_EQ(CSystemCommDevMG::GetInstance().GetCurrentType(), kDriveUsbHid);
}

TEST_F(DlgHMICommSettingsTest, ConnectionTestAsksTheLinkForTheTypedKey) {
  // The padded key reaches the link trimmed to panel-9. An answer shows text 11907, a missing
  // answer 11912. With an empty key the link is not asked, and the box is the one that OK shows
  // for a blank key.
  const struct {
    const char* typed;
    bool answered;
    std::vector<std::string> tested;
    UINT text;
  } cases[] = {
      {" panel-9 ", true, {"panel-9"}, 11907},
      {"panel-9", false, {"panel-9"}, 11912},
      {"", true, {}, 11906},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    m_link.tested.clear();
    m_link.testAnswered = c.answered;
    m_driver.boxes.clear();
    m_driver.answers.assign(1, IDOK);
    Dlg dialog;
    m_driver.script = [&](HWND window) {
      Click(window, Dlg::kRelayId);
      SetDlgItemTextA(window, Dlg::kKeyId, c.typed);
      Click(window, Dlg::kTestId);
      platform::ui::PumpMessages();
      Click(window, IDCANCEL);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(m_link.tested, c.tested);
    EXPECT_EQ(m_driver.boxes, std::vector<std::string>{Text(c.text)});
  }
}

// While a download holds the channel, the manager refuses another one; the dialog still
// closes as confirmed.
TEST_F(DlgHMICommSettingsTest, ChangeIsRefusedWhileADownloadHoldsTheChannel) {
  CSystemCommDevMG& channels = CSystemCommDevMG::GetInstance();
  channels.AcquireDriver();
  ASSERT_TRUE(channels.IsBusy());
  Dlg dialog;
  m_driver.script = [&](HWND window) {
    Click(window, Dlg::kSerialId);
    Click(window, IDOK);
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // The hold ends inside the test; it lives in the singleton and would otherwise carry over into
  // TearDown and later tests.
  channels.ReleaseCurrent();
  EXPECT_EQ(channels.GetCurrentType(), kDriveUsbHid);
}

// Does without the fixture, whose environment is built with the default language, and so has to
// set the USB channel itself before and after.
TEST(DlgHMICommSettingsChineseTest, ParityNamesAreChineseAndTheIndexIsStored) {
  device_test::CDeviceTestEnvironment chinese(1);
  CWinApp app{"Tavolex"};
  dialog_test::CDialogDriver driver;
  CSystemCommDevMG::GetInstance().UseType(kDriveUsbHid);
  Dlg dialog;
  std::string even;
  driver.script = [&](HWND window) {
    char text[32] = {};
    SendDlgItemMessageA(window, Dlg::kParityId, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(text));
    even = text;
    Click(window, Dlg::kSerialId);
    SendDlgItemMessageA(window, Dlg::kParityId, CB_SETCURSEL, 4, 0);
    Click(window, IDOK);
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // The list returns ANSI text, so the expected UTF-8 literal is converted before the comparison.
  EXPECT_EQ(even, platform::Utf8ToAnsi("偶"));
  BYTE record[20] = {};
  ASSERT_TRUE(CSystemCommDevMG::GetInstance().GetParams(kDriveSerial, record, sizeof record));
  // Byte 12 is the low byte of the fourth 32-bit value, the parity. Index 4 is stored as 4,
  // whatever name the list shows for it.
  EXPECT_EQ(record[12], 4);
  CSystemCommDevMG::GetInstance().UseType(kDriveUsbHid);
}

}  // namespace
