#include <gtest/gtest.h>

#include <string>

#include "platform/win/CodePage.h"
#include "platform/win/LastError.h"

namespace {
// 宋体 and 黑体, the two Chinese font names that project files store in GBK.
const std::string kSongTiGbk = "\xCB\xCE\xCC\xE5";
const std::u16string kSongTi = u"\u5B8B\u4F53";
}  // namespace

TEST(CodePage, AnsiIsGbkUnlessTheEnvironmentSaysOtherwise) {
  EXPECT_EQ(GetACP(), 936u);  // the test environment sets TAVOLEX_CODEPAGE=936
  EXPECT_TRUE(IsDBCSLeadByte(0xCB));
  EXPECT_FALSE(IsDBCSLeadByte('A'));
}

TEST(CodePage, GbkTextRoundTrips) {
  WCHAR wide[8] = {};
  ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, kSongTiGbk.c_str(), -1, wide, 8), 3);  // with the terminator
  EXPECT_EQ(std::u16string(wide), kSongTi);

  char bytes[8] = {};
  BOOL usedDefault = TRUE;
  ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, -1, bytes, 8, nullptr, &usedDefault), 5);
  EXPECT_EQ(std::string(bytes), kSongTiGbk);
  EXPECT_FALSE(usedDefault);
}

TEST(CodePage, UnmappableCharactersGiveTheDefaultCharacterAndTheFlag) {
  const std::u16string text = u"A\uAC00\U0001F600B";  // Hangul has no GBK code; nor has the emoji pair
  BOOL usedDefault = FALSE;
  char bytes[16] = {};
  const int written = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), bytes, 16, "#",
                                          &usedDefault);
  EXPECT_EQ(std::string(bytes, written), "A##B");
  EXPECT_TRUE(usedDefault);

  bool flag = false;
  EXPECT_EQ(platform::WideToAnsi(u"\uAC00", CP_ACP, &flag), "?");
  EXPECT_TRUE(flag);
}

TEST(CodePage, SizesAndErrorsFollowThePlatformConvention) {
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, nullptr, 0), 3);  // size query
  WCHAR small[2];
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, small, 2), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 0, small, 2), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  BOOL flag = FALSE;
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, nullptr, 0, nullptr, &flag), 0);  // UTF-8 takes no flag
}

TEST(CodePage, InvalidBytesAreReplacedOrRefused) {
  const std::string broken = "A\xCB";  // a lead byte with nothing after it
  WCHAR wide[4] = {};
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, broken.c_str(), 2, wide, 4), 2);
  EXPECT_EQ(wide[1], u'?');
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, broken.c_str(), 2, wide, 4), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
}

TEST(CodePage, CompositeSplitsAccentedLetters) {
  platform::SetAnsiCodePage(1252);
  WCHAR wide[8] = {};
  const int length = MultiByteToWideChar(CP_ACP, MB_COMPOSITE, "\xE9t\xE9", 3, wide, 8);
  platform::SetAnsiCodePage(0);
  EXPECT_EQ(std::u16string(wide, length), u"e\u0301te\u0301");
}

TEST(CodePage, PathsReachTheSystemAsUtf8) {
  EXPECT_EQ(platform::NativePath(("/tmp/" + kSongTiGbk).c_str()), "/tmp/\xE5\xAE\x8B\xE4\xBD\x93");
  EXPECT_EQ(platform::AnsiPathFromNative("/tmp/\xE5\xAE\x8B\xE4\xBD\x93"), "/tmp/" + kSongTiGbk);
}

// A file name with characters GBK lacks keeps them through the system's narrow path: as
// GB18030 sequences, read back by every conversion from the code page, while plain texts
// still show the loss ("?" and the flag) that the project's Unicode strings rely on.
TEST(CodePage, FileNamesKeepCharactersGbkLacks) {
  const std::string native = "/tmp/\xE6\xB5\x8B\xE8\xAF\x95\xE9\xBF\x8F\xF0\x9F\x98\x80.RVLM";  // 测试鿏😀
  const std::string ansi = platform::AnsiPathFromNative(native);
  EXPECT_EQ(ansi.find('?'), std::string::npos);
  EXPECT_EQ(ansi.rfind("/tmp/\xB2\xE2\xCA\xD4", 0), 0u);  // 测试 in GBK
  EXPECT_EQ(platform::NativePath(ansi.c_str()), native);
  EXPECT_EQ(platform::AnsiToWide(ansi), u"/tmp/\u6D4B\u8BD5\u9FCF\U0001F600.RVLM");
  EXPECT_EQ(platform::AnsiToUtf8(ansi), native);

  bool lost = false;
  EXPECT_EQ(platform::WideToAnsi(u"\u9FCF", CP_ACP, &lost), "?");
  EXPECT_TRUE(lost);

  platform::SetAnsiCodePage(1252);
  const std::string latin = platform::AnsiPathFromNative(native);
  platform::SetAnsiCodePage(0);
  EXPECT_EQ(latin, "/tmp/????.RVLM");
}
