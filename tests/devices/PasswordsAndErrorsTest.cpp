// The default user passwords come from the profile and never show in text output; the
// compile error list and its texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "devices/compiler/CompileError.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "platform/win/CodePage.h"
#include "platform/win/String.h"

namespace {

// A password takes two 16 bit parameters, low half first, from index 32 on. Level counts from 0,
// so PASSWORD_1 of the profile is level 0 at 32 and 33, and level 5 ends at 43. 111111 is stored
// as 45575 low and 1 high, since 65536 + 45575 = 111111.
DWORD Password(CDeviceBase& device, int level) {
  const WORD low = device.GetSysParam(static_cast<WORD>(32 + 2 * level));
  const WORD high = device.GetSysParam(static_cast<WORD>(33 + 2 * level));
  return (static_cast<DWORD>(high) << 16) | low;
}

}  // namespace

TEST(DefaultPasswords, FromTheProfileElseBuiltIn) {
  struct Case {
    const char* what;
    std::string profile;
    DWORD expected[6];
  };
  // Each key falls back on its own, so a bad or missing one does not affect its neighbours. Zero
  // is a valid password and does not mean "not set". The largest value accepted is 4294967295,
  // which fills both halves; one more is refused, as are a sign, trailing letters, a fraction and
  // an empty value.
  const Case cases[] = {
      {"no section", "", {8305, 4719, 9052, 6271, 2947, 1583}},
      {"some keys",
       "[DEVICE_DEFAULT_PASSWORDS]\r\nPASSWORD_1=111111\r\nPASSWORD_3=0\r\nPASSWORD_6=4294967295\r\n",
       {111111, 4719, 0, 6271, 2947, 4294967295u}},
      {"values that are no password",
       "[DEVICE_DEFAULT_PASSWORDS]\r\nPASSWORD_1=-5\r\nPASSWORD_2=12ab\r\nPASSWORD_3=4294967296\r\nPASSWORD_4=\r\n"
       "PASSWORD_5=7.5\r\n",
       {8305, 4719, 9052, 6271, 2947, 1583}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The profile has to be in place before the device is created, because the new device already
    // carries the configured passwords.
    device_test::CDeviceTestEnvironment environment(0, c.profile);
    std::unique_ptr<CDeviceBase> device = CDeviceCollection::GetInstance().CreateDevice(2050);
    for (int level = 0; level < 6; ++level) EXPECT_EQ(Password(*device, level), c.expected[level]) << level;

    // A file from before 2.17 gets the configured passwords back.
    device->SetSysParam(32, 1);
    // AfterLoad looks at the project version. With 2.0 it must replace the low half overwritten
    // above, so that level 0 reads as the configured password again.
    CGlobalAttributes::GetInstance().SetProjectVersion(2.0);
    device->AfterLoad();
    EXPECT_EQ(Password(*device, 0), c.expected[0]);
  }
}

TEST(DefaultPasswords, NeverInTextOutput) {
  device_test::CDeviceTestEnvironment environment(0, "[DEVICE_DEFAULT_PASSWORDS]\r\nPASSWORD_2=424242\r\n");
  std::unique_ptr<CDeviceBase> device = CDeviceCollection::GetInstance().CreateDevice(2020);
  device->SetSysParam(160, '7');  // the USB update password, one character per parameter
  // An ordinary parameter as a counterpart: its value has to appear, which shows that the masking
  // does not simply cover everything.
  device->SetSysParam(3, 77);
  CString text;
  device->FormatSysParams(text);
  EXPECT_NE(text.Find("3=77\n"), -1);
  // Index 34 is the low half of level 1, the password set by the profile above.
  EXPECT_NE(text.Find("34=****\n"), -1);
  EXPECT_NE(text.Find("160=****\n"), -1);
  // The four digit numbers are built-in passwords small enough to fit in the low half, so unmasked
  // they would appear as a whole after the equals sign. 4719 is not among them because the profile
  // replaces it. 55 is the character code of '7', the form in which parameter 160 would be
  // printed.
  for (const char* secret : {"424242", "=8305", "=9052", "=6271", "=2947", "=1583", "=55"}) {
    EXPECT_EQ(text.Find(secret), -1) << secret;
  }
  for (int index = 0; index < 256; ++index) {
    // Indexes 112 to 147 form four groups of nine. The first of each group, 112, 121, 130 and 139,
    // is not secret; the eight after it are.
    const bool jumpPassword = index >= 112 && index < 148 && (index - 112) % 9 != 0;
    const bool secret = (index >= 32 && index <= 43) || (index >= 160 && index <= 175) || jumpPassword;
    EXPECT_EQ(CDeviceBase::IsSecretSysParam(index), secret) << index;
  }
}

TEST(CompileErrors, ListKeepsOrderAndOwnsEntries) {
  device_test::CDeviceTestEnvironment environment;
  CCompileError errors;
  EXPECT_TRUE(errors.IsEmpty());
  // The two addresses point to no object. They serve only to be recognised again, so the list has
  // to store and return them without reading through them.
  auto* screen = reinterpret_cast<CScreenBase*>(0x10);
  auto* control = reinterpret_cast<CControlBase*>(0x20);
  const POSITION first = errors.AddCode10(screen, control);
  errors.AddCode1(screen, control);
  errors.AddItem(151, 0x00020004, nullptr, nullptr);
  ASSERT_EQ(errors.GetCount(), 3);
  EXPECT_EQ(errors.GetAt(first)->code, 10);
  EXPECT_EQ(errors.GetAt(first)->owner, screen);
  POSITION p = errors.GetHeadPosition();
  // GetNext returns the entry at the position and then moves the position on. This call passes
  // over the first entry, already checked through the position AddCode10 returned.
  errors.GetNext(p);
  EXPECT_EQ(errors.GetNext(p)->code, 1);
  EXPECT_EQ(errors.GetNext(p)->value, 0x00020004);
  // A null position gives a null entry, so the result may be tested without checking the position
  // first.
  EXPECT_EQ(errors.GetAt(nullptr), nullptr);

  CString action;
  CCompileError::GetActionText(10, action);
  EXPECT_EQ(action, "Delete directly");
  EXPECT_EQ(CCompileError::GetActionColor(10), 0xCCD0FFu);
  CCompileError::GetActionText(1, action);
  EXPECT_EQ(action, "Jump modify");
  EXPECT_EQ(CCompileError::GetActionColor(1), 0xFFCCAAu);
  errors.RemoveAll();
  EXPECT_TRUE(errors.IsEmpty());
}

TEST(CompileErrors, MessagesAndLocations) {
  struct Case {
    int code;
    // The meaning depends on the code: a variant of the wording for 5 and 6, an ID or a length for
    // others, and for 140, 151 and 160 two numbers packed into the low and high 16 bits.
    int value;
    const char* location;  // null: a control error, located by its screen and control
    const char* english;
    const char* chinese;  // UTF-8
  };
  // For 151 the halves count from 0 and are shown from 1: 0x00020004 has 4 low and 2 high, giving
  // ID 5, detail 3. Codes 110 and 200 show their ID unchanged. For 140 the low half names the
  // first register and the high half the second; 9 has no name and leaves that place empty. For
  // 160 the low half is the current number and the high half the maximum.
  const Case cases[] = {
      {1, 0, nullptr, "Register Address Error", "寄存器地址错误"},
      {5, 1, nullptr, "Maximum value address and data address cannot be the same", "最大值地址不能与数据地址相同"},
      {5, 0, nullptr, "Maximum address error", "最大值地址错误"},
      {6, 2, nullptr, "Maximum value address and minimum value address cannot be the same",
       "最大值地址不能与最小值地址相同"},
      {7, 0, nullptr, "Coil Address Error (Display Control)", "线圈地址错误 (显示控制)"},
      {171, 0, nullptr, "The vertical coordinate min of the history curve cannot be empty.",
       "历史曲线的纵坐标最小值不能为空。"},
      {104, 0, "Permission Control Register", "Permission Control Register (Data Address Error)",
       "权限控制寄存器（数据地址错误）"},
      {110, 12, "Alarm", "Alarm settings (ID 12, Data Address Error)", "报警设置（ID 12，数据地址错误）"},
      {130, 1200, "Formula",
       "Formula save length is too long (current: 1200, max: 960), please reduce the number of formula or the number "
       "of formula var.",
       "配方保存长度过长（当前：1200，最大：960），请减少配方数量或配方变量数量。"},
      {140, (3 << 16) | 1, "System control register",
       "The Control Register cannot be set to the same address! (Bright Control Register, Touch Control Register)",
       "控制寄存器不能设置为同一地址！（亮度控制寄存器，触摸控制寄存器）"},
      {140, (9 << 16) | 0, "System control register",
       "The Control Register cannot be set to the same address! (Page Control Register, )",
       "控制寄存器不能设置为同一地址！（页面控制寄存器，）"},
      {150, 0, "Customized print settings", "Customized printing of trigger data (ID 1, Data Address Error)",
       "自定义打印的触发数据（ID 1，数据地址错误）"},
      {151, 0x00020004, "Customized print settings",
       "Customized printing of detailed data(ID 5, Detail 3, Data Address Error)",
       "自定义打印的明细数据（ID 5，明细 3，数据地址错误）"},
      {160, (2 << 16) | 3, "Screen:[]", "Maximum number of alarm bars exceeded (current: 3, max: 2)",
       "报警条数量超过上限（当前：3，最大：2）"},
      {190, 0, "Data Link Settings", "Dest data address error", "目标数据地址错误"},
      {200, 4, "Save Data", "Save data settings (ID 4, Title Data Error)", "数据保存设置（ID 4，标题数据错误）"},
  };
  for (int chinese = 0; chinese <= 1; ++chinese) {
    // A new environment for each pass switches the language, since the formatting functions take
    // no language argument.
    device_test::CDeviceTestEnvironment environment(chinese);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.code << " chinese " << chinese);
      const tagCompileErrorEntry entry{nullptr, nullptr, c.code, c.value};
      CString message;
      CCompileError::FormatErrorMessage(entry, message);
      // Messages come out in the ANSI code page, so the expected UTF-8 text is converted before
      // the comparison.
      EXPECT_EQ(std::string(message), chinese ? platform::Utf8ToAnsi(c.chinese) : std::string(c.english));
      CString location;
      // The return value separates the two kinds of error: FALSE means that the entry has no place
      // in the project settings and is located by its screen and control.
      EXPECT_EQ(CCompileError::FormatProjectLocation(entry, location) != FALSE, c.location != nullptr);
      if (!c.location) continue;
      if (chinese) {
        // The table holds the location in English only, so in Chinese it is merely required to be
        // there.
        EXPECT_FALSE(location.IsEmpty());
      } else {
        EXPECT_EQ(location, c.location);
      }
    }
  }
}
