#include "platform/win/AtomicFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/win/FileStatus.h"
#include "platform/win/LastError.h"
#include "platform/win/PathErrors.h"

namespace platform {
namespace {

bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without the flag: a hard link fails on an existing target just the same.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

}  // namespace

CAtomicFile::CAtomicFile(std::string nativeTarget) : m_target(std::move(nativeTarget)) {}

CAtomicFile::~CAtomicFile() { Discard(); }

bool CAtomicFile::Open(unsigned mode) {
  Discard();
  const std::string folder = ParentFolder(m_target);
  std::string pattern = folder + "/." + std::string(LastPathComponent(m_target)) + ".XXXXXX";
  m_descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (m_descriptor < 0) {
    SetLastErrorForPath(m_target);
    return false;
  }
  m_temporary = pattern;
  if (::fchmod(m_descriptor, mode & 07777) != 0) {
    SetLastErrorFromErrno();
    Discard();
    return false;
  }
  return true;
}

bool CAtomicFile::Write(const void* bytes, std::size_t size) {
  const auto* next = static_cast<const char*>(bytes);
  while (size > 0) {
    const ssize_t written = ::write(m_descriptor, next, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      SetLastErrorFromErrno();
      return false;
    }
    next += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool CAtomicFile::Commit(bool replaceExisting) {
  if (m_descriptor < 0) return false;
  if (::fsync(m_descriptor) != 0 || ::close(m_descriptor) != 0) {
    m_descriptor = -1;
    SetLastErrorFromErrno();
    Discard();
    return false;
  }
  m_descriptor = -1;
  const bool renamed = replaceExisting ? ::rename(m_temporary.c_str(), m_target.c_str()) == 0
                                       : RenameWithoutReplacing(m_temporary, m_target);
  if (!renamed) {
    SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : Win32ErrorFromErrno(errno));
    Discard();
    return false;
  }
  m_temporary.clear();
  return true;
}

void CAtomicFile::Discard() {
  if (m_descriptor >= 0) ::close(m_descriptor);
  m_descriptor = -1;
  if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
  m_temporary.clear();
}

}  // namespace platform
