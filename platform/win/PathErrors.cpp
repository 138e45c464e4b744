#include "platform/win/PathErrors.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/win/LastError.h"

namespace platform {

std::string ParentFolder(const std::string& nativePath) {
  std::string path = nativePath;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

DWORD SetLastErrorForPath(const std::string& nativePath) {
  const int error = errno;
  if (error != ENOENT) {
    SetLastError(Win32ErrorFromErrno(error));
    return GetLastError();
  }
  struct stat status {};
  const bool parentIsFolder = ::stat(ParentFolder(nativePath).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
  SetLastError(parentIsFolder ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
  errno = error;
  return GetLastError();
}

}  // namespace platform
