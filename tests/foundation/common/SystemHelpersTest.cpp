/*
 * Checks small helpers for monitors, GUID texts, input method state and text conversion. The
 * display and input method tests set simulated platform state first and then read it back.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "foundation/common/SystemHelpers.h"
#include "platform/win/DisplayModel.h"
#include "platform/win/Ime.h"
#include "platform/win/String.h"

TEST(SystemHelpers, MonitorUnderAPoint) {
  platform::ResetDisplay();  // one 1920 x 1080 display
  EXPECT_EQ(FindMonitorIndex(0, 0), 0);
  EXPECT_EQ(FindMonitorIndex(1919, 1079), 0);
  // The right and bottom edges are exclusive: 1919 is the last column of a 1920 wide display.
  EXPECT_EQ(FindMonitorIndex(1920, 10), -1);
  EXPECT_EQ(FindMonitorIndex(-1, 10), -1);

  ASSERT_TRUE(platform::SetDisplay({{RECT{0, 0, 1920, 1080}}, {RECT{1920, 0, 3200, 1024}}}));
  EXPECT_EQ(FindMonitorIndex(2000, 500), 1);
  // The row would fit the first monitor, but the column lies on the second, which ends at 1024.
  EXPECT_EQ(FindMonitorIndex(2000, 1050), -1);
  platform::ResetDisplay();
}

TEST(SystemHelpers, GuidTextIsUpperCaseHexInFiveGroups) {
  char first[37] = {};
  char second[37] = {};
  FormatGuid(first);
  FormatGuid(second);
  // 32 hex digits and 4 hyphens; the buffer's 37th byte is for the terminator.
  ASSERT_EQ(std::strlen(first), 36u);
  for (int i = 0; i < 36; ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      EXPECT_EQ(first[i], '-');
    } else {
      EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(first[i])) && !std::islower(first[i])) << first;
    }
  }
  EXPECT_STRNE(first, second);
}

// The switch acts on the window it is given and on no other.
TEST(SystemHelpers, InputMethodSwitchFollowsTheWindow) {
  HWND window = reinterpret_cast<HWND>(0x1234);
  HWND other = reinterpret_cast<HWND>(0x5678);
  SetImeOpen(other, FALSE);
  SetImeOpen(window, TRUE);
  EXPECT_TRUE(platform::IsImeOpen(window));
  EXPECT_FALSE(platform::IsImeOpen(other));
  SetImeOpen(window, FALSE);
  EXPECT_FALSE(platform::IsImeOpen(window));
}

// The result replaces what the string held; what the code page cannot hold becomes '?'.
TEST(SystemHelpers, WideToAnsiStringUsesTheCodePage) {
  struct Case {
    std::u16string wide;
    const char* ansi;
  };
  // The literal is split before "A" because A is a hex digit and would otherwise be read as part
  // of \xE5.
  const Case cases[] = {
      {u"", ""}, {u"A", "A"}, {u"\u5B8B\u4F53A", "\xCB\xCE\xCC\xE5" "A"}, {u"a\u0E01b", "a?b"}};
  for (const Case& c : cases) {
    CString text("old text");
    WideToAnsiString(c.wide.c_str(), text);
    EXPECT_EQ(text, c.ansi) << c.ansi;
  }
}
