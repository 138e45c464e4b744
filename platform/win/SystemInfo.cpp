/*
 * Answers queries for the system version, the computer's name and the user's name. The version is
 * a fixed answer, while the names are read from the host, converted to the ANSI code page and
 * handed to CopyName, which copies a name whole or not at all. A failed call returns FALSE and
 * leaves its reason in SetLastError.
 */
#include "platform/win/SystemInfo.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/CodePage.h"
#include "platform/win/LastError.h"

namespace {

std::string HostName() {
  // The array starts zeroed and gethostname is told one byte less, so even a cut-off name ends in
  // a zero.
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

std::string LoginName() {
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  // A user id without an entry also returns 0 but leaves found null. pw_name points into buffer,
  // so it must be copied out before returning.
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
    return found->pw_name;
  // Containers often run under a user id with no entry in the password file.
  for (const char* variable : {"USER", "LOGNAME"})
    if (const char* value = std::getenv(variable); value && *value && std::strlen(value) < 256) return value;
  // User id 1000 becomes "user1000", so a login name always exists.
  return "user" + std::to_string(geteuid());
}

bool CopyName(const std::string& name, LPSTR buffer, DWORD capacity) {
  // The capacity includes the terminating zero: "bob" needs 4. Nothing is written on failure.
  if (!buffer || name.size() + 1 > capacity) return false;
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  return true;
}

}  // namespace

BOOL GetVersionExA(LPOSVERSIONINFOA info) {
  if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  info->dwMajorVersion = 6;
  info->dwMinorVersion = 1;
  info->dwBuildNumber = 7601;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::strcpy(info->szCSDVersion, "Service Pack 1");
  return TRUE;
}

BOOL GetComputerNameA(LPSTR buffer, LPDWORD size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string name = platform::Utf8ToAnsi(HostName());
  if (name.empty()) {
    SetLastError(ERROR_GEN_FAILURE);
    return FALSE;
  }
  if (!CopyName(name, buffer, *size)) {
    *size = static_cast<DWORD>(name.size() + 1);
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return FALSE;
  }
  *size = static_cast<DWORD>(name.size());
  return TRUE;
}

BOOL GetUserNameA(LPSTR buffer, LPDWORD size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string name = platform::Utf8ToAnsi(LoginName());
  // CopyName must read the capacity from size before the next statement overwrites it with the
  // length.
  const bool copied = CopyName(name, buffer, *size);
  *size = static_cast<DWORD>(name.size() + 1);
  if (!copied) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  return TRUE;
}
