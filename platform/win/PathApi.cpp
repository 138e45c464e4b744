#include "platform/win/PathApi.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/win/CodePage.h"
#include "platform/win/LastError.h"
#include "platform/win/PathErrors.h"

namespace {

// Copies a result with its terminator when it fits; otherwise the size it needs.
DWORD CopyResult(const std::string& text, LPSTR buffer, DWORD bufferLength) {
  if (!buffer || text.size() + 1 > bufferLength) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

std::string NativeCurrentFolder() {
  std::vector<char> buffer(4096);
  while (!::getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return std::string();
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

std::string WithTrailingSeparator(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// Resolves "." and ".." and repeated separators of an absolute path by its text; ".." at the
// root stays at the root.
std::string NormalisedAbsolute(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string result;
  for (const std::string& part : parts) result += "/" + part;
  if (result.empty()) return "/";
  const bool trailing = path.back() == '/' || path.ends_with("/.") || path.ends_with("/..");
  return trailing ? result + "/" : result;
}

}  // namespace

namespace platform {

std::string ExecutablePath() {
  std::vector<char> buffer(1024);
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return std::string();
    if (static_cast<std::size_t>(length) < buffer.size()) return AnsiPathFromNative(std::string(buffer.data(), length));
    if (buffer.size() >= (1u << 16)) return std::string();
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace platform

DWORD GetModuleFileNameA(HMODULE /*module*/, LPSTR fileName, DWORD size) {
  const std::string path = platform::ExecutablePath();
  if (path.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  if (!fileName || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (path.size() + 1 > size) {
    std::memcpy(fileName, path.data(), size - 1);
    fileName[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(fileName, path.c_str(), path.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(path.size());
}

DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer) {
  const std::string folder = NativeCurrentFolder();
  if (folder.empty()) {
    platform::SetLastErrorFromErrno();
    return 0;
  }
  return CopyResult(platform::AnsiPathFromNative(folder), buffer, bufferLength);
}

BOOL SetCurrentDirectoryA(LPCSTR pathName) {
  if (!pathName || !*pathName) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  const std::string path = platform::NativePath(pathName);
  if (::chdir(path.c_str()) == 0) return TRUE;
  if (errno == ENOTDIR) {
    SetLastError(ERROR_DIRECTORY);
    return FALSE;
  }
  platform::SetLastErrorForPath(path);
  return FALSE;
}

DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer) {
  std::string folder = "/tmp";
  const char* fromEnvironment = std::getenv("TMPDIR");
  struct stat status {};
  if (fromEnvironment && fromEnvironment[0] == '/' && ::stat(fromEnvironment, &status) == 0 && S_ISDIR(status.st_mode))
    folder = fromEnvironment;
  return CopyResult(WithTrailingSeparator(platform::AnsiPathFromNative(folder)), buffer, bufferLength);
}

namespace {

std::string TempFileName(const std::string& folder, const std::string& prefix, UINT unique) {
  char number[16];
  std::snprintf(number, sizeof number, "%X", unique & 0xFFFF);
  return folder + prefix + number + ".tmp";
}

// Tries numbers from a starting point that differs between processes until a name is free.
UINT CreateUniqueTempFile(const std::string& folder, const std::string& prefix) {
  UINT unique = static_cast<UINT>((::getpid() ^ std::time(nullptr)) & 0xFFFF);
  for (int attempt = 0; attempt < 0x10000; ++attempt) {
    unique = (unique & 0xFFFF) == 0 ? 1 : unique;
    const std::string name = platform::NativePath(TempFileName(folder, prefix, unique).c_str());
    const int descriptor = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (descriptor >= 0) {
      ::close(descriptor);
      return unique;
    }
    if (errno != EEXIST) {
      platform::SetLastErrorForPath(name);
      return 0;
    }
    ++unique;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

}  // namespace

UINT GetTempFileNameA(LPCSTR pathName, LPCSTR prefixString, UINT unique, LPSTR tempFileName) {
  if (!pathName || !tempFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::string folder = WithTrailingSeparator(pathName);
  const std::string prefix = std::string(prefixString ? prefixString : "").substr(0, 3);
  if (TempFileName(folder, prefix, 0xFFFF).size() + 1 > MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return 0;
  }
  if (unique == 0) unique = CreateUniqueTempFile(folder, prefix);
  if (unique == 0) return 0;
  const std::string name = TempFileName(folder, prefix, unique);
  std::memcpy(tempFileName, name.c_str(), name.size() + 1);
  return unique;
}

DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart) {
  if (!fileName || !*fileName) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  std::string path = fileName;
  if (path[0] != '/') {
    const std::string current = NativeCurrentFolder();
    if (current.empty()) {
      platform::SetLastErrorFromErrno();
      return 0;
    }
    path = WithTrailingSeparator(platform::AnsiPathFromNative(current)) + path;
  }
  const std::string full = NormalisedAbsolute(path);
  const DWORD result = CopyResult(full, buffer, bufferLength);
  if (filePart && result < bufferLength) {
    const std::size_t slash = full.rfind('/');
    *filePart = slash + 1 < full.size() ? buffer + slash + 1 : nullptr;
  }
  return result;
}
