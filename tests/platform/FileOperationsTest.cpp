/*
 * Checks the Windows-style calls for attributes, folders, deleting, copying and moving against
 * real files in a temporary folder. Tests set up permission bits with chmod and compare what the
 * calls report, or make a call and look at the mode, the content and the existence of what is
 * left. A refused call is mostly checked together with the error it leaves, which is read before
 * another call can replace it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "TempFolder.h"
#include "platform/win/FileOperations.h"
#include "platform/win/LastError.h"

namespace {

TEST(FileAttributes, ComeFromPermissionsNamesAndKinds) {
  test::TempFolder folder;
  test::WriteText(folder / "plain", "x");
  test::WriteText(folder / ".dot", "x");
  test::WriteText(folder / "locked", "x");
  ::chmod((folder / "locked").c_str(), 0444);
  ::mkdir((folder / "sub").c_str(), 0755);
  ::mkdir((folder / ".config").c_str(), 0555);
  struct Case {
    const char* name;
    DWORD expected;
  };
  // The kind gives the base attribute, archive for a file and directory for a folder. A leading
  // dot adds hidden and missing write permission adds read-only, so .config with mode 0555 has all
  // three. The sub/.. row ends in a part that starts with a dot but is not hidden.
  const Case cases[] = {
      {"plain", FILE_ATTRIBUTE_ARCHIVE},
      {".dot", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN},
      {"locked", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY},
      {"sub", FILE_ATTRIBUTE_DIRECTORY},
      {"sub/", FILE_ATTRIBUTE_DIRECTORY},
      {".config", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY},
      {"sub/..", FILE_ATTRIBUTE_DIRECTORY},
  };
  for (const Case& c : cases) EXPECT_EQ(GetFileAttributesA((folder / c.name).c_str()), c.expected) << c.name;
  EXPECT_EQ(GetFileAttributesA((folder / "missing").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // Here the parent is missing too, so the error names the path rather than the file.
  EXPECT_EQ(GetFileAttributesA((folder / "missing/x").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(FileAttributes, ReadOnlyTogglesTheWriteBitsAndHiddenChangesNothing) {
  test::TempFolder folder;
  const std::string path = folder / "file";
  test::WriteText(path, "x");
  ::chmod(path.c_str(), 0664);
  // Read-only clears every write bit, so 0664 becomes 0444. Hidden comes from the name alone: the
  // call succeeds, but the attribute is not reported afterwards.
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  EXPECT_EQ(test::ModeOf(path), 0444u);
  EXPECT_EQ(GetFileAttributesA(path.c_str()), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);

  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL));
  // Only the owner's write bit is checked, so the test leaves open whether the group gets its bit
  // back.
  EXPECT_TRUE(test::ModeOf(path) & S_IWUSR);
  EXPECT_EQ(GetFileAttributesA(path.c_str()), FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_FALSE(SetFileAttributesA((folder / "missing").c_str(), FILE_ATTRIBUTE_NORMAL));
}

TEST(FileOperations, FoldersAreCreatedAndRemovedWithThePlatformErrors) {
  test::TempFolder folder;
  const std::string sub = folder / "History";
  ASSERT_TRUE(CreateDirectoryA(sub.c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryA(sub.c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_FALSE(CreateDirectoryA((folder / "a/b").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

  test::WriteText(sub + "/f", "x");
  // The folder is filled first so that removal fails; it succeeds below once the file is gone.
  EXPECT_FALSE(RemoveDirectoryA(sub.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
  EXPECT_FALSE(DeleteFileA(sub.c_str()));  // a folder is no file
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  ASSERT_TRUE(DeleteFileA((sub + "/f").c_str()));
  EXPECT_TRUE(RemoveDirectoryA(sub.c_str()));
  EXPECT_FALSE(test::Exists(sub));
}

TEST(FileOperations, AReadOnlyFileIsNotDeletedUntilCleared) {
  test::TempFolder folder;
  const std::string path = folder / "locked";
  test::WriteText(path, "x");
  ::chmod(path.c_str(), 0444);
  // On POSIX systems the folder's permissions decide whether a file can be unlinked, so mode 0444
  // alone would not stop it; DeleteFileA has to look at the file's own write permission.
  EXPECT_FALSE(DeleteFileA(path.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(DeleteFileA(path.c_str()));
  EXPECT_FALSE(DeleteFileA(path.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(FileOperations, CopyKeepsPermissionsAndRespectsFailIfExists) {
  test::TempFolder folder;
  const std::string program = folder / "runtime";
  test::WriteText(program, "#!/bin/sh\nexit 0\n");
  ::chmod(program.c_str(), 0755);
  const std::string copy = folder / "copy";
  ASSERT_TRUE(CopyFileA(program.c_str(), copy.c_str(), FALSE));
  EXPECT_EQ(test::ReadText(copy), "#!/bin/sh\nexit 0\n");
  EXPECT_EQ(test::ModeOf(copy), 0755u);  // still a program

  test::WriteText(folder / "other", "other");
  EXPECT_FALSE(CopyFileA((folder / "other").c_str(), copy.c_str(), TRUE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  // The refused copy must leave the old content whole.
  EXPECT_EQ(test::ReadText(copy), "#!/bin/sh\nexit 0\n");
  ASSERT_TRUE(CopyFileA((folder / "other").c_str(), copy.c_str(), FALSE));
  EXPECT_EQ(test::ReadText(copy), "other");

  ::chmod(copy.c_str(), 0444);
  EXPECT_FALSE(CopyFileA(program.c_str(), copy.c_str(), FALSE));  // a read-only target stays
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(CopyFileA((folder / "missing").c_str(), (folder / "x").c_str(), FALSE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(FileOperations, MoveReplacesOnlyWhenAsked) {
  test::TempFolder folder;
  test::WriteText(folder / "a", "a");
  test::WriteText(folder / "b", "b");
  // A plain move does not overwrite: both files are still there for the next call, which asks for
  // the replacement.
  EXPECT_FALSE(MoveFileA((folder / "a").c_str(), (folder / "b").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  ASSERT_TRUE(MoveFileExA((folder / "a").c_str(), (folder / "b").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(test::ReadText(folder / "b"), "a");
  EXPECT_FALSE(test::Exists(folder / "a"));
  ASSERT_TRUE(MoveFileA((folder / "b").c_str(), (folder / "c").c_str()));
  EXPECT_EQ(test::ReadText(folder / "c"), "a");
}

}  // namespace
