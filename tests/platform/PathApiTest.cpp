/*
 * Checks the Win32-style path calls on a POSIX system through their returned lengths, buffer
 * contents and last error. A call that fits its buffer returns the length without the terminator.
 * When the buffer is too small, the module name is cut, while the full-path and current-directory
 * calls return the size needed, terminator included. The working directory belongs to the whole
 * process, so the test that changes it saves it first and restores it last.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "TempFolder.h"
#include "platform/win/LastError.h"
#include "platform/win/PathApi.h"

namespace {

TEST(PathApi, ModuleFileNameIsTheRunningProgram) {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(std::string(path).substr(std::string(path).rfind('/') + 1), "test_platform");
  char small[5];
  EXPECT_EQ(GetModuleFileNameA(nullptr, small, 5), 5u);  // cut, with its terminator
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::string(small), std::string(path, 4));
}

TEST(PathApi, FullPathNamesResolveByText) {
  test::TempFolder folder;
  char saved[4096];
  ASSERT_TRUE(::getcwd(saved, sizeof saved));
  ASSERT_TRUE(SetCurrentDirectoryA(folder.Path().c_str()));
  // Only EXPECT from here to the closing chdir: a failing ASSERT would return early and leave
  // later tests in this folder.
  struct Case {
    const char* name;
    std::string expected;
  };
  // No entry has to exist: "./x/../b" drops x without looking for it, ".." stops at the root, and
  // a trailing slash is kept.
  const Case cases[] = {
      {"a.ini", folder / "a.ini"},
      {"./x/../b", folder / "b"},
      {"/usr//lib/./", "/usr/lib/"},
      {"/../..", "/"},
      {"sub/", folder / "sub/"},
  };
  for (const Case& c : cases) {
    char buffer[MAX_PATH];
    LPSTR filePart = nullptr;
    const DWORD length = GetFullPathNameA(c.name, MAX_PATH, buffer, &filePart);
    EXPECT_EQ(std::string(buffer, length), c.expected) << c.name;
  }
  char buffer[MAX_PATH];
  LPSTR filePart = nullptr;
  GetFullPathNameA("dir/name.txt", MAX_PATH, buffer, &filePart);
  EXPECT_STREQ(filePart, "name.txt");
  EXPECT_EQ(GetFullPathNameA("a.ini", 3, buffer, nullptr), (folder / "a.ini").size() + 1);  // the size needed

  EXPECT_EQ(GetCurrentDirectoryA(MAX_PATH, buffer), folder.Path().size());
  EXPECT_EQ(std::string(buffer), folder.Path());
  EXPECT_EQ(GetCurrentDirectoryA(2, buffer), folder.Path().size() + 1);
  EXPECT_FALSE(SetCurrentDirectoryA((folder / "missing").c_str()));
  ::chdir(saved);
}

TEST(PathApi, TempFileNamesAreCreatedUnique) {
  test::TempFolder folder;
  char first[MAX_PATH];
  char second[MAX_PATH];
  // Number 0 asks for a free number and creates the file.
  const UINT one = GetTempFileNameA(folder.Path().c_str(), "HMIR", 0, first);
  const UINT two = GetTempFileNameA(folder.Path().c_str(), "HMIR", 0, second);
  ASSERT_NE(one, 0u);
  ASSERT_NE(two, 0u);
  EXPECT_NE(std::string(first), std::string(second));
  EXPECT_TRUE(test::Exists(first));
  EXPECT_EQ(test::ModeOf(first), 0600u);
  // The 4 covers the slash and "HMI".
  EXPECT_EQ(std::string(first).substr(0, folder.Path().size() + 4), folder / "HMI");  // three letters of prefix

  // A nonzero number is returned unchanged and written in hexadecimal, so 0x1F gives "ab1F.tmp".
  EXPECT_EQ(GetTempFileNameA(folder.Path().c_str(), "ab", 0x1F, first), 0x1Fu);
  EXPECT_EQ(std::string(first), folder / "ab1F.tmp");
  EXPECT_FALSE(test::Exists(first));  // a given number only names the file

  char temp[MAX_PATH];
  const DWORD length = GetTempPathA(MAX_PATH, temp);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(temp[length - 1], '/');
}

}  // namespace
