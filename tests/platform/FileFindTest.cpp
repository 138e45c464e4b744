/*
 * Checks file searching by pattern against real files in a temporary folder, and the pattern
 * matcher on its own with GBK text. FindAll drives a whole search from the first entry to the
 * close and gathers the names in a set, so its callers do not depend on the order in which the
 * folder is read. The error cases call the search functions directly and read GetLastError right
 * after a failed search.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <string>

#include "TempFolder.h"
#include "platform/win/FileFind.h"
#include "platform/win/LastError.h"

namespace {

std::set<std::string> FindAll(const std::string& pattern) {
  std::set<std::string> names;
  WIN32_FIND_DATAA data{};
  HANDLE search = FindFirstFileA(pattern.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return names;
  // The first call already filled data with a match, so its name is stored before the next one is
  // asked for.
  do names.insert(data.cFileName);
  while (FindNextFileA(search, &data));
  // Read before FindClose, which could change the last error; it shows the loop ended because the
  // entries ran out.
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  EXPECT_TRUE(FindClose(search));
  return names;
}

class FileFind : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a.xml", "B.XML", "notes.txt", "README", "Proj_1.zip", "Proj_22.zip", "x.xml.bak"})
      test::WriteText(m_folder / name, "12345");
    ::mkdir((m_folder / "Styles").c_str(), 0755);
  }
  test::TempFolder m_folder;
};

TEST_F(FileFind, PatternsMatchWithoutCase) {
  using Names = std::set<std::string>;
  EXPECT_EQ(FindAll(m_folder / "*.XML"), (Names{"a.xml", "B.XML"}));
  // A question mark takes exactly one character, so Proj_22.zip stays out.
  EXPECT_EQ(FindAll(m_folder / "proj_?.zip"), (Names{"Proj_1.zip"}));
  EXPECT_EQ(FindAll(m_folder / "Proj_*.zip"), (Names{"Proj_1.zip", "Proj_22.zip"}));
  EXPECT_EQ(FindAll(m_folder / "*.*").count("README"), 1u);  // "*.*" takes names without a dot too
  EXPECT_EQ(FindAll(m_folder / "*.x?l"), (Names{"a.xml", "B.XML"}));
  EXPECT_EQ(FindAll(m_folder / "*"), (Names{".", "..", "a.xml", "B.XML", "notes.txt", "README", "Proj_1.zip",
                                            "Proj_22.zip", "x.xml.bak", "Styles"}));
}

TEST_F(FileFind, ANameWithoutWildcardsFindsThatEntry) {
  WIN32_FIND_DATAA data{};
  HANDLE search = FindFirstFileA((m_folder / "notes.txt").c_str(), &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, "notes.txt");
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
  EXPECT_FALSE(FindNextFileA(search, &data));
  FindClose(search);

  search = FindFirstFileA((m_folder / "styles").c_str(), &data);  // a folder, in another case
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, "Styles");
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  FindClose(search);
}

TEST_F(FileFind, NothingFoundIsAnError) {
  WIN32_FIND_DATAA data{};
  EXPECT_EQ(FindFirstFileA((m_folder / "*.rvlm").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // Here the folder itself is missing, which gives a different error from a folder with no match.
  EXPECT_EQ(FindFirstFileA((m_folder / "missing/*.xml").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

TEST(FilePattern, DoubleByteCharactersAreOneCharacter) {
  // GBK 0xB5C4 is one character to '?', and a trail byte that looks like a letter is no letter.
  EXPECT_TRUE(platform::MatchFilePattern("?.txt", "\xB5\xC4.txt"));
  EXPECT_FALSE(platform::MatchFilePattern("??.txt", "\xB5\xC4.txt"));
  // Both lead bytes are 0x81, so 0x61 and 0x41 are trail bytes and must not be folded as 'a' and
  // 'A'.
  EXPECT_FALSE(platform::MatchFilePattern("\x81\x61", "\x81\x41"));
  EXPECT_TRUE(platform::MatchFilePattern("*B*", "abc"));
}

}  // namespace
