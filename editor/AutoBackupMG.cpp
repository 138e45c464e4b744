/*
 * Turns change reports into zipped copies of the project. A change only marks the project as
 * pending and, on a new path, works out the History folder; a later poll checks the interval,
 * serialises the project and queues the bytes as a job. A worker thread takes jobs in order,
 * writes each zip and then prunes old ones. The mutex guards the queue and the stop and writing
 * flags, while the settings, paths and pending project are touched by the calling thread alone, so
 * each job carries its own copies.
 */
#include "editor/AutoBackupMG.h"

#include <minizip/zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <strings.h>
#include <system_error>

#include "foundation/common/FileHelpers.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/CodePage.h"
#include "platform/win/ShellFolder.h"
#include "platform/win/StateFolders.h"
#include "platform/win/SystemTime.h"
#include "project/DefaultAttributes.h"
#include "project/Project.h"

namespace {

constexpr int kZipLevel = 9;

int Clamp(int value, int low, int high) { return std::min(std::max(value, low), high); }

// A backslash is a character of a name here, not a separator.
std::size_t LastSeparator(const std::string& path) { return path.rfind('/'); }

bool EndsWithZip(const std::string& name) {
  return name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".zip") == 0;
}

// "<file name>_<stamp>": the prefix is compared as it stands, so a file name with '*' or '?'
// (both legal here) matches only its own zips.
bool IsZipOf(const std::string& name, const std::string& fileName) {
  // For "a.RVLM" the prefix is "a.RVLM_", 7 characters, so a name needs at least 7 + 19 = 26. That
  // length also lets Key cut its tail without underflow.
  const std::string prefix = fileName + "_";
  return name.size() >= prefix.size() + CAutoBackupMG::kStampLength && name.compare(0, prefix.size(), prefix) == 0 &&
         EndsWithZip(name);
}

// A folder that cannot be opened gives an empty list, so pruning then does nothing.
std::vector<std::string> ListZipsOf(const std::string& historyFolder, const std::string& fileName) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(platform::NativePath(historyFolder.c_str()), error)) {
    if (!entry.is_regular_file(error)) continue;
    const std::string name = platform::AnsiPathFromNative(entry.path().filename().string());
    if (IsZipOf(name, fileName)) names.push_back(name);
  }
  return names;
}

// The last 19 characters are the stamp and ".zip", which leaves the project's name out of the age
// comparison.
std::string Key(const std::string& name) { return name.substr(name.size() - CAutoBackupMG::kStampLength); }

// The History folder beside a project is the project folder's: it takes the default rights
// (the umask) and, in a shared folder, the folder's group, so that whoever works there next
// finds and adds to it.
bool EnsureFolder(const std::string& folder) {
  return platform::CreateFolderTree(platform::NativePath(folder.c_str()), 0777);
}

}  // namespace

CAutoBackupMG& CAutoBackupMG::GetInstance() {
  static CAutoBackupMG instance;
  return instance;
}

CAutoBackupMG::CAutoBackupMG() : m_lastBackupTime(Now()) {}

// Destroying a std::thread that is still joinable ends the program, so the worker is joined first.
CAutoBackupMG::~CAutoBackupMG() { Stop(); }

std::int64_t CAutoBackupMG::Now() { return static_cast<std::int64_t>(platform::Time()); }

void CAutoBackupMG::LoadSettings() {
  int enabled = 1;
  int minutes = 5;
  int count = 10;
  CDefaultAttributes::GetInstance().GetAutoBackup(enabled, minutes, count);
  ApplySettings(enabled, minutes, count);
}

void CAutoBackupMG::ApplySettings(int enabled, int minutes, int count) {
  // Widened before multiplying so that a huge minute count cannot overflow int. 0 minutes becomes
  // 60 seconds, and 90 minutes, 5400 seconds, is cut to 3600.
  const long long seconds = static_cast<long long>(minutes) * 60;
  m_bEnabled = enabled;
  m_nInterval = static_cast<int>(std::clamp<long long>(seconds, kMinIntervalSeconds, kMaxIntervalSeconds));
  m_nKeepCount = Clamp(count, kMinKeepCount, kMaxKeepCount);
}

void CAutoBackupMG::NoteModified(LPCSTR path, CProject* project) {
  if (!m_bEnabled) return;
  const std::string newPath = path ? path : "";
  // An unnamed project's path equals the initial empty string, so the flag is what makes the first
  // report compute the folder.
  if (!m_bPathKnown || newPath != m_strProjectPath) {
    m_bPathKnown = true;
    m_strProjectPath = newPath;
    RecomputeFolder();
  }
  m_pProject = project;
}

void CAutoBackupMG::CancelPending() { m_pProject = nullptr; }

void CAutoBackupMG::RecomputeFolder() {
  std::string projectFolder;
  const std::size_t separator = LastSeparator(m_strProjectPath);
  if (!m_strProjectPath.empty()) {
    // "/a/b.RVLM" gives the file name "b.RVLM" and the folder "/a"; a bare name uses the current
    // folder.
    m_strFileName = separator == std::string::npos ? m_strProjectPath : m_strProjectPath.substr(separator + 1);
    projectFolder = separator == std::string::npos ? "." : m_strProjectPath.substr(0, separator);
  } else {
    m_strFileName = kUnnamedFileName;
    char documents[MAX_PATH] = {};
    GetSpecialFolder(CSIDL_PERSONAL, documents);
    projectFolder = std::string(documents) + "/Tavolex";
  }
  // Stays empty when there is no file name or the folder cannot be made, and TakeDueBackup reads
  // that as nowhere to write.
  m_strHistoryFolder.clear();
  if (!m_strFileName.empty()) {
    const std::string history = projectFolder + "/History/";
    if (EnsureFolder(history)) m_strHistoryFolder = history;
  }
  // A new path starts a full interval, so its first backup does not come at once.
  m_lastBackupTime = Now();
}

