// Automatic backups: the settings' limits, where the zips go, what they hold, which old ones
// are deleted, and the backup thread stopped while it writes.
#include <gtest/gtest.h>

#include <minizip/unzip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/AutoBackupMG.h"
#include "platform/TempFolder.h"
#include "platform/win/Clock.h"
#include "project/Project.h"

namespace {

using Bytes = std::vector<BYTE>;

// 2024-03-15 09:30:12 UTC.
constexpr LONGLONG kStartSeconds = 1710495012;

Bytes SaveOf(CProject& project) {
  const int size = project.Save(nullptr, 0);
  Bytes bytes(static_cast<std::size_t>(size));
  project.Save(bytes.data(), static_cast<UINT>(size));
  return bytes;
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The one entry of a zip as unzip reads it back: its name and its bytes.
bool ReadOnlyEntry(const std::string& zipPath, std::string& name, Bytes& bytes) {
  unzFile zip = unzOpen(zipPath.c_str());
  if (!zip) return false;
  unz_global_info global{};
  char entryName[256] = {};
  unz_file_info info{};
  bool read = unzGetGlobalInfo(zip, &global) == UNZ_OK && global.number_entry == 1 && unzGoToFirstFile(zip) == UNZ_OK &&
              unzGetCurrentFileInfo(zip, &info, entryName, sizeof entryName, nullptr, 0, nullptr, 0) == UNZ_OK &&
              unzOpenCurrentFile(zip) == UNZ_OK;
  if (read) {
    bytes.assign(info.uncompressed_size, 0);
    read = unzReadCurrentFile(zip, bytes.data(), static_cast<unsigned>(bytes.size())) ==
           static_cast<int>(bytes.size());
    read = unzCloseCurrentFile(zip) == UNZ_OK && read;
    name = entryName;
  }
  unzClose(zip);
  return read;
}

void Touch(const std::string& path) { std::ofstream(path) << "old"; }

class AutoBackup : public ::testing::Test {
 protected:
  void SetUp() override {
    m_environment.Set("HOME", m_home.Path());
    m_environment.Set("TAVOLEX_HOME", m_home / "state");
    m_environment.Set("XDG_CONFIG_HOME", m_home / "config");
    m_environment.Set("TZ", "UTC");
    platform::SetManualClock(1000, kStartSeconds);
    std::filesystem::create_directories(m_home / "plant");
  }
  void TearDown() override { platform::UseSystemClock(); }

  // The interval runs out and the frame's clock asks for the backup.
  bool RunOutInterval(CAutoBackupMG& backup) {
    platform::AdvanceManualClock(static_cast<ULONGLONG>(backup.GetIntervalSeconds()) * 1000 + 7);
    return backup.TakeDueBackup();
  }

  test::TempFolder m_home;
  test::ScopedEnvironment m_environment;
  CProject m_project;
};

}  // namespace

TEST_F(AutoBackup, SettingsAreHeldWithinTheirLimits) {
  struct Case {
    int minutes, count, interval, keep;
  };
  const Case cases[] = {{5, 10, 300, 10}, {0, 0, 60, 1},       {100, 50, 3600, 30},
                        {-3, -1, 60, 1},  {1 << 30, 30, 3600, 30}, {60, 1, 3600, 1}};
  CAutoBackupMG backup;
  for (const Case& c : cases) {
    backup.ApplySettings(1, c.minutes, c.count);
    EXPECT_EQ(backup.GetIntervalSeconds(), c.interval) << c.minutes;
    EXPECT_EQ(backup.GetKeepCount(), c.keep) << c.count;
  }
}

TEST_F(AutoBackup, DisabledBackupsMakeNoFolderAndWriteNothing) {
  CAutoBackupMG backup;
  backup.ApplySettings(0, 5, 10);
  backup.NoteModified((m_home / "plant/plant.RVLM").c_str(), &m_project);
  EXPECT_FALSE(backup.IsPending());
  EXPECT_FALSE(RunOutInterval(backup));
  EXPECT_FALSE(std::filesystem::exists(m_home / "plant/History"));
}

// The zip's one entry is named after the project file and holds exactly the bytes the
// project saves; it is written only once the interval, counted from the path's arrival, ran
// out.
TEST_F(AutoBackup, ZipHoldsTheProjectFileBytesOnceTheIntervalRanOut) {
  CAutoBackupMG backup;
  backup.ApplySettings(1, 1, 10);
  backup.NoteModified((m_home / "plant/plant.RVLM").c_str(), &m_project);
  platform::AdvanceManualClock(59 * 1000);
  EXPECT_FALSE(backup.TakeDueBackup());
  ASSERT_TRUE(RunOutInterval(backup));
  EXPECT_FALSE(backup.IsPending());
  backup.WaitUntilWritten();

  const std::vector<std::string> files = FilesIn(m_home / "plant/History");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0], "plant.RVLM_240315093211007.zip");
  std::string entry;
  Bytes bytes;
  ASSERT_TRUE(ReadOnlyEntry(m_home / "plant/History" + "/" + files[0], entry, bytes));
  EXPECT_EQ(entry, "plant.RVLM");
  EXPECT_EQ(bytes, SaveOf(m_project));
  EXPECT_FALSE(backup.TakeDueBackup());  // nothing changed since
}

