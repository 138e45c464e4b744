/*
 * Checks the INI file calls of the platform layer by writing files as raw bytes, calling the
 * profile functions and comparing the returned text or the whole file afterwards. The fixture
 * writes the same settings file anew before each test, so changes do not carry over. Read and List
 * wrap the string call with marked buffers, the first for single values and the second for name
 * lists with zero bytes inside. Tests of writing compare the file byte for byte, because comments,
 * order and line ends have to survive.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <dirent.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/win/Profile.h"

namespace {

using namespace std::string_literals;

// Holds one line for each odd case of the reader, among them a second section that differs from
// the first only in case. The list tests depend on the names and their order here, so adding a
// section or key changes their expected text and lengths.
const std::string kSettings =
    "; Tavolex.INI\r\n"
    "[General]\r\n"
    "Name = Tavolex \r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Half=\"open\r\n"
    "Empty=\r\n"
    "NoEquals\r\n"
    "Inline=1 ; not a comment\r\n"
    ";Hidden=1\r\n"
    "#Hash=2\r\n"
    "Dup=first\r\n"
    "Dup=second\r\n"
    "\r\n"
    "[general]\r\n"
    "Only=in the second\r\n"
    "[Numbers]\r\n"
    "Dec=42\r\n"
    "Neg=-17\r\n"
    "Hex=0x1F\r\n"
    "Trail=12abc\r\n"
    "Text=abc\r\n"
    "Blank=\r\n"
    "Plus=+5\r\n";

class Profile : public ::testing::Test {
 protected:
  void SetUp() override {
    m_path = m_folder / "settings.ini";
    test::WriteText(m_path, kSettings);
  }

  std::string Read(const char* section, const char* key, const char* defaultText, DWORD size = 256) {
    // The buffer has one byte more than the call is told of and is filled with '#'. A missing
    // terminator therefore shows up as '#', and index length stays inside the buffer even if the
    // call returns the full size.
    std::vector<char> buffer(size + 1, '#');
    const DWORD length = GetPrivateProfileStringA(section, key, defaultText, buffer.data(), size, m_path.c_str());
    EXPECT_EQ(buffer[length], '\0');
    return std::string(buffer.data(), length);
  }

  // Returns the whole buffer, because zero bytes separate the names and a C string would end at
  // the first one. Bytes the call did not touch remain '#', so callers compare only the prefix
  // they expect unless the list fills the buffer.
  std::string List(const char* section, const char* key, DWORD size, DWORD& length) {
    std::vector<char> buffer(size, '#');
    length = GetPrivateProfileStringA(section, key, "unused", buffer.data(), size, m_path.c_str());
    return std::string(buffer.data(), size);
  }

  test::TempFolder m_folder;
  std::string m_path;
};

TEST_F(Profile, ValuesFollowThePlatformRules) {
  struct Case {
    const char* section;
    const char* key;
    const char* defaultText;
    std::string expected;
  };
  // A default is trimmed only at its end, so "  lead" keeps its blanks, and a null default reads
  // as an empty string.
  const Case cases[] = {
      {"General", "Name", "d", "Tavolex"},            // blanks around the value go
      {"GENERAL", "name", "d", "Tavolex"},            // names compare without case
      {"General", "Quoted", "d", "  spaced  "},       // one pair of quotes goes, blanks inside stay
      {"General", "Single", "d", "x"},
      {"General", "Half", "d", "\"open"},             // an unpaired quote stays
      {"General", "Empty", "d", ""},                  // present but empty is not missing
      {"General", "NoEquals", "d", "d"},              // a key without '=' has no value
      {"General", "Inline", "d", "1 ; not a comment"},  // a value runs to the end of the line
      {"General", ";Hidden", "d", "d"},               // a comment is no key
      {"General", "#Hash", "d", "2"},                 // '#' starts no comment on the platform
      {"General", "Dup", "d", "first"},               // the first key wins
      {"General", "Only", "d", "d"},                  // the first section of a name wins
      {"Missing", "Name", "fallback", "fallback"},
      {"General", "Missing", "pad  \t", "pad"},       // the default loses its trailing blanks
      {"General", "Missing", "  lead", "  lead"},
      {"General", "Missing", nullptr, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.section, c.key, c.defaultText), c.expected) << c.section << "/" << c.key;
}

TEST_F(Profile, AMissingFileGivesTheDefaults) {
  char buffer[16];
  // The returned length leaves out the terminating zero, so "none" gives 4.
  EXPECT_EQ(GetPrivateProfileStringA("General", "Name", "none", buffer, 16, (m_folder / "absent.ini").c_str()), 4u);
  EXPECT_STREQ(buffer, "none");
  EXPECT_EQ(GetPrivateProfileIntA("General", "Name", 7, (m_folder / "absent.ini").c_str()), 7u);
}

TEST_F(Profile, LongValuesAreCutToTheBuffer) {
  const std::string longValue(300, 'v');
  ASSERT_TRUE(WritePrivateProfileStringA("QUICK_SAVE", "1", longValue.c_str(), m_path.c_str()));
  // One byte of the size goes to the terminator: 255 leaves 254 characters and 4 leaves "Tav".
  // Defaults are cut in the same way, so "2550" becomes "255".
  EXPECT_EQ(Read("QUICK_SAVE", "1", "", 255), std::string(254, 'v'));
  EXPECT_EQ(Read("General", "Name", "", 4), "Tav");
  EXPECT_EQ(Read("General", "Missing", "255", 4), "255");
  EXPECT_EQ(Read("General", "Missing", "2550", 4), "255");
}

TEST_F(Profile, SectionAndKeyListsEndInADoubleZero) {
  DWORD length = 0;
  const std::string sections = List(nullptr, nullptr, 32, length);
  // Two names of 7 characters with a zero after each make 16; the last zero, which ends the list,
  // is not counted. The comparison below takes 17 characters to include it.
  EXPECT_EQ(length, 16u);
  EXPECT_EQ(sections.substr(0, 17), "General\0Numbers\0\0"s);  // "general" is the same section

  const std::string keys = List("general", nullptr, 128, length);
  // NoEquals is listed although it has no value, and Dup appears once. The s suffix is needed
  // because a plain literal would be read only up to its first zero.
  const std::string expected = "Name\0Quoted\0Single\0Half\0Empty\0NoEquals\0Inline\0#Hash\0Dup\0\0"s;
  EXPECT_EQ(length, expected.size() - 1);
  EXPECT_EQ(keys.substr(0, expected.size()), expected);

  // A section that is not there gives an empty list, not the default text that List passes.
  List("Missing", nullptr, 8, length);
  EXPECT_EQ(length, 0u);
}

TEST_F(Profile, ListsThatDoNotFitAreCutAndReturnSizeMinusTwo) {
  DWORD length = 0;
  // Two bytes are kept for the closing zeros. Of 12, 10 remain for "General", its zero and "Nu";
  // of 5, 3 remain for "Gen".
  EXPECT_EQ(List(nullptr, nullptr, 12, length), "General\0Nu\0\0"s);
  EXPECT_EQ(length, 10u);
  EXPECT_EQ(List(nullptr, nullptr, 5, length), "Gen\0\0"s);
  EXPECT_EQ(length, 3u);
}

TEST_F(Profile, IntegersTakeLeadingDigitsAndHexadecimal) {
  struct Case {
    const char* key;
    INT expected;
  };
  // Text without digits gives 0, but an empty value counts as missing and gives the default of 99.
  const Case cases[] = {{"Dec", 42},  {"Neg", -17},  {"Hex", 31},     {"Trail", 12},
                        {"Text", 0},  {"Blank", 99}, {"Missing", 99}, {"Plus", 5}};
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<INT>(GetPrivateProfileIntA("numbers", c.key, 99, m_path.c_str())), c.expected) << c.key;
}

TEST_F(Profile, WritesKeepCommentsOrderAndLineEnds) {
  // Section A ends in an empty line, which must stay in front of [B] when a key is added to A. The
  // three writes build on each other and are compared once at the end.
  const std::string before =
      "; header\r\n"
      "[A]\r\n"
      "one=1\r\n"
      "; about two\r\n"
      "Two=2\r\n"
      "\r\n"
      "[B]\r\n"
      "three=3\r\n";
  test::WriteText(m_path, before);
  ASSERT_TRUE(WritePrivateProfileStringA("a", "TWO", "22", m_path.c_str()));   // the stored spelling stays
  ASSERT_TRUE(WritePrivateProfileStringA("A", "new", "n", m_path.c_str()));    // after the last line of A
  ASSERT_TRUE(WritePrivateProfileStringA("C", "four", "4", m_path.c_str()));   // a new section at the end
  EXPECT_EQ(test::ReadText(m_path),
            "; header\r\n"
            "[A]\r\n"
            "one=1\r\n"
            "; about two\r\n"
            "Two=22\r\n"
            "new=n\r\n"
            "\r\n"
            "[B]\r\n"
            "three=3\r\n"
            "[C]\r\n"
            "four=4\r\n");
}

TEST_F(Profile, UnixLineEndsStayUnix) {
  test::WriteText(m_path, "[A]\nx=1");  // no line end after the last line either
  ASSERT_TRUE(WritePrivateProfileStringA("A", "y", "2", m_path.c_str()));
  // The missing line end after x=1 has to be supplied first, or the result would be x=1y=2. The
  // one line end in the file sets the style for the new ones.
  EXPECT_EQ(test::ReadText(m_path), "[A]\nx=1\ny=2\n");
}

TEST_F(Profile, ANewFileIsCreatedPrivateWithCrLf) {
  const std::string path = m_folder / "new.ini";
  // With no existing lines to follow, the line ends are CR LF.
  ASSERT_TRUE(WritePrivateProfileStringA("QUICK_SAVE", "51", "1.000", path.c_str()));
  EXPECT_EQ(test::ReadText(path), "[QUICK_SAVE]\r\n51=1.000\r\n");
  EXPECT_EQ(test::ModeOf(path), 0600u);
}

TEST_F(Profile, NullValueDeletesTheKeyAndNullKeyTheSection) {
  test::WriteText(m_path, "[A]\r\nx=1\r\n; keep\r\ny=2\r\n[B]\r\nz=3\r\n[a]\r\nw=4\r\n");
  // Deleting a key leaves the comment beside it in place, whereas deleting the section below takes
  // its comment along.
  ASSERT_TRUE(WritePrivateProfileStringA("A", "X", nullptr, m_path.c_str()));
  EXPECT_EQ(test::ReadText(m_path), "[A]\r\n; keep\r\ny=2\r\n[B]\r\nz=3\r\n[a]\r\nw=4\r\n");
  // Reading uses only the first section of a name, but deletion removes both [A] and [a].
  // Otherwise the second would come into view once the first was gone.
  ASSERT_TRUE(WritePrivateProfileStringA("a", nullptr, nullptr, m_path.c_str()));
  EXPECT_EQ(test::ReadText(m_path), "[B]\r\nz=3\r\n");  // every section of the name goes

  const std::string absent = m_folder / "absent.ini";
  EXPECT_TRUE(WritePrivateProfileStringA("A", "x", nullptr, absent.c_str()));
  EXPECT_FALSE(test::Exists(absent));  // deleting from nothing creates nothing
}

TEST_F(Profile, AWriteReplacesTheFileByRenaming) {
  const std::string previous = m_folder / "previous.ini";
  ASSERT_EQ(::link(m_path.c_str(), previous.c_str()), 0);  // keeps the old inode reachable
  ::chmod(m_path.c_str(), 0640);
  // The mode 0640 differs from the 0600 of a newly created file, so the check below can tell a
  // kept mode from a fresh one.
  ASSERT_TRUE(WritePrivateProfileStringA("General", "Name", "Changed", m_path.c_str()));

  EXPECT_EQ(test::ReadText(previous), kSettings);  // the old file was never written into
  struct stat oldStatus {}, newStatus {};
  ::stat(previous.c_str(), &oldStatus);
  ::stat(m_path.c_str(), &newStatus);
  // The link keeps the old inode in use, so its number cannot be given to the new file and the
  // comparison is reliable.
  EXPECT_NE(oldStatus.st_ino, newStatus.st_ino);
  EXPECT_EQ(newStatus.st_mode & 0777, 0640u);  // the file keeps its permissions
  EXPECT_EQ(Read("General", "Name", ""), "Changed");

  // Names starting with a dot are skipped, which leaves out the entries for the folder itself and
  // its parent. The two expected are settings.ini and previous.ini.
  int entries = 0;
  DIR* folder = ::opendir(m_folder.Path().c_str());
  while (const dirent* entry = ::readdir(folder)) entries += entry->d_name[0] != '.';
  ::closedir(folder);
  EXPECT_EQ(entries, 2);  // no temporary left behind
}

TEST_F(Profile, SectionsAreReadAndReplacedWhole) {
  char buffer[64];
  test::WriteText(m_path, "[S]\r\n a = 1 \r\n; note\r\nb=\"2\"\r\n\r\n[T]\r\nc=3\r\n");
  const DWORD length = GetPrivateProfileSectionA("s", buffer, sizeof buffer, m_path.c_str());
  // Blanks at the ends of a line go, while those around '=' and the quotes stay, unlike in a
  // single value read. Comments and empty lines are left out. The length omits the final zero,
  // hence the + 1.
  EXPECT_EQ(std::string(buffer, length + 1), "a = 1\0b=\"2\"\0\0"s);

  // The literal's own terminator supplies the second zero that ends the list. The old lines and
  // the comment are replaced, but the empty line before [T] remains.
  ASSERT_TRUE(WritePrivateProfileSectionA("S", "x=9\0y=8\0", m_path.c_str()));
  EXPECT_EQ(test::ReadText(m_path), "[S]\r\nx=9\r\ny=8\r\n\r\n[T]\r\nc=3\r\n");
  ASSERT_TRUE(WritePrivateProfileSectionA("U", "k=v\0", m_path.c_str()));
  EXPECT_EQ(Read("U", "K", ""), "v");
}

TEST_F(Profile, DoubleByteNamesAreComparedWhole) {
  // GBK 0x8141 and 0x8161 differ only in a trail byte that looks like 'A' and 'a'.
  test::WriteText(m_path, "[\x81\x41]\r\nk=1\r\n");
  // The key still matches without regard to case. Folding the section name byte by byte would turn
  // 0x61 into 0x41, and the second read would wrongly find the key.
  EXPECT_EQ(Read("\x81\x41", "K", "none"), "1");
  EXPECT_EQ(Read("\x81\x61", "k", "none"), "none");
}

TEST_F(Profile, ABareFileNameLivesInTheProfileFolder) {
  test::ScopedEnvironment environment;
  // The test does not create this folder, so the write has to do it. The variable must be set
  // before the call that resolves the bare name.
  environment.Set("TAVOLEX_HOME", m_folder / "home");
  ASSERT_TRUE(WritePrivateProfileStringA("A", "k", "v", "Tavolex.INI"));
  EXPECT_EQ(test::ReadText(m_folder / "home/Tavolex.INI"), "[A]\r\nk=v\r\n");
}

}  // namespace
