#include "platform/win/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "platform/win/FileStatus.h"
#include "platform/win/LastError.h"
#include "platform/win/PathErrors.h"

namespace platform {
namespace {

constexpr std::size_t kLongestName = NAME_MAX;
constexpr std::size_t kRandomLetters = 8;
constexpr int kNameTries = 100;

// A write past the file-size limit must fail as a full disk does, keeping the old file, not
// end the program with the edits it holds. A handler the program set itself stays.
void WritesPastTheSizeLimitFail() {
  static const bool done = [] {
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) ::signal(SIGXFSZ, SIG_IGN);
    return true;
  }();
  (void)done;
}

std::string RandomLetters() {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[kRandomLetters] = {};
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    // Without the kernel's randomness the name is still made by an exclusive create.
    for (auto& byte : bytes) byte = static_cast<unsigned char>(std::rand());
  }
  std::string letters;
  for (unsigned char byte : bytes) letters.push_back(kLetters[byte % (sizeof kLetters - 1)]);
  return letters;
}

bool IsLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

bool IsNumber(std::string_view text) {
  if (text.empty() || text.size() > 10) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The start of a target's name that a temporary of process `pid` carries: as much as fits
// the file system's longest name beside the rest of the temporary's name.
std::string_view NameStart(std::string_view name, std::string_view pid) {
  const std::size_t rest = 1 + 1 + pid.size() + 1 + kRandomLetters;
  return name.substr(0, rest < kLongestName ? kLongestName - rest : 0);
}

// The process of a temporary of `name`, empty when `entry` is none: ".NAME.PID.LETTERS" as
// this writer names them, and "NAME.PID.saving" as an earlier save did.
std::string_view TemporaryOwnerPid(std::string_view entry, std::string_view name) {
  if (entry.size() > name.size() + 8 && entry.substr(0, name.size()) == name && entry.substr(name.size(), 1) == "." &&
      entry.substr(entry.size() - 7) == ".saving") {
    const std::string_view pid = entry.substr(name.size() + 1, entry.size() - name.size() - 8);
    return IsNumber(pid) ? pid : std::string_view();
  }
  if (entry.size() < 1 + 1 + 1 + 1 + kRandomLetters || entry[0] != '.') return {};
  const std::string_view letters = entry.substr(entry.size() - kRandomLetters);
  for (char c : letters)
    if (!IsLetterOrDigit(c)) return {};
  std::string_view rest = entry.substr(1, entry.size() - kRandomLetters - 1);
  if (rest.empty() || rest.back() != '.') return {};
  rest.remove_suffix(1);
  const std::size_t dot = rest.rfind('.');
  if (dot == std::string_view::npos) return {};
  const std::string_view pid = rest.substr(dot + 1);
  if (!IsNumber(pid) || rest.substr(0, dot) != NameStart(name, pid)) return {};
  return pid;
}

bool ProcessIsGone(std::string_view pidText) {
  const long pid = std::strtol(std::string(pidText).c_str(), nullptr, 10);
  if (pid <= 0 || pid == ::getpid()) return false;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

std::string JoinName(const std::string& folder, std::string_view name) {
  return folder == "/" ? "/" + std::string(name) : folder + "/" + std::string(name);
}

std::string RealFolder(const std::string& folder) {
  char* real = ::realpath(folder.c_str(), nullptr);
  if (!real) return folder;
  std::string resolved = real;
  std::free(real);
  return resolved;
}

std::string LinkText(const std::string& path) {
  std::string text(PATH_MAX, '\0');
  const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
  if (length <= 0) return {};
  text.resize(static_cast<std::size_t>(length));
  return text;
}

bool UnnamedFilesCanBeLinked() {
  static const bool possible = ::access("/proc/self/fd", X_OK) == 0;
  return possible;
}

}  // namespace

std::string FileBehindLinks(const std::string& nativePath) {
  // A pipe, a terminal or a device is written where it is, by the name it was given: the
  // kernel's own links to them (/dev/stdout) name no file.
  struct stat reached {};
  if (::stat(nativePath.c_str(), &reached) == 0 && !S_ISREG(reached.st_mode)) return nativePath;
  std::string path = nativePath;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
    const std::string text = LinkText(path);
    if (text.empty()) break;
    path = text[0] == '/' ? text : JoinName(RealFolder(ParentFolder(path)), text);
  }
  const std::string_view name = LastPathComponent(path);
  if (name.empty() || name == "." || name == "..") return path;
  return JoinName(RealFolder(ParentFolder(path)), name);
}

