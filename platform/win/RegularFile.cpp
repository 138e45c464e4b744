/*
 * Opens an input by its path without blocking, accepts it only if the open descriptor is a regular
 * file within a size limit, and can read it whole in pieces. The reader goes through the opener,
 * so both refuse the same inputs. A failure gives a reason text, sets the last error and leaves no
 * descriptor open.
 */
#include "platform/win/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/win/LastError.h"
#include "platform/win/PathErrors.h"

namespace platform {

// The checks use fstat on the open descriptor, so the file that was judged is the one that is
// read, even if the path is replaced meanwhile.
int OpenRegularFile(const std::string& nativePath, std::uint64_t largest, std::string& reason) {
  // O_NOCTTY keeps a terminal named as the input from becoming the controlling terminal before the
  // type check refuses it.
  const int descriptor = ::open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    reason = std::strerror(errno);
    SetLastErrorForPath(nativePath);
    return -1;
  }
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) {
    reason = std::strerror(errno);
    SetLastErrorFromErrno();
    ::close(descriptor);
    return -1;
  }
  if (!S_ISREG(status.st_mode)) {
    reason = S_ISDIR(status.st_mode) ? "it is a folder" : "it is not a regular file";
    SetLastError(S_ISDIR(status.st_mode) ? ERROR_ACCESS_DENIED : ERROR_FILE_INVALID);
    ::close(descriptor);
    return -1;
  }
  if (static_cast<std::uint64_t>(status.st_size) > largest) {
    reason = "it is larger (" + std::to_string(status.st_size) + " bytes) than any such file can be";
    SetLastError(ERROR_FILE_TOO_LARGE);
    ::close(descriptor);
    return -1;
  }
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  return descriptor;
}

bool ReadRegularFile(const std::string& nativePath, std::uint64_t largest, std::vector<unsigned char>& bytes,
                     std::string& reason) {
  bytes.clear();
  const int descriptor = OpenRegularFile(nativePath, largest, reason);
  if (descriptor < 0) return false;
  struct stat status {};
  // The size only saves reallocations; the loop reads until end of file, whatever fstat said.
  if (::fstat(descriptor, &status) == 0) bytes.reserve(static_cast<std::size_t>(status.st_size));
  unsigned char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
    // A signal interrupted the read before it delivered anything, so it is repeated.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      reason = std::strerror(errno);
      SetLastErrorFromErrno();
      ::close(descriptor);
      return false;
    }
    if (got == 0) break;
    // A file that grows while it is read is still bounded.
    if (bytes.size() + static_cast<std::size_t>(got) > largest) {
      reason = "it grew larger than any such file can be";
      SetLastError(ERROR_FILE_TOO_LARGE);
      ::close(descriptor);
      return false;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  ::close(descriptor);
  return true;
}

}  // namespace platform
