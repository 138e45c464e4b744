/*
 * Checks string, number and bounded-copy functions of the Windows C runtime against fixed results,
 * mostly at their limits: exact fit, overflow, null input and bad radix. Each test sets up its own
 * buffers, so the order of the tests does not matter. The copy test reuses one four-byte array, so
 * a content check there belongs to the call just before it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "platform/win/CRuntime.h"

TEST(CRuntime, SnprintfReportsTruncationWithMinusOneAndNoTerminator) {
  const struct {
    const char* text;
    int result;
    std::string written;  // the bytes in the 10-byte buffer, which starts as all '#'
  } cases[] = {
      {"abc", 3, std::string("abc\0######", 10)},
      {"abcdefgh", 8, "abcdefgh##"},   // exactly fits: no terminator
      {"abcdefghij", -1, "abcdefgh##"},  // too long: 8 bytes written, no terminator
  };
  for (const auto& c : cases) {
    char buffer[10];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(_snprintf(buffer, 8, "%s", c.text), c.result) << c.text;
    // Compares all ten bytes by explicit length, since the buffer may hold no terminator; the last
    // two must still be '#'.
    EXPECT_EQ(std::string(buffer, sizeof buffer), c.written) << c.text;
  }
  EXPECT_EQ(_snprintf(nullptr, 0, "%d", 12345), 5);
}

TEST(CRuntime, CaseInsensitiveComparisonFoldsToLowerCaseAsciiOnly) {
  EXPECT_EQ(_stricmp("Tavolex.INI", "tavolex.ini"), 0);
  EXPECT_LT(_stricmp("_", "A"), 0);  // folded to lower case: '_' sorts before 'a'
  EXPECT_GT(_stricmp("abd", "ABC"), 0);
  // 0x81 is a lead byte, so the 0x61 or 0x41 after it is a trail byte and must not be folded as a
  // letter.
  EXPECT_NE(_stricmp("\x81\x61", "\x81\x41"), 0);  // two GBK characters, not one in two cases
  EXPECT_EQ(_strnicmp("abcX", "ABCy", 3), 0);
  EXPECT_NE(_strnicmp("abcX", "ABCy", 4), 0);
  errno = 0;
  EXPECT_EQ(_stricmp(nullptr, "a"), _NLSCMPERROR);
  EXPECT_EQ(errno, EINVAL);

  char text[] = "com3\x81\x61";
  EXPECT_STREQ(_strupr(text), "COM3\x81\x61");
  EXPECT_STREQ(_strlwr(text), "com3\x81\x61");
  EXPECT_EQ(_strupr(nullptr), nullptr);
}

TEST(CRuntime, IntegersFormatInAnyRadix) {
  const struct {
    char* (*format)(int, char*, int);
    int value;
    int radix;
    const char* expected;
  } cases[] = {
      {_itoa, -255, 10, "-255"}, {_itoa, -1, 16, "ffffffff"}, {_itoa, 255, 2, "11111111"},
      {_itoa, 35, 36, "z"},      {_itoa, 0, 10, "0"},         {_itoa, INT_MIN, 10, "-2147483648"},
      {_itoa, 5, 1, ""},         {_itoa, 5, 37, ""},
  };
  for (const auto& c : cases) {
    // Filled beforehand so that radix 1 and 37 must actively write an empty string.
    char buffer[40] = "unchanged";
    EXPECT_STREQ(c.format(c.value, buffer, c.radix), c.expected) << c.value << " radix " << c.radix;
  }
  char buffer[40];
  // Eight digits: the value counts as 32 bits even where long is wider.
  EXPECT_STREQ(_ltoa(-1, buffer, 16), "ffffffff");
  EXPECT_STREQ(_ltoa(-12, buffer, 10), "-12");
  EXPECT_STREQ(_ultoa(4294967295u, buffer, 10), "4294967295");
  EXPECT_STREQ(_ultoa(8, buffer, 8), "10");

  EXPECT_EQ(_atoi64("  -9000000000x"), -9000000000LL);
  EXPECT_EQ(_atoi64("99999999999999999999"), LLONG_MAX);
  EXPECT_EQ(_atoi64(nullptr), 0);
}

TEST(CRuntime, BoundedCopiesRefuseOrTruncate) {
  char small[4];
  EXPECT_EQ(strcpy_s(small, "abc"), 0);
  EXPECT_STREQ(small, "abc");
  EXPECT_EQ(strcpy_s(small, "abcd"), ERANGE);
  EXPECT_STREQ(small, "");
  EXPECT_EQ(strcpy_s(small, nullptr), EINVAL);
  EXPECT_EQ(strcpy_s(nullptr, 4, "a"), EINVAL);

  EXPECT_EQ(strncpy_s(small, "abcdef", 2), 0);
  EXPECT_STREQ(small, "ab");
  // Four characters plus the terminator need five bytes, so the copy is refused and the buffer
  // emptied.
  EXPECT_EQ(strncpy_s(small, "abcdef", 4), ERANGE);
  EXPECT_STREQ(small, "");
  EXPECT_EQ(strncpy_s(small, "abcdef", _TRUNCATE), STRUNCATE);
  EXPECT_STREQ(small, "abc");

  EXPECT_EQ(sprintf_s(small, sizeof small, "%d", 123), 3);
  EXPECT_STREQ(small, "123");
  EXPECT_EQ(sprintf_s(small, sizeof small, "%d", 1234), -1);
  EXPECT_STREQ(small, "");
}
