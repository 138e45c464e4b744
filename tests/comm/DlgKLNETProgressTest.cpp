/*
 * Checks how the progress window for relay downloads turns a panel's messages into status text,
 * colour and time, and when it listens at all. Show opens the window, moves the manual clock past
 * the start delay, runs the test's step and closes the window. The fixture link plays the panel:
 * it broadcasts payloads and records who listens. Channel, pass-through and keys must be set
 * before the window opens.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "comm/DlgKLNETProgress.h"
#include "comm/SystemCommDevMG.h"
#include "comm/support/DownloadHarness.h"
#include "comm/support/FixtureLink.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "devices/support/DialogDriver.h"
#include "foundation/common/Language.h"
#include "foundation/gui/ColorStyleBase.h"
#include "platform/ui/Message.h"
#include "platform/win/Clock.h"
#include "tests/support/LanguageText.h"

namespace {

using test_text::Text;

class DlgKLNETProgressTest : public ::testing::Test {
 protected:
  void SetUp() override { UseChannel(kDriveKLNet, 1, {"panel-7"}); }
  void TearDown() override { UseChannel(kDriveUsbHid, 1, {}); }
  // The first key is the remembered panel. A pass-through of 1 means the built-in plug-in, 0
  // external software.
  static void UseChannel(int type, int passThrough, const std::vector<const char*>& keys) {
    CStringArray history;
    for (const char* key : keys) history.Add(key);
    CSystemCommDevMG::GetInstance().SetKLNetHistory(passThrough, history);
    CSystemCommDevMG::GetInstance().UseType(type);
  }
  // Shows the window past its 500 ms start, runs `while` and closes it.
  void Show(CDlgKLNETProgress& dialog, const std::function<void(HWND)>& whileShown) {
    m_driver.script = [&](HWND window) {
      // The clock moves only by hand, so 600 ms are added and the queue is pumped before the step
      // runs; otherwise the 500 ms start would still be pending.
      platform::AdvanceManualClock(600);
      platform::ui::PumpMessages();
      whileShown(window);
      SendDlgItemMessageA(window, IDOK, BM_CLICK, 0, 0);
    };
    dialog.DoModal();
  }

  device_test::CDeviceTestEnvironment m_environment;
  comm_test::CManualTime m_time;
  dialog_test::CDialogDriver m_driver;
  comm_test::CFixtureLink m_link;
};

TEST_F(DlgKLNETProgressTest, PanelProgressMessagesSetTheStatusLine) {
  // If both colours were equal, the colour checks below would prove nothing.
  ASSERT_NE(GetStyleColor(562), GetStyleColor(564));
  // The third field is the day of the week, so this is 14 December 2026, 08:05:09, shown as
  // 26/12/14 08:05:09.
  const SYSTEMTIME arrival = {2026, 12, 1, 14, 8, 5, 9, 0};
  CString progress45;
  progress45.Format(Text(10431).c_str(), "45");
  CString progress12;
  progress12.Format(Text(10431).c_str(), "12.5");
  CString time;
  time.Format(Text(10433).c_str(), "26/12/14 08:05:09");
  // A positive number, trimmed if padded, is shown as progress in colour 564. Zero, a negative
  // number or a word gives text 10432 in colour 562, still with the arrival time. Payloads without
  // a Download member in an object leave the starting text 10428 and no time.
  const struct {
    const char* payload;
    std::string status;
    int colour;
    std::string time;
  } cases[] = {
      {R"({"Download":"45"})", progress45.GetString(), 564, time.GetString()},
      {R"({"Download":" 12.5 "})", progress12.GetString(), 564, time.GetString()},
      {R"({"Download":0})", Text(10432), 562, time.GetString()},
      {R"({"Download":"-3"})", Text(10432), 562, time.GetString()},
      {R"({"Download":"done"})", Text(10432), 562, time.GetString()},
      {R"(["Download", 45])", Text(10428), 562, ""},
      {R"({"Upload":45})", Text(10428), 562, ""},
      {"not json", Text(10428), 562, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payload);
    CDlgKLNETProgress dialog;
    Show(dialog, [&](HWND) {
      m_link.Broadcast(c.payload, arrival);
      platform::ui::PumpMessages();
    });
    EXPECT_EQ(std::string(dialog.GetStatusText().GetString()), c.status);
    EXPECT_EQ(dialog.GetStatusColor(), GetStyleColor(c.colour));
    EXPECT_EQ(std::string(dialog.GetTimeText().GetString()), c.time);
  }
}

TEST_F(DlgKLNETProgressTest, ListensOnlyToTheRememberedPanelOfTheRelay) {
  const struct {
    const char* what;
    int type;
    int passThrough;
    std::vector<const char*> keys;
    std::vector<std::string> listened;
  } cases[] = {
      {"relay with the plug-in", kDriveKLNet, 1, {"panel-7", "panel-2"}, {"panel-7"}},
      {"external software", kDriveKLNet, 0, {"panel-7"}, {}},
      {"no key", kDriveKLNet, 1, {}, {}},
      {"USB", kDriveUsbHid, 1, {"panel-7"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UseChannel(c.type, c.passThrough, c.keys);
    m_link.listened.clear();
    // The link is shared by the cases, so its counts start again here. One disconnect is expected
    // per window, even where it never listened.
    m_link.disconnects = 0;
    CDlgKLNETProgress dialog;
    HWND listener = nullptr;
    HWND shown = nullptr;
    Show(dialog, [&](HWND window) {
      shown = window;
      // Taken while the window is open, because closing it clears the listener.
      listener = m_link.Listener();
    });
    EXPECT_EQ(m_link.listened, c.listened);
    EXPECT_EQ(listener, c.listened.empty() ? nullptr : shown);
    EXPECT_EQ(std::string(dialog.GetStatusText().GetString()), Text(10428));
    // Closing the window ends the listening.
    EXPECT_EQ(m_link.disconnects, 1);
    EXPECT_EQ(m_link.Listener(), nullptr);
  }
}

}  // namespace