// The documents folder lies in the program's own folder (TAVOLEX_HOME): nothing is written
// to the user's home.
TEST_F(AutoBackup, UnnamedProjectGoesBelowTheDocumentsFolder) {
  CAutoBackupMG backup;
  backup.NoteModified("", &m_project);
  ASSERT_TRUE(RunOutInterval(backup));
  backup.WaitUntilWritten();
  EXPECT_FALSE(std::filesystem::exists(m_home / "Documents"));
  const std::vector<std::string> files = FilesIn(m_home / "state/Documents/Tavolex/History");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].rfind("TavolexNewFile.RVLM_", 0), 0u);
}

// Keep 3 with five older zips: the two oldest go, other projects' zips (one whose name is
// this one's with a wildcard in it among them) are neither counted nor deleted.
TEST_F(AutoBackup, KeepsTheNewestAndLeavesOtherProjectsZips) {
  const std::string history = m_home / "plant/History/";
  std::filesystem::create_directories(history);
  for (const char* stamp : {"230101000000001", "230101000000002", "230101000000003", "230101000000004",
                            "230101000000005"}) {
    Touch(history + "pl*nt.RVLM_" + stamp + ".zip");
    Touch(history + "plant.RVLM_" + stamp + ".zip");
    Touch(history + "other.RVLM_" + stamp + ".zip");
  }
  CAutoBackupMG backup;
  backup.ApplySettings(1, 5, 3);
  backup.NoteModified((m_home / "plant/pl*nt.RVLM").c_str(), &m_project);
  ASSERT_TRUE(RunOutInterval(backup));
  backup.WaitUntilWritten();

  std::vector<std::string> mine;
  for (const std::string& name : FilesIn(history))
    if (name.rfind("pl*nt.RVLM_", 0) == 0) mine.push_back(name);
  EXPECT_EQ(mine, (std::vector<std::string>{"pl*nt.RVLM_230101000000003.zip", "pl*nt.RVLM_230101000000004.zip",
                                            "pl*nt.RVLM_230101000000005.zip", "pl*nt.RVLM_240315093512007.zip"}));
  EXPECT_EQ(FilesIn(history).size(), 14u);
}

TEST_F(AutoBackup, NewPathStartsTheIntervalAgainInItsOwnFolder) {
  CAutoBackupMG backup;
  backup.ApplySettings(1, 1, 10);
  backup.NoteModified((m_home / "plant/plant.RVLM").c_str(), &m_project);
  platform::AdvanceManualClock(50 * 1000);
  std::filesystem::create_directories(m_home / "moved");
  backup.NoteModified((m_home / "moved/line.RVLM").c_str(), &m_project);
  platform::AdvanceManualClock(50 * 1000);
  EXPECT_FALSE(backup.TakeDueBackup());
  platform::AdvanceManualClock(10 * 1000);
  ASSERT_TRUE(backup.TakeDueBackup());
  backup.WaitUntilWritten();
  EXPECT_EQ(FilesIn(m_home / "moved/History").size(), 1u);
  EXPECT_TRUE(FilesIn(m_home / "plant/History").empty());
}

TEST_F(AutoBackup, CancelledBackupIsNotWritten) {
  CAutoBackupMG backup;
  backup.NoteModified((m_home / "plant/plant.RVLM").c_str(), &m_project);
  backup.CancelPending();
  EXPECT_FALSE(RunOutInterval(backup));
  EXPECT_TRUE(FilesIn(m_home / "plant/History").empty());
}

// Stop while the thread writes: it finishes what it was handed and is joined before the
// manager goes (ThreadSanitizer sees any write that outlives it).
TEST_F(AutoBackup, ThreadStoppedDuringAWriteFinishesAndIsJoined) {
  {
    CAutoBackupMG backup;
    for (int i = 0; i < 3; ++i) {
      backup.NoteModified((m_home / "plant/plant.RVLM").c_str(), &m_project);
      ASSERT_TRUE(RunOutInterval(backup));
    }
    backup.Stop();
    const std::vector<std::string> files = FilesIn(m_home / "plant/History");
    ASSERT_EQ(files.size(), 3u);
    for (const std::string& file : files) {
      std::string entry;
      Bytes bytes;
      EXPECT_TRUE(ReadOnlyEntry(m_home / "plant/History/" + file, entry, bytes)) << file;
    }
    // A later backup starts the thread again; the destructor joins it.
    backup.NoteModified((m_home / "plant/plant.RVLM").c_str(), &m_project);
    ASSERT_TRUE(RunOutInterval(backup));
  }
  EXPECT_EQ(FilesIn(m_home / "plant/History").size(), 4u);
}
