// Zip copies of the project kept while the user works: some time after the project changed,
// its file bytes go into a new zip in a "History" folder next to the project, and only the
// newest few of these zips are kept.
//
// The document reports every change (NoteModified); the main frame's one-second clock asks
// whether a backup is due (TakeDueBackup). The project is serialised there, on the UI thread
// that edits it, so the copy is always a consistent one; the backup thread only writes the
// zip and prunes the old ones. The thread starts with the first backup and is joined by Stop
// (the application's exit), so no write outlives the objects it uses.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/WinTypes.h"

class CProject;

class CAutoBackupMG {
 public:
  static constexpr int kMinIntervalSeconds = 60;
  static constexpr int kMaxIntervalSeconds = 3600;
  static constexpr int kMinKeepCount = 1;
  static constexpr int kMaxKeepCount = 30;
  // The zip names' time stamp, "YYMMDDhhmmssmmm.zip": 19 characters that sort in time order.
  static constexpr std::size_t kStampLength = 19;
  static constexpr char kUnnamedFileName[] = "TavolexNewFile.RVLM";

  static CAutoBackupMG& GetInstance();

  CAutoBackupMG();
  ~CAutoBackupMG();
  CAutoBackupMG(const CAutoBackupMG&) = delete;
  CAutoBackupMG& operator=(const CAutoBackupMG&) = delete;

  // The three settings of the editor defaults, clamped.
  void LoadSettings();
  void ApplySettings(int enabled, int minutes, int count);

  // UI thread: the project at `path` (empty for an unnamed project) changed.
  void NoteModified(LPCSTR path, CProject* project);
  // UI thread: the project is about to go; nothing of it is backed up any more.
  void CancelPending();
  // UI thread: when a backup is pending and its interval has run out, takes the project's
  // bytes and hands them to the backup thread. True when a backup was handed over.
  bool TakeDueBackup();
  // Ends the thread after the write it is doing; later backups start it again.
  void Stop();
  // Waits until every backup handed over so far is written (the tests' event).
  void WaitUntilWritten();

  int IsEnabled() const { return m_bEnabled; }
  int GetIntervalSeconds() const { return m_nInterval; }
  int GetKeepCount() const { return m_nKeepCount; }
  const std::string& GetHistoryFolder() const { return m_strHistoryFolder; }
  const std::string& GetFileName() const { return m_strFileName; }
  bool IsPending() const { return m_pProject != nullptr; }

  // "<folder><file name>_YYMMDDhhmmssmmm.zip" of the local time now.
  static std::string MakeZipPath(const std::string& historyFolder, const std::string& fileName);
  // One deflated entry (level 9) named `entryName` holding `bytes`; false when the zip could
  // not be written whole (a part written is removed).
  static bool WriteZip(const std::string& zipPath, const std::string& entryName, const std::vector<BYTE>& bytes);
  // Deletes the oldest zips of `fileName` in the folder while more than `keepCount` remain,
  // at most two per call; zips of other projects are never counted.
  static void PruneHistory(const std::string& historyFolder, const std::string& fileName, int keepCount);

 private:
  struct Job {
    std::string zipPath;  // named when the bytes were taken
    std::string historyFolder;
    std::string fileName;
    int keepCount = 0;
    std::vector<BYTE> bytes;
  };

  void RecomputeFolder();
  void StartThreadIfNeeded();
  void ThreadLoop();
  static std::int64_t Now();

  int m_bEnabled = 1;
  int m_nInterval = 300;
  int m_nKeepCount = 10;
  bool m_bPathKnown = false;
  std::string m_strProjectPath;
  std::string m_strHistoryFolder;
  std::string m_strFileName;
  std::int64_t m_lastBackupTime = 0;
  CProject* m_pProject = nullptr;

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_written;
  std::deque<Job> m_jobs;
  bool m_bWriting = false;
  bool m_bStop = false;
  std::thread m_thread;
};
