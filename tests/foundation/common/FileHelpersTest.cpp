#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/common/A2W.h"
#include "foundation/common/FileHelpers.h"
#include "foundation/common/InitSetting.h"
#include "platform/win/CodePage.h"

namespace fs = std::filesystem;

namespace {

class FileHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = fs::temp_directory_path() / ("tavolex-files-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(m_folder);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_folder, ignored);
  }
  std::string PathOf(const std::string& name) const { return (m_folder / name).string(); }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  fs::path m_folder;
};

}  // namespace

TEST_F(FileHelpers, ProfileStringsWithDefaultsPrefixAndSuffix) {
  const std::string ini = PathOf("Tavolex.INI");
  WriteText(ini, "[S]\r\nlong=" + std::string(300, 'x') + "\r\nempty=\r\n");
  CInitSetting profile(ini.c_str());
  char out[400] = {};

  EXPECT_EQ(profile.GetString("S", "missing", out, sizeof out, "255"), 3);
  EXPECT_STREQ(out, "255");
  EXPECT_EQ(profile.GetString("S", "missing", out, sizeof out, "255", "C:/", "/"), 3);
  EXPECT_STREQ(out, "C:/255/");
  EXPECT_EQ(profile.GetString("S", "long", out, sizeof out, nullptr), 254);  // the working buffer holds 254
  EXPECT_EQ(std::string(out), std::string(254, 'x'));
  EXPECT_EQ(profile.GetString("S", "missing", out, 4, "abcdef"), 6);
  EXPECT_STREQ(out, "abc");  // an output of 4 takes 3 characters
  EXPECT_EQ(profile.GetString("S", "empty", out, sizeof out, nullptr, "pre", "post"), 0);
  EXPECT_STREQ(out, "");  // empty values take no prefix or suffix

  EXPECT_TRUE(profile.WriteString("S", "new", "7"));
  EXPECT_EQ(profile.GetString("S", "NEW", out, sizeof out, "0"), 1);
  EXPECT_STREQ(out, "7");
}

TEST_F(FileHelpers, QuickSaveEntriesLiveInTheApplicationProfile) {
  ::setenv("TAVOLEX_HOME", m_folder.c_str(), 1);
  ASSERT_TRUE(CreateProfileFileIfMissing(GetApplicationProfilePath()));
  const std::string header = Contents(GetApplicationProfilePath());
  EXPECT_EQ(header.rfind(";\r\n; Tavolex.INI create by Tavolex Corvane, Please do not edit.\r\n;    ", 0), 0u);
  EXPECT_EQ(header.substr(header.size() - 5), "\r\n;\r\n");

  EXPECT_TRUE(WriteQuickSavePath(51, "1.250"));
  char out[32] = {};
  EXPECT_EQ(ReadQuickSavePath(51, out, sizeof out, "1"), 5);
  EXPECT_STREQ(out, "1.250");
  EXPECT_EQ(ReadQuickSavePath(52, out, sizeof out, "/home"), 5);
  EXPECT_NE(Contents(GetApplicationProfilePath()).find("[QUICK_SAVE]"), std::string::npos);
  EXPECT_EQ(Contents(GetApplicationProfilePath()).rfind(";\r\n; Tavolex.INI", 0), 0u);  // header kept
  ::unsetenv("TAVOLEX_HOME");
}

TEST(FileSizeText, DividesBy1024AndCutsToTwoDecimals) {
  struct Case {
    DWORD size;
    const char* text;
  };
  const Case cases[] = {{999, "999 Bytes"}, {1000, "0.97 KB"},        {1536, "1.5 KB"},
                        {1048575, "0.99 MB"}, {1024 * 1024, "1 MB"}, {4294967295u, "3.99 GB"}};
  char* text = nullptr;
  for (const Case& c : cases) {
    FormatFileSize(c.size, text);  // frees the previous text each time
    EXPECT_STREQ(text, c.text) << c.size;
  }
  delete[] text;
  EXPECT_EQ(FloorToDecimals(-1.234, 1), -1.3);  // toward minus infinity
  EXPECT_EQ(FloorToDecimals(1299, -2), 1200);
}

