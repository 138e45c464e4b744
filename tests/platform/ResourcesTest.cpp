// Look-up and string loading over the resource image that the build links into this test
// executable (fixtures/resources/platform_test.res.txt).
#include <gtest/gtest.h>

#include <string>

#include "platform/win/CodePage.h"
#include "platform/win/LastError.h"
#include "platform/win/Locale.h"
#include "platform/win/Resources.h"

namespace {

// Holds the thread's UI language for one scope. The destructor sets 0 instead of the language
// found on entry, so guards do not nest: once an inner one ends, the outer one's choice is gone
// too.
class UILanguage {
 public:
  explicit UILanguage(LANGID language) { SetThreadUILanguage(language); }
  ~UILanguage() { SetThreadUILanguage(0); }
};

// A null handle becomes the text "(none)", so a failed look-up shows up as an ordinary mismatch in
// the comparison. The length comes from SizeofResource, because resource bytes are not promised a
// terminating zero.
std::string ResourceText(HRSRC resource) {
  if (!resource) return "(none)";
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, resource)));
  return std::string(bytes, SizeofResource(nullptr, resource));
}

}  // namespace

TEST(Resources, LoadStringGivesTheTextOfTheUILanguage) {
  struct Case {
    LANGID language;
    UINT id;
    const char* utf8;
  } const cases[] = {
      {LANG_ENGLISH_US, 100, "Cancel"},
      {LANG_CHINESE_SIMPLIFIED, 100, "取消"},
      {LANG_ENGLISH_US, 17, "Tab\there"},
      {LANG_CHINESE_SIMPLIFIED, 17, "制表\t符"},
      {LANG_CHINESE_SIMPLIFIED, 101, "语言已更改，请重新启动本软件。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    UILanguage language(c.language);
    char narrow[64] = {};
    // The return value counts code units without the terminator, so the same text has two lengths:
    // 取消 gives 4 bytes in the ANSI call, two for each character, and 2 units in the wide one.
    const std::string ansi = platform::Utf8ToAnsi(c.utf8);
    EXPECT_EQ(LoadStringA(nullptr, c.id, narrow, sizeof narrow), static_cast<int>(ansi.size()));
    EXPECT_EQ(std::string(narrow), ansi);
    WCHAR wide[64] = {};
    const std::u16string expected = platform::Utf8ToWide(c.utf8);
    EXPECT_EQ(LoadStringW(nullptr, c.id, wide, 64), static_cast<int>(expected.size()));
    EXPECT_EQ(std::u16string(wide), expected);
  }
}

TEST(Resources, LoadStringTruncatesWithoutSplittingACharacter) {
  UILanguage english(LANG_ENGLISH_US);
  // Filled with x and no zero, so the comparison below holds only if the call writes the
  // terminator itself. Five bytes take four letters of "Cancel" and that zero.
  char narrow[5] = {'x', 'x', 'x', 'x', 'x'};
  EXPECT_EQ(LoadStringA(nullptr, 100, narrow, sizeof narrow), 4);
  EXPECT_STREQ(narrow, "Canc");
  // The wide call takes its size in characters, not bytes: 3 means two letters and the terminator.
  WCHAR wide[3] = {};
  EXPECT_EQ(LoadStringW(nullptr, 100, wide, 3), 2);
  EXPECT_EQ(std::u16string(wide), u"Ca");

  // A second guard in the same scope simply replaces the language; both destructors later set 0,
  // so their order does not matter.
  UILanguage chinese(LANG_CHINESE_SIMPLIFIED);
  char gbk[4] = {};  // room for 3 bytes: the first character (2 bytes), not half the second
  EXPECT_EQ(LoadStringA(nullptr, 100, gbk, sizeof gbk), 2);
  EXPECT_EQ(std::string(gbk), platform::Utf8ToAnsi("取"));
}

TEST(Resources, LoadStringOfAMissingIdGivesZeroAndAnEmptyBuffer) {
  UILanguage english(LANG_ENGLISH_US);
  // String tables are stored in blocks of 16 and an id's block is id / 16 + 1, so 102 lies in
  // block 7 beside 100 and 101. 70000 does not fit in the 16 bits of a resource id.
  for (UINT id : {102u /* empty entry of an existing block */, 4000u /* no such block */, 70000u}) {
    // Starts with other text, so an empty result proves that the failing call wrote the zero.
    char narrow[8] = "junk";
    EXPECT_EQ(LoadStringA(nullptr, id, narrow, sizeof narrow), 0) << id;
    EXPECT_STREQ(narrow, "") << id;
    WCHAR wide[8] = {u'j', 0};
    EXPECT_EQ(LoadStringW(nullptr, id, wide, 8), 0) << id;
    EXPECT_EQ(wide[0], 0) << id;
  }
}

TEST(Resources, LoadStringWWithSizeZeroPointsIntoTheResource) {
  UILanguage chinese(LANG_CHINESE_SIMPLIFIED);
  const WCHAR* text = nullptr;
  // With size 0 the buffer argument is taken as the address of a pointer, hence the cast. The text
  // is not zero-terminated there, so the returned length, 2, is what bounds it below.
  ASSERT_EQ(LoadStringW(nullptr, 100, reinterpret_cast<LPWSTR>(&text), 0), 2);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text, 2), u"取消");
  const WCHAR* again = nullptr;
  LoadStringW(nullptr, 100, reinterpret_cast<LPWSTR>(&again), 0);
  EXPECT_EQ(again, text);  // the same bytes, not a copy
}

