#include "tools/tvx/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/win/AtomicFile.h"

namespace {

std::string ErrnoText() { return std::strerror(errno); }

bool WriteInPlace(const std::string& path, const void* bytes, std::size_t size, std::string& reason) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (descriptor < 0) {
    reason = ErrnoText();
    return false;
  }
  const char* next = static_cast<const char*>(bytes);
  while (size > 0) {
    const ssize_t written = ::write(descriptor, next, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      reason = written < 0 ? ErrnoText() : "nothing more could be written";
      ::close(descriptor);
      return false;
    }
    next += written;
    size -= static_cast<std::size_t>(written);
  }
  if (::close(descriptor) != 0) {
    reason = ErrnoText();
    return false;
  }
  return true;
}

// A new file gets what the umask lets through; a file written again keeps its permissions.
unsigned NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666u & ~static_cast<unsigned>(mask);
}

}  // namespace

bool WriteOutputFile(const std::string& path, const void* bytes, std::size_t size, std::string& reason) {
  struct stat status {};
  const bool exists = ::stat(path.c_str(), &status) == 0;
  if (exists && S_ISDIR(status.st_mode)) {
    reason = "it is a folder";
    return false;
  }
  if (exists && !S_ISREG(status.st_mode)) return WriteInPlace(path, bytes, size, reason);
  // Through a link the file it names is written, and the link stays.
  std::string target = path;
  char resolved[PATH_MAX];
  if (exists && ::realpath(path.c_str(), resolved) != nullptr) target = resolved;
  platform::CAtomicFile file(target);
  if (!file.Open(exists ? status.st_mode & 07777 : NewFileMode())) {
    reason = ErrnoText();
    return false;
  }
  if (!file.Write(bytes, size)) {
    reason = ErrnoText();
    return false;
  }
  if (!file.Commit(true)) {
    reason = ErrnoText();
    return false;
  }
  return true;
}