unsigned NewFileMode(unsigned requested) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return requested & ~static_cast<unsigned>(mask) & 07777u;
}

CAtomicFile::CAtomicFile(std::string nativeTarget) : m_target(std::move(nativeTarget)) {}

CAtomicFile::~CAtomicFile() {
  Discard();
  if (m_folder >= 0) ::close(m_folder);
}

bool CAtomicFile::Fail() {
  m_error = errno;
  SetLastError(Win32ErrorFromErrno(m_error));
  return false;
}

bool CAtomicFile::Open(unsigned mode) {
  if (!OpenInFolder(mode)) return false;
  if (SetRights(mode, nullptr)) return true;
  Discard();
  return false;
}

bool CAtomicFile::OpenReplacing(unsigned newFileMode) {
  struct stat status {};
  if (::stat(m_target.c_str(), &status) != 0) return Open(newFileMode);
  if (S_ISDIR(status.st_mode)) {
    errno = EISDIR;
    return Fail();
  }
  if (S_ISREG(status.st_mode)) {
    if (!OpenInFolder(status.st_mode & 07777)) return false;
    if (SetRights(status.st_mode & 07777, &status)) return true;
    Discard();
    return false;
  }
  Discard();
  WritesPastTheSizeLimitFail();
  // A pipe with no reader is refused at once rather than waited on.
  m_descriptor = ::open(m_target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (m_descriptor < 0) return Fail();
  ::fcntl(m_descriptor, F_SETFL, ::fcntl(m_descriptor, F_GETFL) & ~O_NONBLOCK);
  m_inPlace = true;
  return true;
}

bool CAtomicFile::OpenInFolder(unsigned mode) {
  (void)mode;
  Discard();
  WritesPastTheSizeLimitFail();
  m_error = 0;
  m_name = std::string(LastPathComponent(m_target));
  if (m_name.size() > kLongestName) {
    errno = ENAMETOOLONG;
    return Fail();
  }
  if (m_folder < 0) {
    m_folder = ::open(ParentFolder(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0) {
      m_error = errno;
      SetLastErrorForPath(m_target);
      return false;
    }
  }
  RemoveStaleTemporaries();
  if (UnnamedFilesCanBeLinked() && CreateUnnamed()) return true;
  return CreateNamed();
}

// An unnamed file has no name that anything could be put in the way of, and one that is
// killed half way leaves nothing behind.
bool CAtomicFile::CreateUnnamed() {
  m_descriptor = ::openat(m_folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (m_descriptor < 0) return false;
  m_unnamed = true;
  return true;
}

bool CAtomicFile::CreateNamed() {
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    const std::string name = TemporaryName();
    m_descriptor = ::openat(m_folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_descriptor >= 0) {
      m_temporary = name;
      return true;
    }
    if (errno != EEXIST) break;
  }
  m_error = errno;
  SetLastErrorForPath(m_target);
  return false;
}

std::string CAtomicFile::TemporaryName() const {
  const std::string pid = std::to_string(::getpid());
  return "." + std::string(NameStart(m_name, pid)) + "." + pid + "." + RandomLetters();
}

// Temporaries of this file that this user's processes left when they were killed: the
// process is gone, the file was never committed and never will be.
void CAtomicFile::RemoveStaleTemporaries() const {
  const int listing = ::dup(m_folder);
  if (listing < 0) return;
  DIR* folder = ::fdopendir(listing);
  if (!folder) {
    ::close(listing);
    return;
  }
  ::rewinddir(folder);
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view pid = TemporaryOwnerPid(entry->d_name, m_name);
    if (pid.empty()) continue;
    struct stat status {};
    if (::fstatat(m_folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid() || !ProcessIsGone(pid)) continue;
    ::unlinkat(m_folder, entry->d_name, 0);
  }
  ::closedir(folder);
}

// The owner first: giving a file away clears bits that only its owner may keep.
bool CAtomicFile::SetRights(unsigned mode, const struct stat* keepOwnerOf) {
  if (keepOwnerOf && ::fchown(m_descriptor, keepOwnerOf->st_uid, keepOwnerOf->st_gid) != 0)
    (void)::fchown(m_descriptor, static_cast<uid_t>(-1), keepOwnerOf->st_gid);
  if (::fchmod(m_descriptor, mode & 07777) == 0) return true;
  return Fail();
}

std::string CAtomicFile::ReopenPath() const { return "/proc/self/fd/" + std::to_string(m_descriptor); }

bool CAtomicFile::Write(const void* bytes, std::size_t size) {
  const auto* next = static_cast<const char*>(bytes);
  while (size > 0) {
    const ssize_t written = ::write(m_descriptor, next, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return Fail();
    if (written == 0) {
      errno = ENOSPC;
      return Fail();
    }
    next += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// The link is made under a name of its own (or the target's, where nothing may be replaced):
// a link fails on anything already there, and follows nothing that is.
bool CAtomicFile::LinkUnnamedAs(const std::string& name) {
  const std::string self = ReopenPath();
  return ::linkat(AT_FDCWD, self.c_str(), m_folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool CAtomicFile::Commit(bool replaceExisting) {
  if (m_descriptor < 0) return false;
  if (m_inPlace) {
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    m_inPlace = false;
    return ::close(descriptor) == 0 || Fail();
  }
  if (::fsync(m_descriptor) != 0) {
    Fail();
    Discard();
    return false;
  }
  bool named = false;
  if (m_unnamed && !replaceExisting) {
    named = LinkUnnamedAs(m_name);
  } else if (m_unnamed) {
    for (int attempt = 0; attempt < kNameTries && m_temporary.empty(); ++attempt) {
      const std::string name = TemporaryName();
      if (LinkUnnamedAs(name)) m_temporary = name;
      else if (errno != EEXIST) break;
    }
    named = !m_temporary.empty() && ::renameat(m_folder, m_temporary.c_str(), m_folder, m_name.c_str()) == 0;
  } else if (replaceExisting) {
    named = ::renameat(m_folder, m_temporary.c_str(), m_folder, m_name.c_str()) == 0;
  } else {
    named = ::renameat2(m_folder, m_temporary.c_str(), m_folder, m_name.c_str(), RENAME_NOREPLACE) == 0;
    // File systems without the flag: a hard link fails on an existing target just the same.
    if (!named && (errno == EINVAL || errno == ENOSYS) &&
        ::linkat(m_folder, m_temporary.c_str(), m_folder, m_name.c_str(), 0) == 0) {
      ::unlinkat(m_folder, m_temporary.c_str(), 0);
      named = true;
    }
  }
  if (!named) {
    Fail();
    if (m_error == EEXIST) SetLastError(ERROR_FILE_EXISTS);
    Discard();
    return false;
  }
  m_temporary.clear();
  ::close(m_descriptor);
  m_descriptor = -1;
  m_unnamed = false;
  // The new name is made lasting too, so a machine that stops right after keeps it.
  ::fsync(m_folder);
  return true;
}

void CAtomicFile::Discard() {
  if (m_descriptor >= 0) ::close(m_descriptor);
  m_descriptor = -1;
  if (!m_temporary.empty() && m_folder >= 0) ::unlinkat(m_folder, m_temporary.c_str(), 0);
  m_temporary.clear();
  m_unnamed = false;
  m_inPlace = false;
}

}  // namespace platform