bool CAutoBackupMG::TakeDueBackup() {
  if (!m_pProject) return false;
  const int interval = Clamp(m_nInterval, kMinIntervalSeconds, kMaxIntervalSeconds);
  const std::int64_t now = Now();
  if (now - m_lastBackupTime < interval) return false;
  // Time and pending mark are reset before anything can fail, so a failed attempt is not repeated
  // on every poll.
  m_lastBackupTime = now;
  CProject* project = m_pProject;
  m_pProject = nullptr;
  // A folder that could not be made drops this backup; the next change starts over.
  std::error_code error;
  if (m_strHistoryFolder.empty() ||
      !std::filesystem::is_directory(platform::NativePath(m_strHistoryFolder.c_str()), error))
    return false;
  Job job{MakeZipPath(m_strHistoryFolder, m_strFileName), m_strHistoryFolder, m_strFileName, m_nKeepCount, {}};
  // The first Save only measures; the second must fill exactly that many bytes or the backup is
  // dropped.
  const int size = project->Save(nullptr, 0);
  if (size <= 0) return false;
  job.bytes.resize(static_cast<std::size_t>(size));
  if (project->Save(job.bytes.data(), static_cast<UINT>(size)) != size) return false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_jobs.push_back(std::move(job));
    // Started under the lock because it resets m_bStop, which the worker reads.
    StartThreadIfNeeded();
  }
  m_wake.notify_one();
  return true;
}

void CAutoBackupMG::StartThreadIfNeeded() {
  if (m_thread.joinable()) return;
  m_bStop = false;
  m_thread = std::thread([this] { ThreadLoop(); });
}

void CAutoBackupMG::ThreadLoop() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_bStop || !m_jobs.empty(); });
    if (m_jobs.empty()) return;
    Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    // The job has left the queue but is not yet on disk; this flag keeps WaitUntilWritten from
    // returning in between.
    m_bWriting = true;
    // Zipping and pruning run unlocked so that the UI thread can queue another job meanwhile.
    lock.unlock();
    WriteZip(job.zipPath, job.fileName, job.bytes);
    PruneHistory(job.historyFolder, job.fileName, job.keepCount);
    lock.lock();
    m_bWriting = false;
    m_written.notify_all();
    // Jobs still queued at a stop are written before the thread ends.
    if (m_bStop && m_jobs.empty()) return;
  }
}

void CAutoBackupMG::Stop() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_thread.joinable()) return;
    m_bStop = true;
  }
  m_wake.notify_one();
  // Joined without the lock, since the worker needs the mutex to finish.
  m_thread.join();
  std::lock_guard<std::mutex> lock(m_mutex);
  m_thread = std::thread();
  m_bStop = false;
}

void CAutoBackupMG::WaitUntilWritten() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_written.wait(lock, [this] { return m_jobs.empty() && !m_bWriting; });
}

std::string CAutoBackupMG::MakeZipPath(const std::string& historyFolder, const std::string& fileName) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char stamp[64] = {};
  // 5 March 2024, 14:07:09.042 gives "240305140709042"; the zero padding makes text order the time
  // order.
  std::snprintf(stamp, sizeof stamp, "%02d%02d%02d%02d%02d%02d%03d", (now.wYear - 2000) % 100, now.wMonth % 100,
                now.wDay % 100, now.wHour % 100, now.wMinute % 100, now.wSecond % 100, now.wMilliseconds % 1000);
  return historyFolder + fileName + "_" + stamp + ".zip";
}

bool CAutoBackupMG::WriteZip(const std::string& zipPath, const std::string& entryName,
                             const std::vector<BYTE>& bytes) {
  // The zip's name can be foreseen to the millisecond: it is made by the platform's writer, and
  // the zip library writes into that new file before it takes the name.
  platform::CAtomicFile file(platform::NativePath(zipPath.c_str()));
  if (!file.Open(platform::NewFileMode())) return false;
  zipFile zip = zipOpen(file.ReopenPath().c_str(), APPEND_STATUS_CREATE);
  if (!zip) return false;
  zip_fileinfo info{};
  bool written = zipOpenNewFileInZip(zip, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                     kZipLevel) == ZIP_OK;
  if (written) {
    written = bytes.empty() ||
              zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK;
    // The close call stands first in the condition so that the entry is closed even after a failed
    // write; zipClose below follows the same pattern.
    written = zipCloseFileInZip(zip) == ZIP_OK && written;
  }
  written = zipClose(zip, nullptr) == ZIP_OK && written;
  return written && file.Commit(false);
}

void CAutoBackupMG::PruneHistory(const std::string& historyFolder, const std::string& fileName, int keepCount) {
  std::vector<std::string> names = ListZipsOf(historyFolder, fileName);
  // With 13 zips and a limit of 10, one call leaves 11 and the next brings it to 10.
  for (int round = 0; round < 2 && static_cast<int>(names.size()) > keepCount; ++round) {
    const auto oldest = std::min_element(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      return strcasecmp(Key(a).c_str(), Key(b).c_str()) < 0;
    });
    std::remove(platform::NativePath((historyFolder + *oldest).c_str()).c_str());
    names.erase(oldest);
  }
}
