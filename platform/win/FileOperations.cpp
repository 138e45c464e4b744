/*
 * Carries out attribute, folder, delete, copy and move requests on paths through POSIX calls,
 * turning failures into last-error codes. The read-only attribute is kept in the write permission
 * bits, and delete and copy test the owner's bit themselves, because unlinking or replacing a file
 * asks only for rights on its folder. A copy is written to a CAtomicFile and committed at the end;
 * a move renames, and copies then deletes only when the two paths lie on different devices and the
 * caller allows it.
 */
#include "platform/win/FileOperations.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/win/AtomicFile.h"
#include "platform/win/CodePage.h"
#include "platform/win/FileStatus.h"
#include "platform/win/LastError.h"
#include "platform/win/PathErrors.h"
#include "platform/win/ShareLock.h"

namespace {

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

BOOL FailForPath(const std::string& nativePath) {
  platform::SetLastErrorForPath(nativePath);
  return FALSE;
}

bool IsValidPath(LPCSTR path) { return path && *path; }

// The process's file creation mask, read without changing it (umask() would, for every
// thread at once).
mode_t CurrentUmask() {
  std::FILE* status = std::fopen("/proc/self/status", "re");
  // 022 stands in when the status file cannot be opened or has no Umask line; sscanf leaves the
  // mask alone on lines that do not match.
  if (!status) return 022;
  char line[256];
  unsigned mask = 022;
  while (std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
  std::fclose(status);
  return static_cast<mode_t>(mask & 0777);
}

// Clearing read-only gives write permission back to each class that may read, within the
// creation mask, as a newly created file would have it.
mode_t ModeWithAttributes(mode_t mode, DWORD attributes) {
  const mode_t permissions = mode & 07777;
  if (attributes & FILE_ATTRIBUTE_READONLY) return permissions & ~static_cast<mode_t>(0222);
  // Shifting turns each read bit into the write bit of the same class. Mode 0444 under mask 022
  // gives 0222, cut to 0200, so 0644; under mask 002 the result is 0664. The owner's bit is added
  // whatever the mask, as that is the one DeleteFileA and CopyFileA test.
  const mode_t writeWhereReadable = (permissions & 0444) >> 1;
  return permissions | S_IWUSR | (writeWhereReadable & ~CurrentUmask());
}

// Closes the source on each early return of CopyFileA; the -1 of a failed open is held but not
// closed.
class Descriptor {
 public:
  explicit Descriptor(int value) : m_value(value) {}
  ~Descriptor() {
    if (m_value >= 0) ::close(m_value);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return m_value; }

 private:
  int m_value;
};

bool CopyContents(int from, platform::CAtomicFile& to) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    // A signal that arrives before any data was read is no failure, so the read is repeated.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      platform::SetLastErrorFromErrno();
      return false;
    }
    if (got == 0) return true;
    if (!to.Write(buffer, static_cast<std::size_t>(got))) return false;
  }
}

// The target of a copy or move: it may not be a folder, nor a read-only file.
bool TargetMayBeReplaced(const struct stat& target) { return !S_ISDIR(target.st_mode) && (target.st_mode & S_IWUSR); }

bool IsSameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

DWORD GetFileAttributesA(LPCSTR fileName) {
  if (!IsValidPath(fileName)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  const std::string path = platform::NativePath(fileName);
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    platform::SetLastErrorForPath(path);
    return INVALID_FILE_ATTRIBUTES;
  }
  return platform::AttributesFromMode(status.st_mode, path);
}

BOOL SetFileAttributesA(LPCSTR fileName, DWORD attributes) {
  if (!IsValidPath(fileName)) return Fail(ERROR_PATH_NOT_FOUND);
  const std::string path = platform::NativePath(fileName);
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return FailForPath(path);
  const mode_t wanted = ModeWithAttributes(status.st_mode, attributes);
  // Skipping a needless chmod matters to users who may write a file but do not own it: chmod would
  // refuse them.
  if (wanted == (status.st_mode & 07777)) return TRUE;
  if (::chmod(path.c_str(), wanted) != 0) return FailForPath(path);
  return TRUE;
}

BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES /*security*/) {
  if (!IsValidPath(pathName)) return Fail(ERROR_PATH_NOT_FOUND);
  const std::string path = platform::NativePath(pathName);
  if (::mkdir(path.c_str(), 0777) == 0) return TRUE;
  if (errno == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
  if (errno == ENOENT) return Fail(ERROR_PATH_NOT_FOUND);
  return FailForPath(path);
}

BOOL RemoveDirectoryA(LPCSTR pathName) {
  if (!IsValidPath(pathName)) return Fail(ERROR_PATH_NOT_FOUND);
  const std::string path = platform::NativePath(pathName);
  if (::rmdir(path.c_str()) == 0) return TRUE;
  if (errno == ENOTDIR) return Fail(ERROR_DIRECTORY);
  // POSIX lets a file system report a non-empty folder either way.
  if (errno == ENOTEMPTY || errno == EEXIST) return Fail(ERROR_DIR_NOT_EMPTY);
  return FailForPath(path);
}

BOOL DeleteFileA(LPCSTR fileName) {
  if (!IsValidPath(fileName)) return Fail(ERROR_PATH_NOT_FOUND);
  const std::string path = platform::NativePath(fileName);
  struct stat status {};
  // lstat looks at a link itself, which is also what unlink removes, so a dangling link can be
  // deleted.
  if (::lstat(path.c_str(), &status) != 0) return FailForPath(path);
  if (S_ISDIR(status.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  if (S_ISREG(status.st_mode) && !(status.st_mode & S_IWUSR)) return Fail(ERROR_ACCESS_DENIED);
  if (::unlink(path.c_str()) != 0) return FailForPath(path);
  return TRUE;
}

BOOL CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists) {
  if (!IsValidPath(existingFileName) || !IsValidPath(newFileName)) return Fail(ERROR_PATH_NOT_FOUND);
  const std::string from = platform::NativePath(existingFileName);
  const std::string to = platform::NativePath(newFileName);
  Descriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (source.Get() < 0) return FailForPath(from);
  struct stat sourceStatus {};
  if (::fstat(source.Get(), &sourceStatus) != 0) return Fail(platform::SetLastErrorFromErrno());
  if (S_ISDIR(sourceStatus.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  if (!platform::ClaimFileSharing(source.Get(), GENERIC_READ, FILE_SHARE_READ)) return FALSE;

  struct stat targetStatus {};
  if (::stat(to.c_str(), &targetStatus) == 0) {
    // The order picks the error: copying a writable file onto itself reports ERROR_FILE_EXISTS
    // when failIfExists is set and ERROR_SHARING_VIOLATION otherwise.
    if (failIfExists) return Fail(ERROR_FILE_EXISTS);
    if (!TargetMayBeReplaced(targetStatus)) return Fail(ERROR_ACCESS_DENIED);
    if (IsSameFile(sourceStatus, targetStatus)) return Fail(ERROR_SHARING_VIOLATION);
  }
  platform::CAtomicFile target(to);
  if (!target.Open(sourceStatus.st_mode & 0777)) return FALSE;
  if (!CopyContents(source.Get(), target)) return FALSE;
  // The times are set after the last write, which would otherwise move the modification time.
  // Failing to set them does not fail the copy.
  const struct timespec times[2] = {sourceStatus.st_atim, sourceStatus.st_mtim};
  ::futimens(target.Descriptor(), times);
  return target.Commit(!failIfExists) ? TRUE : FALSE;
}

namespace {

BOOL RenameInPlace(const std::string& from, const std::string& to, bool replace) {
  // RENAME_NOREPLACE joins the existence check to the rename, so a target that appears after
  // MoveFileExA looked is not overwritten.
  const int flags = replace ? 0 : RENAME_NOREPLACE;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) == 0) return TRUE;
  if (errno == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
  if (errno == EXDEV) return Fail(ERROR_NOT_SAME_DEVICE);
  if (errno == EINVAL && !replace) {  // no such flag on this file system: the check above stands
    if (::rename(from.c_str(), to.c_str()) == 0) return TRUE;
  }
  return FailForPath(from);
}

BOOL MoveByCopying(LPCSTR existingFileName, LPCSTR newFileName, const std::string& from, bool replace) {
  if (!CopyFileA(existingFileName, newFileName, replace ? FALSE : TRUE)) return FALSE;
  // The source goes only after the copy has succeeded, so a failed copy leaves it in place. unlink
  // is called directly, so a read-only source can still be moved.
  if (::unlink(from.c_str()) != 0) return FailForPath(from);
  return TRUE;
}

}  // namespace

BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags) {
  if (!IsValidPath(existingFileName) || !IsValidPath(newFileName)) return Fail(ERROR_PATH_NOT_FOUND);
  const std::string from = platform::NativePath(existingFileName);
  const std::string to = platform::NativePath(newFileName);
  const bool replace = (flags & MOVEFILE_REPLACE_EXISTING) != 0;
  struct stat sourceStatus {};
  if (::lstat(from.c_str(), &sourceStatus) != 0) return FailForPath(from);
  struct stat targetStatus {};
  // A target that is the source itself, such as another hard link to it, is left for the rename to
  // settle.
  if (::lstat(to.c_str(), &targetStatus) == 0 && !IsSameFile(sourceStatus, targetStatus)) {
    if (!replace) return Fail(ERROR_ALREADY_EXISTS);
    // rename() could replace an empty folder with another folder; here that is refused.
    if (S_ISDIR(targetStatus.st_mode) || S_ISDIR(sourceStatus.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  }
  if (RenameInPlace(from, to, replace)) return TRUE;
  const bool mayCopy = (flags & MOVEFILE_COPY_ALLOWED) && S_ISREG(sourceStatus.st_mode);
  if (GetLastError() != ERROR_NOT_SAME_DEVICE || !mayCopy) return FALSE;
  return MoveByCopying(existingFileName, newFileName, from, replace);
}

// Leaves out the replace flag, so another file already at the target fails the move, also when it
// falls back on copying.
BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName) {
  return MoveFileExA(existingFileName, newFileName, MOVEFILE_COPY_ALLOWED);
}
