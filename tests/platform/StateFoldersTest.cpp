/*
 * Checks where settings, data and documents are kept for given environment variables: in the XDG
 * folders under HOME, or together in the folder that TAVOLEX_HOME names. The fixture points HOME
 * into a temporary folder, and the tests then change variables and ask again, so the answers have
 * to follow the environment between calls. The last test covers the private run folders, which
 * only their owner may enter.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "platform/win/PrivateRunFolder.h"
#include "platform/win/ShellFolder.h"
#include "platform/win/StateFolders.h"

namespace {

class StateFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    // Variables set in the developer's own session would otherwise decide the results.
    m_environment.Unset("TAVOLEX_HOME");
    m_environment.Unset("XDG_CONFIG_HOME");
    m_environment.Unset("XDG_DATA_HOME");
    // Only a name: the folder does not exist yet, so a test can tell whether anything created it.
    m_environment.Set("HOME", m_folder / "home");
  }
  // Declared before the environment and so destroyed after it.
  test::TempFolder m_folder;
  test::ScopedEnvironment m_environment;
};

TEST_F(StateFolders, FollowTheXdgFoldersUnderHome) {
  // Folder names end with a slash, so a file name can be appended directly.
  EXPECT_EQ(platform::ProfileFolder(), m_folder / "home/.config/tavolex/");
  EXPECT_EQ(test::ModeOf(m_folder / "home/.config/tavolex"), 0700u);
  EXPECT_EQ(platform::DataFolder(), m_folder / "home/.local/share/tavolex/");
  EXPECT_EQ(platform::ProfileFilePath(), m_folder / "home/.config/tavolex/Tavolex.INI");

  m_environment.Set("XDG_CONFIG_HOME", m_folder / "config");
  m_environment.Set("XDG_DATA_HOME", "relative/is/ignored");
  EXPECT_EQ(platform::ProfileFolder(), m_folder / "config/tavolex/");
  EXPECT_EQ(platform::DataFolder(), m_folder / "home/.local/share/tavolex/");
}

TEST_F(StateFolders, TavolexHomeHoldsEverything) {
  // Taken as it is: unlike under the XDG folders, no `tavolex` subfolder is added.
  m_environment.Set("TAVOLEX_HOME", m_folder / "one");
  EXPECT_EQ(platform::ProfileFolder(), m_folder / "one/");
  EXPECT_EQ(platform::DataFolder(), m_folder / "one/");
  char path[MAX_PATH];
  ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, path, CSIDL_APPDATA, TRUE));
  EXPECT_EQ(std::string(path), m_folder / "one");  // shell folders come without a trailing separator
}

// A relative folder is the working folder's, and nothing goes to the home folder: not the
// profile, nor the documents folder where unsaved projects are backed up and the file
// dialogs start.
TEST_F(StateFolders, RelativeTavolexHomeIsUnderTheWorkingFolder) {
  ::mkdir((m_folder / "work").c_str(), 0700);
  const std::string previous = std::filesystem::current_path().string();
  // The working folder belongs to the whole process and has to be put back for the other tests.
  std::filesystem::current_path(m_folder / "work");
  m_environment.Set("TAVOLEX_HOME", "state/");
  const std::string profile = platform::ProfileFolder();
  char documents[MAX_PATH];
  // Kept and asserted only further down, because a failed ASSERT leaves the test at once and would
  // skip restoring the working folder.
  const BOOL found = SHGetSpecialFolderPathA(nullptr, documents, CSIDL_PERSONAL, TRUE);
  // The folder was fixed when first asked: a change of working folder does not move it.
  std::filesystem::current_path(previous);
  EXPECT_EQ(platform::DataFolder(), m_folder / "work/state/");
  EXPECT_EQ(profile, m_folder / "work/state/");
  ASSERT_TRUE(found);
  EXPECT_EQ(std::string(documents), m_folder / "work/state/Documents");
  EXPECT_TRUE(test::Exists(m_folder / "work/state/Documents"));
  EXPECT_FALSE(test::Exists(m_folder / "home"));
}

TEST_F(StateFolders, DocumentsComeFromUserDirsAndAreCreated) {
  char path[MAX_PATH];
  ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
  EXPECT_EQ(std::string(path), m_folder / "home/Documents");
  EXPECT_TRUE(test::Exists(m_folder / "home/Documents"));

  ::mkdir((m_folder / "home/.config").c_str(), 0700);
  // Only the documents line matters; its quotes are dropped, $HOME is replaced and the space in
  // the name is kept.
  test::WriteText(m_folder / "home/.config/user-dirs.dirs",
                  "# written by the desktop\n"
                  "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                  "XDG_DOCUMENTS_DIR=\"$HOME/My Files\"\n");
  ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, path, CSIDL_PERSONAL, TRUE));
  EXPECT_EQ(std::string(path), m_folder / "home/My Files");
  EXPECT_TRUE(test::Exists(m_folder / "home/My Files"));

  test::WriteText(m_folder / "home/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"relative\"\n");
  ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, path, CSIDL_PERSONAL, TRUE));
  EXPECT_EQ(std::string(path), m_folder / "home/Documents");  // not a folder by the XDG rules
}

TEST(PrivateRunFolder, IsPrivateAndGoesWithItsContents) {
  test::TempFolder parent;
  std::string path;
  {
    // The inner scope ends the object's life, and its destructor has to remove the folder even
    // though it is not empty.
    platform::CPrivateRunFolder folder;
    ASSERT_TRUE(folder.Create(parent.Path()));
    path = folder.NativePath();
    EXPECT_EQ(test::ModeOf(path), 0700u);
    ::mkdir((path + "/tool").c_str(), 0700);
    test::WriteText(path + "/tool/runtime", "x");
  }
  EXPECT_FALSE(test::Exists(path));

  // The shared folder, by contrast, is the same at each call.
  const std::string shared = platform::PrivateRunFolder();
  EXPECT_EQ(shared, platform::PrivateRunFolder());
  EXPECT_EQ(shared.back(), '/');
  EXPECT_EQ(test::ModeOf(shared), 0700u);
}

}  // namespace
