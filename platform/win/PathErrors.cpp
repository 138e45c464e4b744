/*
 * Maps between errno values and Win32 error codes. SetLastErrorForPath splits ENOENT in two by
 * calling stat on the folder that ParentFolder cuts from the path, while SystemReason goes the
 * other way, from a Win32 code through a fixed table to strerror text.
 */
#include "platform/win/PathErrors.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/win/LastError.h"

namespace platform {

// Trailing slashes go first, so "/a/b//" gives "/a", and a bare "x" gives ".".
std::string ParentFolder(const std::string& nativePath) {
  std::string path = nativePath;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string SystemReason(DWORD win32Error) {
  static const struct {
    DWORD win32Error;
    int error;
  } kReasons[] = {
      {ERROR_FILE_NOT_FOUND, ENOENT},      {ERROR_PATH_NOT_FOUND, ENOENT},   {ERROR_ACCESS_DENIED, EACCES},
      {ERROR_WRITE_PROTECT, EROFS},        {ERROR_DISK_FULL, ENOSPC},        {ERROR_FILE_TOO_LARGE, EFBIG},
      {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG}, {ERROR_GEN_FAILURE, EIO}, {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
      {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},   {ERROR_BROKEN_PIPE, EPIPE},       {ERROR_SHARING_VIOLATION, EBUSY},
      {ERROR_DEVICE_NOT_CONNECTED, ENXIO}, {ERROR_NOT_SAME_DEVICE, EXDEV},   {ERROR_DIRECTORY, ENOTDIR},
  };
  if (win32Error == ERROR_FILE_INVALID) return "Not a regular file";
  for (const auto& reason : kReasons)
    if (reason.win32Error == win32Error) return std::strerror(reason.error);
  return {};
}

DWORD SetLastErrorForPath(const std::string& nativePath) {
  // Kept because the calls below may change errno; the ENOENT branch puts it back for the caller.
  const int error = errno;
  if (error != ENOENT) {
    SetLastError(Win32ErrorFromErrno(error));
    return GetLastError();
  }
  // Only ENOENT needs this second look, as it does not say which part of the path is missing.
  struct stat status {};
  const bool parentIsFolder = ::stat(ParentFolder(nativePath).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
  SetLastError(parentIsFolder ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
  errno = error;
  return GetLastError();
}

}  // namespace platform
