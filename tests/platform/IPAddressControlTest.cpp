// The IP address control: the address in and out, typing into its fields, and numbers it
// refuses.
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/IPAddressControl.h"
#include "platform/ui/Input.h"
#include "platform/ui/WindowMessages.h"

using window_test::WindowTest;

namespace {

class IPAddressControlTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    platform::ui::EnsureSystemClasses();
    m_parent = Top("Recorder", WS_POPUP | WS_VISIBLE, {0, 0, 300, 100});
    m_address = Child(m_parent, 20, {10, 10, 170, 34}, WC_IPADDRESSA);
  }
  HWND Field(int index) const {
    return GetDlgItem(m_address, static_cast<int>(platform::ui::kIPAddressFieldIds[index]));
  }
  DWORD Address(LRESULT* filled = nullptr) const {
    DWORD address = 0;
    const LRESULT count = SendMessageA(m_address, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
    if (filled) *filled = count;
    return address;
  }
  void Type(int field, const char* text) {
    SetFocus(Field(field));
    SendMessageA(Field(field), EM_SETSEL, 0, -1);
    for (const char* c = text; *c; ++c) SendMessageA(GetFocus(), WM_CHAR, static_cast<WPARAM>(*c), 0);
  }

  HWND m_parent = nullptr;
  HWND m_address = nullptr;
};

TEST_F(IPAddressControlTest, AddressGoesInAndOutByField) {
  LRESULT filled = -1;
  EXPECT_EQ(Address(&filled), 0u);
  EXPECT_EQ(filled, 0);
  EXPECT_TRUE(SendMessageA(m_address, IPM_ISBLANK, 0, 0));
  SendMessageA(m_address, IPM_SETADDRESS, 0, static_cast<LPARAM>(MAKEIPADDRESS(192, 168, 1, 20)));
  char text[8] = {};
  GetWindowTextA(Field(2), text, sizeof text);
  EXPECT_STREQ(text, "1");
  EXPECT_EQ(Address(&filled), MAKEIPADDRESS(192, 168, 1, 20));
  EXPECT_EQ(filled, 4);
  SendMessageA(m_address, IPM_CLEARADDRESS, 0, 0);
  EXPECT_TRUE(SendMessageA(m_address, IPM_ISBLANK, 0, 0));
}

// "192.168.1.300" typed field by field: the third digit of each field moves on to the next,
// and the 300 is refused, leaving what the last field held before it.
TEST_F(IPAddressControlTest, TypingMovesOnAndRefusesNumbersAbove255) {
  Type(0, "192");
  EXPECT_EQ(GetFocus(), Field(1));
  for (const char* c = "168"; *c; ++c) SendMessageA(GetFocus(), WM_CHAR, static_cast<WPARAM>(*c), 0);
  EXPECT_EQ(GetFocus(), Field(2));
  SendMessageA(GetFocus(), WM_CHAR, '1', 0);
  Type(3, "300");
  EXPECT_EQ(Address(), MAKEIPADDRESS(192, 168, 1, 30));
  Type(3, "255");
  EXPECT_EQ(Address(), MAKEIPADDRESS(192, 168, 1, 255));
  // Digits only.
  Type(2, "7x");
  EXPECT_EQ(THIRD_IPADDRESS(Address()), 7);
}

}  // namespace