TEST(Resources, FindResourceExIsLanguageExactWhileFindResourceFallsBack) {
  UILanguage english(LANG_ENGLISH_US);
  // FindResourceEx takes the type before the name, while FindResource takes the name first. The
  // language named in the call wins here although the thread's UI language is English.
  EXPECT_EQ(ResourceText(FindResourceEx(nullptr, "BIN", MAKEINTRESOURCE(500), LANG_CHINESE_SIMPLIFIED)), "chinese");
  EXPECT_EQ(ResourceText(FindResourceEx(nullptr, "BIN", MAKEINTRESOURCE(500), LANG_ENGLISH_US)), "english");

  // Cleared first, so that an error left by an earlier call cannot satisfy the check.
  SetLastError(0);
  // 501 does exist, as the neutral entry found by the table below, so the error names the language
  // and not the name as missing.
  EXPECT_EQ(FindResourceEx(nullptr, "BIN", MAKEINTRESOURCE(501), LANG_CHINESE_SIMPLIFIED), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_LANG_NOT_FOUND);

  struct Case {
    LANGID uiLanguage;
    WORD name;
    const char* expected;
  } const cases[] = {
      {LANG_ENGLISH_US, 500, "english"},          // the UI language
      {LANG_CHINESE_SIMPLIFIED, 500, "chinese"},  // the UI language
      {LANG_CHINESE_SIMPLIFIED, 501, "neutral"},  // then neutral
      {LANG_ENGLISH_US, 502, "chinese"},          // then any language
  };
  // Each row goes one step further down the fallback. 502 has neither an English nor a neutral
  // entry, so under English the Chinese one is returned.
  for (const Case& c : cases) {
    UILanguage language(c.uiLanguage);
    EXPECT_EQ(ResourceText(FindResource(nullptr, MAKEINTRESOURCE(c.name), "BIN")), c.expected)
        << c.name << " in " << c.uiLanguage;
    // Language 0 asks for the same choice.
    EXPECT_EQ(ResourceText(FindResourceEx(nullptr, "BIN", MAKEINTRESOURCE(c.name), 0)), c.expected);
  }
}

TEST(Resources, NamesAndTypesMatchAsOnThePlatform) {
  UILanguage english(LANG_ENGLISH_US);
  // "#500" is the string form of the integer id 500, and names and types compare without regard to
  // case: "bin" finds "BIN".
  EXPECT_EQ(ResourceText(FindResource(nullptr, "#500", "bin")), "english");
  EXPECT_EQ(ResourceText(FindResource(nullptr, "Layout", "Xml")), "<layout/>");
  EXPECT_EQ(ResourceText(FindResource(nullptr, MAKEINTRESOURCE(503), RT_RCDATA)), "english");
  // The executable's own handle and a null module lead to the same resources.
  EXPECT_EQ(ResourceText(FindResource(GetModuleHandle(nullptr), MAKEINTRESOURCE(500), "BIN")), "english");
}

TEST(Resources, FailedLookUpsSayWhatIsMissing) {
  // Each row spoils one argument of a look-up that otherwise resembles a good one, so the error
  // can be tied to that argument.
  struct Case {
    HMODULE module;
    const char* type;
    LPCSTR name;
    DWORD error;
  } const cases[] = {
      {nullptr, "NOPE", MAKEINTRESOURCE(500), ERROR_RESOURCE_TYPE_NOT_FOUND},
      {nullptr, "BIN", MAKEINTRESOURCE(9999), ERROR_RESOURCE_NAME_NOT_FOUND},
      {nullptr, "BIN", nullptr, ERROR_INVALID_PARAMETER},
      {reinterpret_cast<HMODULE>(0x1234), "BIN", MAKEINTRESOURCE(500), ERROR_INVALID_HANDLE},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(FindResource(c.module, c.name, c.type), nullptr) << c.type;
    EXPECT_EQ(GetLastError(), c.error) << c.type;
  }
}

TEST(Resources, OnlyTheRunningExecutableIsAModule) {
  EXPECT_NE(GetModuleHandle(nullptr), nullptr);
  EXPECT_EQ(GetModuleHandle(nullptr), GetModuleHandleA(nullptr));
  SetLastError(0);
  EXPECT_EQ(GetModuleHandle("TavolexResource.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST(Resources, AMalformedImageIsRefusedAndAddsNothing) {
  static const unsigned char notAnImage[16] = {'T', 'V', 'R', 'I', 9, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0};
  // Capturing has to start before the call that writes the message, and GetCapturedStderr ends it,
  // so the two calls must stay paired.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(platform::RegisterResourceImage(notAnImage, sizeof notAnImage));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("malformed"), std::string::npos);
}
