/*
 * Operates the serial settings dialog through its window controls and checks what ends up in the
 * record. Each test prepares a record, gives the driver a script and calls DoModal; the script
 * runs while the dialog is open, reads or changes the lists and edit fields, and presses OK or
 * Cancel. The record is checked after DoModal has returned. The tests cover the way from record to
 * controls and back, the minimums and field ranges, the compact form, ports that are not in the
 * list, and the language of the parity names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/DlgCommSettings.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "devices/support/DialogDriver.h"
#include "foundation/common/HADEXSerialAttri.h"
#include "foundation/common/Language.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"
#include "platform/win/CodePage.h"

namespace {

using COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri;

std::string Item(HWND dialog, UINT list, int index) {
  // The zeroed buffer makes the result an empty string if the list writes nothing.
  char text[64] = {};
  SendDlgItemMessageA(dialog, static_cast<int>(list), CB_GETLBTEXT, static_cast<WPARAM>(index),
                      reinterpret_cast<LPARAM>(text));
  return text;
}

int Chosen(HWND dialog, UINT list) {
  // Gives -1 when nothing is chosen, which the port test relies on.
  return static_cast<int>(SendDlgItemMessageA(dialog, static_cast<int>(list), CB_GETCURSEL, 0, 0));
}

void Choose(HWND dialog, UINT list, int index) {
  // CB_SETCURSEL sends the dialog no change notification, so these tests depend on the lists being
  // read when OK is pressed.
  SendDlgItemMessageA(dialog, static_cast<int>(list), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::string TooSmall(UINT label, int minimum) {
  CString text;
  // Text 10212 is a pattern that takes the field's label and its minimum. Building the message
  // from the loaded language keeps the comparison independent of the wording.
  text.Format(CLanguage::GetInstance().LoadText(10212), CLanguage::GetInstance().LoadText(label), minimum);
  return text.GetString();
}

class DlgCommSettingsTest : public ::testing::Test {
 protected:
  // All eight values differ from those the OK test stores, so a field that is not written back is
  // noticed. The minimum test calls this again to reset the record between its cases.
  void SetUp() override {
    m_record.SetPortName("COM3");
    m_record.SetBaudRate(9600);
    m_record.SetDataBits(7);
    m_record.SetParity(1);
    m_record.SetStopBits(2);
    m_record.SetTimeout(500);
    m_record.SetAccessDelay(10);
    m_record.SetInterface(1);
  }

  device_test::CDeviceTestEnvironment m_environment;
  dialog_test::CDialogDriver m_driver;
  CHADEXSerialAttri m_record;
};

TEST_F(DlgCommSettingsTest, RecordIsShownAndWrittenBackOnOk) {
  CDlgCommSettings dialog(&m_record);
  m_driver.script = [&](HWND window) {
    EXPECT_EQ(Item(window, CDlgCommSettings::kPortId, Chosen(window, CDlgCommSettings::kPortId)), "COM3");
    // The list offers ten ports, COM1 to COM10, so index 9 chosen below is stored as "COM10".
    EXPECT_EQ(SendDlgItemMessageA(window, CDlgCommSettings::kPortId, CB_GETCOUNT, 0, 0), 10);
    EXPECT_EQ(Item(window, CDlgCommSettings::kBaudId, Chosen(window, CDlgCommSettings::kBaudId)), "9600");
    EXPECT_EQ(Item(window, CDlgCommSettings::kDataBitsId, Chosen(window, CDlgCommSettings::kDataBitsId)), "7");
    EXPECT_EQ(Item(window, CDlgCommSettings::kParityId, Chosen(window, CDlgCommSettings::kParityId)), "O");
    // Parity, stop bits and interface are stored as list indexes: stop bits 2 is the third entry,
    // after "1.5". Baud rate and data bits are stored as the numbers shown, so index 12 becomes
    // 115200 and index 3 becomes 8.
    EXPECT_EQ(Item(window, CDlgCommSettings::kStopBitsId, 1), "1.5");
    EXPECT_EQ(Chosen(window, CDlgCommSettings::kStopBitsId), 2);
    EXPECT_EQ(Item(window, CDlgCommSettings::kInterfaceId, Chosen(window, CDlgCommSettings::kInterfaceId)), "RS232");
    Choose(window, CDlgCommSettings::kPortId, 9);
    Choose(window, CDlgCommSettings::kBaudId, 12);
    Choose(window, CDlgCommSettings::kDataBitsId, 3);
    Choose(window, CDlgCommSettings::kParityId, 4);
    Choose(window, CDlgCommSettings::kStopBitsId, 0);
    Choose(window, CDlgCommSettings::kInterfaceId, 0);
    SetDlgItemTextA(window, CDlgCommSettings::kTimeoutId, "1200");
    SetDlgItemTextA(window, CDlgCommSettings::kDelayId, "20");
    SendDlgItemMessageA(window, IDOK, BM_CLICK, 0, 0);
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_STREQ(m_record.GetPortName(), "COM10");
  EXPECT_EQ(m_record.GetBaudRate(), 115200);
  EXPECT_EQ(m_record.GetDataBits(), 8);
  EXPECT_EQ(m_record.GetParity(), 4);
  EXPECT_EQ(m_record.GetStopBits(), 0);
  EXPECT_EQ(m_record.GetTimeout(), 1200);
  EXPECT_EQ(m_record.GetAccessDelay(), 20);
  EXPECT_EQ(m_record.GetInterface(), 0);
}

TEST_F(DlgCommSettingsTest, TimeoutAndDelayHaveTheirMinimumsAndFieldRanges) {
  const struct {
    const char* timeout;
    const char* delay;
    std::vector<std::string> boxes;
    UINT focus;
    WORD storedTimeout;
    BYTE storedDelay;
  } cases[] = {
      {"99", "3", {TooSmall(10210, 100)}, CDlgCommSettings::kTimeoutId, 500, 10},
      {"100", "2", {TooSmall(10211, 3)}, CDlgCommSettings::kDelayId, 500, 10},
      {"100", "3", {}, 0, 100, 3},
      {"65535", "255", {}, 0, 65535, 255},
      {"99999", "999", {}, 0, 65535, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.timeout) + "/" + c.delay);
    // Earlier cases may have changed the record, so it goes back to 500 and 10, the values a
    // refused entry must leave in place.
    SetUp();
    m_driver.boxes.clear();
    // Provides the answer for the one message box that a refused value brings up.
    m_driver.answers.assign(1, IDOK);
    CDlgCommSettings dialog(&m_record);
    bool stayed = false;
    HWND focused = nullptr;
    HWND expectedFocus = nullptr;
    m_driver.script = [&](HWND window) {
      SetDlgItemTextA(window, CDlgCommSettings::kTimeoutId, c.timeout);
      SetDlgItemTextA(window, CDlgCommSettings::kDelayId, c.delay);
      SendDlgItemMessageA(window, IDOK, BM_CLICK, 0, 0);
      // A dialog still open after OK has refused the input. It then has to be cancelled below, or
      // DoModal would not return.
      stayed = !dialog_test::IsEnded(window);
      focused = GetFocus();
      // Looked up while the dialog exists; after DoModal the window can no longer be asked for its
      // controls.
      if (c.focus != 0) expectedFocus = GetDlgItem(window, static_cast<int>(c.focus));
      if (stayed) SendDlgItemMessageA(window, IDCANCEL, BM_CLICK, 0, 0);
    };
    dialog.DoModal();
    EXPECT_EQ(m_driver.boxes, c.boxes);
    EXPECT_EQ(stayed, !c.boxes.empty());
    if (c.focus != 0) {
      EXPECT_EQ(focused, expectedFocus);
    }
    EXPECT_EQ(m_record.GetTimeout(), c.storedTimeout);
    EXPECT_EQ(m_record.GetAccessDelay(), c.storedDelay);
  }
}

TEST_F(DlgCommSettingsTest, CompactModeChangesOnlyTheLineFraming) {
  m_record.SetTimeout(50);  // below the minimum: not checked here
  CDlgCommSettings dialog(&m_record);
  dialog.SetCompact(TRUE);
  m_driver.script = [&](HWND window) {
    // The compact form does not create these four controls at all, rather than disabling them.
    // Their fields in the record must therefore come through OK unchanged, including the timeout
    // of 50.
    for (UINT absent : {CDlgCommSettings::kPortId, CDlgCommSettings::kTimeoutId, CDlgCommSettings::kDelayId,
                        CDlgCommSettings::kInterfaceId})
      EXPECT_EQ(GetDlgItem(window, static_cast<int>(absent)), nullptr) << absent;
    Choose(window, CDlgCommSettings::kBaudId, 8);
    Choose(window, CDlgCommSettings::kParityId, 2);
    SendDlgItemMessageA(window, IDOK, BM_CLICK, 0, 0);
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(m_driver.boxes.empty());
  EXPECT_EQ(m_record.GetBaudRate(), 19200);
  EXPECT_EQ(m_record.GetParity(), 2);
  EXPECT_EQ(m_record.GetDataBits(), 7);
  EXPECT_STREQ(m_record.GetPortName(), "COM3");
  EXPECT_EQ(m_record.GetTimeout(), 50);
  EXPECT_EQ(m_record.GetInterface(), 1);
}

TEST_F(DlgCommSettingsTest, PortThatCannotBeChosenStaysAsItWas) {
  const struct {
    const char* port;
    BOOL choice;
    int shown;
  } cases[] = {{"COM3", FALSE, 2}, {"COM15", TRUE, -1}, {"/dev/ttyUSB0", TRUE, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.port);
    m_record.SetPortName(c.port);
    CDlgCommSettings dialog(&m_record);
    dialog.EnablePortChoice(c.choice);
    m_driver.script = [&](HWND window) {
      EXPECT_EQ(Chosen(window, CDlgCommSettings::kPortId), c.shown);
      EXPECT_EQ(IsWindowEnabled(GetDlgItem(window, CDlgCommSettings::kPortId)) != 0, c.choice != 0);
      SendDlgItemMessageA(window, IDOK, BM_CLICK, 0, 0);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(m_record.GetPortName(), c.port);
  }
}

TEST_F(DlgCommSettingsTest, CancelLeavesTheRecord) {
  CDlgCommSettings dialog(&m_record);
  m_driver.script = [&](HWND window) {
    Choose(window, CDlgCommSettings::kBaudId, 0);
    // OK would refuse a timeout of 5. Cancel drops it together with the new baud rate.
    SetDlgItemTextA(window, CDlgCommSettings::kTimeoutId, "5");
    SendDlgItemMessageA(window, IDCANCEL, BM_CLICK, 0, 0);
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(m_record.GetBaudRate(), 9600);
  EXPECT_EQ(m_record.GetTimeout(), 500);
}

TEST(DlgCommSettingsChineseTest, ParityNamesFollowTheLanguageAndTheIndexIsStored) {
  // Sets up its own environment with language 1 instead of using the fixture; it must exist before
  // the dialog loads its texts.
  device_test::CDeviceTestEnvironment chinese(1);
  dialog_test::CDialogDriver driver;
  CHADEXSerialAttri record;
  CDlgCommSettings dialog(&record);
  std::vector<std::string> names;
  driver.script = [&](HWND window) {
    for (int i = 0; i < 5; ++i) names.push_back(Item(window, CDlgCommSettings::kParityId, i));
    Choose(window, CDlgCommSettings::kParityId, 3);
    SendDlgItemMessageA(window, IDOK, BM_CLICK, 0, 0);
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  std::vector<std::string> expected;
  // The source holds UTF-8 while the list returns text in the ANSI code page, so the expected
  // names are converted before they are compared.
  for (const char* name : {"无", "奇", "偶", "标志", "空格"}) expected.push_back(platform::Utf8ToAnsi(name));
  EXPECT_EQ(names, expected);
  // The index 3 is stored, not the translated name, so a record means the same in either language.
  EXPECT_EQ(record.GetParity(), 3);
}

}  // namespace
