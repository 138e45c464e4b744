// The cloud address dialog driven through the modal hook as a user would: what it shows from
// the profile, what OK stores, and the port it refuses.
#include <gtest/gtest.h>

#include <string>

#include "cloud/DlgCloudAddressSetting.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "devices/support/DialogDriver.h"
#include "platform/ui/ComboBoxControl.h"
#include "project/DefaultAttributes.h"

namespace {

// Each test hands Run a script that the driver plays while the modal dialog is open; the script
// works the controls through window messages and closes the dialog, and Run returns the button
// that ended it. Stored then reads the outcome back from the shared default attributes. These keep
// their values between two runs in one test, so a second dialog opens on what the first one saved.
std::string TextOf(HWND dialog, UINT id) {
  char text[256] = {};
  GetWindowTextA(GetDlgItem(dialog, id), text, sizeof text);
  return text;
}

// CB_SETCURSEL does not notify the parent, so the selection change is sent by hand; without it the
// dialog would not learn of the choice and would leave its fields disabled.
void Choose(HWND dialog, UINT id, int position) {
  HWND list = GetDlgItem(dialog, id);
  SendMessageA(list, CB_SETCURSEL, position, 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

int Chosen(HWND dialog, UINT id) { return static_cast<int>(SendMessageA(GetDlgItem(dialog, id), CB_GETCURSEL, 0, 0)); }

class CloudAddressDialog : public testing::Test {
 protected:
  // The starting values -1, 0 and 9 differ from what the tests expect, so a value that
  // GetCloudDomain leaves unset makes a check fail.
  struct tagStored {
    int custom = -1;
    CString host;
    WORD port = 0;
    WORD secure = 9;
  };
  static tagStored Stored() {
    tagStored stored;
    CDefaultAttributes::GetInstance().GetCloudDomain(stored.custom, stored.host, stored.port, stored.secure);
    return stored;
  }
  // The script must be in place before DoModal, which does not return until the dialog has ended.
  int Run(const dialog_test::CDialogDriver::Script& script) {
    CDlgCloudAddressSetting dialog;
    m_driver.script = script;
    return static_cast<int>(dialog.DoModal());
  }

  device_test::CDeviceTestEnvironment m_environment;
  dialog_test::CDialogDriver m_driver;
};

TEST_F(CloudAddressDialog, OpensOnTheBuiltInHostWithTheFieldsDisabled) {
  EXPECT_EQ(Run([](HWND dialog) {
              EXPECT_EQ(Chosen(dialog, CDlgCloudAddressSetting::kDomainTypeId), 0);
              EXPECT_EQ(TextOf(dialog, CDlgCloudAddressSetting::kAddressId), CDefaultAttributes::kBuiltInCloudHost);
              EXPECT_EQ(TextOf(dialog, CDlgCloudAddressSetting::kPortId), "443");
              EXPECT_EQ(Chosen(dialog, CDlgCloudAddressSetting::kSecureId), 1);
              for (UINT id : {CDlgCloudAddressSetting::kAddressId, CDlgCloudAddressSetting::kPortId,
                              CDlgCloudAddressSetting::kSecureId})
                EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
              // Choosing the custom host enables the fields, yet the Cancel that follows must
              // leave that choice unsaved.
              Choose(dialog, CDlgCloudAddressSetting::kDomainTypeId, 1);
              EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, CDlgCloudAddressSetting::kPortId)));
              SendDlgItemMessageA(dialog, IDCANCEL, BM_CLICK, 0, 0);
            }),
            IDCANCEL);
  EXPECT_EQ(Stored().custom, 0) << "cancel stores nothing";
}

TEST_F(CloudAddressDialog, CustomHostIsStoredTrimmedAndDefaultIgnoresIt) {
  EXPECT_EQ(Run([](HWND dialog) {
              Choose(dialog, CDlgCloudAddressSetting::kDomainTypeId, 1);
              SetWindowTextA(GetDlgItem(dialog, CDlgCloudAddressSetting::kAddressId), "  cloud.example.test  ");
              SetWindowTextA(GetDlgItem(dialog, CDlgCloudAddressSetting::kPortId), " 8443 ");
              Choose(dialog, CDlgCloudAddressSetting::kSecureId, 0);
              SendDlgItemMessageA(dialog, IDOK, BM_CLICK, 0, 0);
            }),
            IDOK);
  tagStored stored = Stored();
  EXPECT_EQ(stored.custom, 1);
  EXPECT_STREQ(stored.host.GetString(), "cloud.example.test");
  EXPECT_EQ(stored.port, 8443);
  EXPECT_EQ(stored.secure, 0);

  // The next opening shows what was stored; back to the built-in host.
  EXPECT_EQ(Run([](HWND dialog) {
              EXPECT_EQ(Chosen(dialog, CDlgCloudAddressSetting::kDomainTypeId), 1);
              EXPECT_EQ(TextOf(dialog, CDlgCloudAddressSetting::kAddressId), "cloud.example.test");
              EXPECT_EQ(TextOf(dialog, CDlgCloudAddressSetting::kPortId), "8443");
              Choose(dialog, CDlgCloudAddressSetting::kDomainTypeId, 0);
              SendDlgItemMessageA(dialog, IDOK, BM_CLICK, 0, 0);
            }),
            IDOK);
  // Port 8443 and the custom name were saved before, but with the built-in host chosen the lookup
  // answers with that host and 443.
  stored = Stored();
  EXPECT_EQ(stored.custom, 0);
  EXPECT_STREQ(stored.host.GetString(), CDefaultAttributes::kBuiltInCloudHost);
  EXPECT_EQ(stored.port, 443);
}

TEST_F(CloudAddressDialog, APortThatIsNoPortIsRefused) {
  // One prepared answer for each refused port's message box.
  m_driver.answers = {IDOK, IDOK, IDOK};
  EXPECT_EQ(Run([](HWND dialog) {
              Choose(dialog, CDlgCloudAddressSetting::kDomainTypeId, 1);
              // 70000 is above 65535, the largest port and the most a WORD can hold, x1 is not a
              // number, and 0 is out of range at the lower end.
              for (const char* port : {"70000", "x1", "0"}) {
                SetWindowTextA(GetDlgItem(dialog, CDlgCloudAddressSetting::kPortId), port);
                SendDlgItemMessageA(dialog, IDOK, BM_CLICK, 0, 0);
                // A refusal keeps the dialog open and puts the focus back on the port, so the loop
                // can try the next text in the same dialog.
                EXPECT_EQ(GetFocus(), GetDlgItem(dialog, CDlgCloudAddressSetting::kPortId)) << port;
              }
              SetWindowTextA(GetDlgItem(dialog, CDlgCloudAddressSetting::kPortId), "8080");
              SendDlgItemMessageA(dialog, IDOK, BM_CLICK, 0, 0);
            }),
            IDOK);
  // Exactly three boxes means that 8080 was accepted without one.
  ASSERT_EQ(m_driver.boxes.size(), 3u);
  EXPECT_EQ(m_driver.boxes[0], "Please input valid data. (Port)");
  EXPECT_EQ(Stored().port, 8080);
}

}  // namespace
