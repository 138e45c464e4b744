/*
 * Pins down how `CString` and `CStringW` format, cut, search, edit, compare and convert text. The
 * narrow string holds bytes in the ANSI code page, which the tests take to be GBK except where one
 * switches it. In GBK the second byte of a character can equal an ASCII letter, bracket or
 * backslash, so searches and case changes must step by characters, and the fixtures are chosen to
 * catch code that steps by bytes. The wide string counts UTF-16 units instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/CodePage.h"
#include "platform/win/String.h"

namespace {

// The arguments end up in a C variable argument list, so each must be of a type that printf takes:
// pass `c_str()`, not a string object.
template <typename... Args>
CString Formatted(const char* format, Args... args) {
  CString text;
  text.Format(format, args...);
  return text;
}

// GBK characters whose trail byte is an ASCII character that paths and names care about.
const char kTrailBackslash[] = "\x95\x5C";  // 昞
const char kTrailBracket[] = "\x81\x5B";    // 乕
const char kTrailLowerA[] = "\x81\x61";     // 乤
const char kTrailLowerZ[] = "\x81\x7A";     // 亃
const char kTrailUpperA[] = "\x82\x41";     // 侫

// Joins pieces written as separate literals. A hex escape takes in all hex digits that follow it,
// so a letter such as b directly after one would become part of the byte.
std::string Gbk(std::initializer_list<const char*> pieces) {
  std::string text;
  for (const char* piece : pieces) text += piece;
  return text;
}

}  // namespace

TEST(String, FormatFollowsPrintf) {
  const std::string longText(300, 'x');
  const struct {
    CString actual;
    std::string expected;
  } cases[] = {
      {Formatted("%s|%d|%u", "ab", -3, 4000000000u), "ab|-3|4000000000"},
      {Formatted("%X %02X %08X", 0xBEEFu, 5u, 0x1A2Bu), "BEEF 05 00001A2B"},
      {Formatted("%o %g %.2f %.3f", 8u, 0.5, 3.14159, 2.0), "10 0.5 3.14 2.000"},
      {Formatted("%ld %lu", -7L, 7UL), "-7 7"},
      {Formatted("[%s]", longText.c_str()), "[" + longText + "]"},  // longer than the first try
      {Formatted("%s", "\xB1\xED\xC4\xDC"), "\xB1\xED\xC4\xDC"},     // 表能 passes through as bytes
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual.Str(), c.expected);

  CString text("n=");
  text.AppendFormat("%d,", 1);
  text.AppendFormat("%s", "two");
  EXPECT_EQ(text, "n=1,two");
}

// Out-of-range arguments are clamped, never an error: a negative count gives nothing, a negative
// start counts as 0 and a start past the end gives an empty string. With INT_MAX for both start
// and count, adding them before clamping would overflow.
TEST(String, PiecesAreClampedToTheText) {
  const CString text("abcdef");
  const struct {
    CString actual;
    const char* expected;
  } cases[] = {
      {text.Left(3), "abc"},         {text.Left(-1), ""},         {text.Left(99), "abcdef"},
      {text.Mid(2), "cdef"},         {text.Mid(-5), "abcdef"},    {text.Mid(99), ""},
      {text.Mid(2, 2), "cd"},        {text.Mid(4, 99), "ef"},     {text.Mid(1, -1), ""},
      {text.Mid(INT_MAX, INT_MAX), ""}, {text.Right(2), "ef"},    {text.Right(99), "abcdef"},
      {text.Right(-1), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
  // Reading at the length gives the terminator, and the index -1 gives a null too instead of the
  // byte before the text.
  EXPECT_EQ(text.GetAt(6), '\0');
  EXPECT_EQ(text[-1], '\0');
}

// A start at or past the end finds nothing, and a negative start searches from 0. Empty search
// text is found at the start itself, while an empty set of characters is never found.
TEST(String, SearchFindsPositionsOrMinusOne) {
  const CString text("abcabc");
  const struct {
    int actual;
    int expected;
  } cases[] = {
      {text.Find('c'), 2},     {text.Find('c', 3), 5},    {text.Find('c', 6), -1},  {text.Find('a', 99), -1},
      {text.Find("bc", 2), 4}, {text.Find("zz"), -1},     {text.Find("", 2), 2},    {text.Find("abc", -4), 0},
      {text.ReverseFind('b'), 4}, {text.ReverseFind('z'), -1}, {text.FindOneOf("xc"), 2}, {text.FindOneOf(""), -1},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
}

// Replace and Remove return how many changes they made, Insert and Delete the new length.
TEST(String, EditsReportWhatTheyChanged) {
  CString path("a.b.c");
  EXPECT_EQ(path.Replace('.', '/'), 2);
  EXPECT_EQ(path, "a/b/c");

  CString runs("aaa");
  EXPECT_EQ(runs.Replace("aa", "b"), 1);  // matches do not overlap
  EXPECT_EQ(runs, "ba");
  // Empty search text matches nothing; otherwise the replacement would have no end.
  EXPECT_EQ(runs.Replace("", "x"), 0);
  EXPECT_EQ(runs.Replace("ba", ""), 1);
  EXPECT_TRUE(runs.IsEmpty());

  CString growing("x-x");
  EXPECT_EQ(growing.Replace("x", "xx"), 2);  // replacement text is not searched again
  EXPECT_EQ(growing, "xx-xx");

  CString spaced("a b  c");
  EXPECT_EQ(spaced.Remove(' '), 3);
  EXPECT_EQ(spaced, "abc");
  // Positions are clamped to the text, so 99 appends and -3 inserts at the front.
  EXPECT_EQ(spaced.Insert(99, "!"), 4);
  EXPECT_EQ(spaced.Insert(-3, '>'), 5);
  EXPECT_EQ(spaced, ">abc!");
  EXPECT_EQ(spaced.Delete(1, 99), 1);
  // A position past the end deletes nothing and returns the length unchanged.
  EXPECT_EQ(spaced.Delete(5), 1);
  EXPECT_EQ(spaced, ">");
}

// A string argument is a set of characters, not a suffix: trimming x and y from the right of xyaxy
// stops at the a.
TEST(String, TrimRemovesWhitespaceOrTheGivenCharacters) {
  const struct {
    CString actual;
    const char* expected;
  } cases[] = {
      {CString("  \t a b \r\n").Trim(), "a b"},
      {CString("  a ").TrimLeft(), "a "},
      {CString("  a ").TrimRight(), "  a"},
      {CString("xxaxx").TrimLeft('x'), "axx"},
      {CString("xyaxy").TrimRight("xy"), "xya"},
      {CString("--a--").Trim('-'), "a"},
      {CString("   ").Trim(), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(String, TokenizeSkipsEmptyTokensAndEndsWithMinusOne) {
  const CString text(",a,,bc,");
  std::vector<std::string> tokens;
  int position = 0;
  // Tokenize moves `position` along and sets it to -1 when no token is left, so the loop tests the
  // position and not whether the token is empty.
  for (CString token = text.Tokenize(",", position); position != -1; token = text.Tokenize(",", position))
    tokens.push_back(token.Str());
  EXPECT_EQ(tokens, (std::vector<std::string>{"a", "bc"}));

  position = 0;
  EXPECT_EQ(text.Tokenize("", position), ",a,,bc,");  // no delimiters: the rest in one piece
  EXPECT_EQ(text.Tokenize("", position), "");
  EXPECT_EQ(position, -1);

  EXPECT_EQ(CString("12ab3").SpanIncluding("0123456789"), "12");
  EXPECT_EQ(CString("name=value").SpanExcluding("=:"), "name");
}

// A lead byte such as 0xB1 would be negative as a signed char and sort before ASCII; compared as
// unsigned it comes after z.
TEST(String, ComparisonIsByUnsignedBytesAndNoCaseFoldsAscii) {
  EXPECT_LT(CString("z").Compare("\xB1\xED"), 0);  // a lead byte sorts after ASCII
  EXPECT_EQ(CString("abc").Compare("abc"), 0);
  EXPECT_GT(CString("abd").Compare("abc"), 0);
  EXPECT_LT(CString("ABC").CompareNoCase("abd"), 0);
  EXPECT_EQ(CString("Tavolex.INI").CompareNoCase("tavolex.ini"), 0);
  EXPECT_EQ(CString("b").Collate("a"), 1);

  const CString a("a");
  EXPECT_TRUE(a == "a");
  EXPECT_TRUE("a" == a);
  EXPECT_TRUE(a != "b");
  EXPECT_TRUE(a < "b");
  EXPECT_TRUE("0" < a);
  EXPECT_EQ(a + "b" + 'c' + CString("d"), "abcd");
  EXPECT_EQ('>' + a, ">a");
  EXPECT_EQ("<" + a, "<a");
}

// Writing goes straight into the string's buffer, so its length is out of date until
// ReleaseBuffer, which looks for the terminator or takes the length given.
TEST(String, BufferIsSharedUntilReleased) {
  CString text("abc");
  char* buffer = text.GetBuffer(10);
  std::strcpy(buffer, "hello");
  text.ReleaseBuffer();
  EXPECT_EQ(text, "hello");

  text.GetBuffer();
  text.ReleaseBuffer(2);
  EXPECT_EQ(text, "he");
  text.GetBuffer();
  text.ReleaseBuffer(99);  // clamped to the buffer
  EXPECT_EQ(text, "he");

  // The three bytes are copied without a terminator, so the string itself must have one after them
  // for ReleaseBuffer to find.
  std::memcpy(text.GetBufferSetLength(3), "xyz", 3);
  text.ReleaseBuffer();
  EXPECT_EQ(text, "xyz");
}

// Checks the constants themselves: with wrong bytes the tests below could pass without meeting the
// case they are for.
TEST(String, GbkFixturesAreTheIntendedCharacters) {
  EXPECT_EQ(platform::AnsiToWide(Gbk({kTrailBackslash, kTrailBracket, kTrailLowerA, kTrailLowerZ, kTrailUpperA})),
            u"\u661E\u4E55\u4E64\u4E83\u4FAB");  // 昞乕乤亃侫
}

TEST(String, SearchNeverMatchesAGbkTrailByte) {
  // dir\昞 : the only separator is at 3; the character's trail byte (at 5) is also 0x5C.
  const CString path(Gbk({"dir\\", kTrailBackslash}));
  EXPECT_EQ(path.ReverseFind('\\'), 3);
  EXPECT_EQ(path.Find('\\', 4), -1);
  EXPECT_EQ(path.Find("\\", 4), -1);
  EXPECT_EQ(path.Mid(path.ReverseFind('\\') + 1), kTrailBackslash);

  // Two characters of two bytes each put the real bracket at 4. A byte search would stop at 1,
  // inside the first character.
  const CString brackets(Gbk({kTrailBracket, kTrailBackslash, "["}));
  EXPECT_EQ(brackets.Find('['), 4);
  EXPECT_EQ(brackets.FindOneOf("[\\"), 4);
  EXPECT_EQ(brackets.Find("\x5B\x95"), -1);  // straddles two characters

  CString separators(Gbk({"a\\", kTrailBackslash, "\\b"}));
  EXPECT_EQ(separators.Replace('\\', '/'), 2);
  EXPECT_EQ(separators, Gbk({"a/", kTrailBackslash, "/b"}).c_str());
  CString withSlash(Gbk({kTrailBackslash, "\\"}));
  EXPECT_EQ(withSlash.Replace("\\", "/"), 1);
  EXPECT_EQ(withSlash.Remove('/'), 1);
  // Only the separator at the end goes; the last byte of the character before it looks the same
  // and has to stay.
  EXPECT_EQ(withSlash.TrimRight('\\'), kTrailBackslash);
  EXPECT_EQ(CString(Gbk({kTrailBackslash, "x"})).SpanExcluding("\\"), Gbk({kTrailBackslash, "x"}).c_str());
}

// The trail bytes here equal a, z and A, so changing case byte by byte would turn them into other
// characters.
TEST(String, CaseChangesLeaveGbkTrailBytesAlone) {
  CString upper(Gbk({"ab", kTrailLowerA, kTrailLowerZ}));
  EXPECT_EQ(upper.MakeUpper(), Gbk({"AB", kTrailLowerA, kTrailLowerZ}).c_str());
  CString lower(Gbk({"AB", kTrailUpperA}));
  EXPECT_EQ(lower.MakeLower(), Gbk({"ab", kTrailUpperA}).c_str());

  // 乤 and the character with trail 'A' differ although their bytes differ only in case.
  EXPECT_NE(CString(kTrailLowerA).CompareNoCase("\x81\x41"), 0);

  // Reversing moves whole characters, so the two bytes of the middle one keep their order.
  CString reversed(Gbk({"a", kTrailBackslash, "b"}));
  EXPECT_EQ(reversed.MakeReverse(), Gbk({"b", kTrailBackslash, "a"}).c_str());
}

// In a single-byte code page each byte is a character, so the backslash at 5 now counts and the
// second byte of the other fixture changes case. The code page is global, so it is set back before
// the results are checked.
TEST(String, SingleByteCodePageSearchesEveryByte) {
  platform::SetAnsiCodePage(1252);
  const CString path(Gbk({"dir\\", kTrailBackslash}));
  const int found = path.ReverseFind('\\');
  CString upper(kTrailLowerA);
  upper.MakeUpper();
  platform::SetAnsiCodePage(0);
  EXPECT_EQ(found, 5);
  // Two literals, because A is a hex digit and would otherwise join the escape.
  EXPECT_EQ(upper, "\x81" "A");
}

TEST(String, ChineseTextConvertsBetweenNarrowAndWide) {
  const CString narrow(u"表能 OK");
  EXPECT_EQ(narrow, "\xB1\xED\xC4\xDC OK");
  const CStringW wide(narrow);
  EXPECT_EQ(wide.Str(), u"表能 OK");
  EXPECT_EQ(CString(wide), narrow);
  EXPECT_EQ(CString(u"\uAC00x"), "?x");  // Hangul has no GBK code
  // The count is in UTF-16 units of the source: 1 gives one character, which takes two bytes.
  EXPECT_EQ(CString(u"表能", 1), "\xB1\xED");

  CString assigned;
  assigned = u"能";
  EXPECT_EQ(assigned, "\xC4\xDC");
  CStringW back;
  back = "\xB1\xED";
  EXPECT_EQ(back, u"表");
}

// Two Chinese characters, a comma and three letters make 6 units, where the GBK form has 8 bytes.
TEST(StringW, CoreMembersCountUtf16Units) {
  CStringW text(u"  表能,abc  ");
  text.Trim();
  EXPECT_EQ(text.GetLength(), 6);
  EXPECT_EQ(text.Find(u','), 2);
  EXPECT_EQ(text.Find(u"bc", 3), 4);
  EXPECT_EQ(text.Find(u'a', 99), -1);
  EXPECT_EQ(text.ReverseFind(u'表'), 0);
  EXPECT_EQ(text.Left(2), u"表能");
  EXPECT_EQ(text.Mid(3, 99), u"abc");
  EXPECT_EQ(text.Right(-2), u"");
  EXPECT_EQ(text.GetAt(6), 0);

  CStringW upper(text);
  EXPECT_EQ(upper.MakeUpper(), u"表能,ABC");
  EXPECT_EQ(upper.CompareNoCase(u"表能,abc"), 0);
  EXPECT_LT(text.Compare(u"表能,abd"), 0);
  EXPECT_EQ(upper.Replace(u"ABC", u"x"), 1);
  EXPECT_EQ(upper.Replace(u',', u';'), 1);
  EXPECT_EQ(upper + u"!" + u'?', u"表能;x!?");

  WCHAR* buffer = upper.GetBuffer(10);
  // Ends the text after its first character; ReleaseBuffer then stops there.
  buffer[1] = 0;
  upper.ReleaseBuffer();
  EXPECT_EQ(upper, u"表");
}