TEST_F(FileHelpers, MappedReadsAndWrites) {
  const std::string path = PathOf("data.bin");
  WriteText(path, std::string(20, 'o'));
  const BYTE fresh[10] = {'n', 'n', 'n', 'n', 'n', 'n', 'n', 'n', 'n', 'n'};
  ASSERT_TRUE(WriteFileMapped(path.c_str(), fresh, sizeof fresh));
  EXPECT_EQ(Contents(path), std::string(10, 'n'));  // no stale tail of the longer old file
  EXPECT_FALSE(WriteFileMapped(path.c_str(), fresh, 0));

  BYTE* buffer = new BYTE[1];
  ASSERT_TRUE(ReadFileMapped(path.c_str(), buffer, TRUE, 1));  // frees the old buffer
  EXPECT_STREQ(reinterpret_cast<char*>(buffer), "nnnnnnnnnn");
  delete[] buffer;

  const std::string empty = PathOf("empty.bin");
  WriteText(empty, "");
  BYTE* untouched = nullptr;
  EXPECT_FALSE(ReadFileMapped(empty.c_str(), untouched, TRUE, 0));
  EXPECT_FALSE(ReadFileMapped(PathOf("missing.bin").c_str(), untouched, TRUE, 0));
  EXPECT_EQ(untouched, nullptr);
}

// Into the caller's buffer: the file and the zero an extra asks for must fit its capacity;
// what does not fit is refused and the buffer left as it was.
TEST_F(FileHelpers, MappedReadIntoTheCallersBufferStaysInsideIt) {
  const std::string path = PathOf("ten.bin");
  WriteText(path, "0123456789");
  struct Case {
    DWORD extra;
    ULONGLONG capacity;
    BOOL read;
  };
  const Case cases[] = {{0, 10, TRUE}, {0, 9, FALSE}, {1, 11, TRUE}, {1, 10, FALSE}, {0, 0, FALSE}};
  for (const Case& c : cases) {
    BYTE bytes[16];
    std::memset(bytes, 'x', sizeof bytes);
    BYTE* buffer = bytes;
    EXPECT_EQ(ReadFileMapped(path.c_str(), buffer, FALSE, c.extra, c.capacity), c.read) << c.capacity;
    const std::string expected = c.read ? "0123456789" : "xxxxxxxxxx";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 10), expected);
    EXPECT_EQ(bytes[10], c.read && c.extra ? 0 : 'x');
  }
  BYTE* none = nullptr;
  EXPECT_FALSE(ReadFileMapped(path.c_str(), none, FALSE, 0, 64));
}

TEST_F(FileHelpers, FoldersAttributesAndInformation) {
  const std::string folder = PathOf("History");
  EXPECT_TRUE(CreateFolder(folder.c_str(), 0));
  EXPECT_FALSE(CreateFolder(folder.c_str(), 0));  // already there: nothing changes
  EXPECT_TRUE(IsDirectory(folder.c_str()));
  EXPECT_FALSE(IsDirectory(PathOf("nothing").c_str()));

  const std::string file = PathOf("a.RVLM");
  EXPECT_EQ(AppendTextToFile(file.c_str(), "abc"), 3);
  EXPECT_EQ(AppendLineToFile(file.c_str(), "de"), 4);
  EXPECT_EQ(Contents(file), "abcde\r\n");
  EXPECT_EQ(GetFileLength(file.c_str()), 7u);
  EXPECT_TRUE(FileExists(PathOf("*.rvlm").c_str()));

  SetFileReadOnly(file.c_str());
  ULONG_PTR value = 0;
  ASSERT_TRUE(GetFileInformation(file.c_str(), kFileInfoReadOnly, &value, 0));
  EXPECT_NE(value, 0u);
  ClearFileReadOnly(file.c_str(), FALSE);
  ASSERT_TRUE(GetFileInformation(file.c_str(), kFileInfoReadOnly, &value, 0));
  EXPECT_EQ(value, 0u);

  ASSERT_TRUE(GetFileInformation(file.c_str(), kFileInfoSizeLow, &value, 0));
  EXPECT_EQ(value, 7u);
  struct stat status = {};
  ::stat(file.c_str(), &status);
  ASSERT_TRUE(GetFileInformation(file.c_str(), kFileInfoWriteTime, &value, 0));
  EXPECT_EQ(value, static_cast<ULONG_PTR>(status.st_mtime));
  value = 12345;
  EXPECT_TRUE(GetFileInformation(file.c_str(), 22, &value, 0));  // unknown selector
  EXPECT_EQ(value, 12345u);
  EXPECT_FALSE(GetFileInformation(PathOf("missing").c_str(), kFileInfoSizeLow, &value, 0));
}

TEST(AnsiToWideBuffer, GrowsForLongTextsAndDecomposedAccents) {
  platform::SetAnsiCodePage(1252);
  clsA2W buffer(nullptr, 2);
  buffer.Convert("\xE9\xE9");  // two bytes become four units once decomposed
  EXPECT_EQ(std::u16string(buffer.GetBuffer(), buffer.GetLength()), u"e\u0301e\u0301");
  EXPECT_GE(buffer.GetCapacity(), 5);
  buffer.Convert("");
  EXPECT_EQ(buffer.GetLength(), 0);
  platform::SetAnsiCodePage(0);
}
