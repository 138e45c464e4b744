#include "platform/win/StateFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include "platform/win/CodePage.h"
#include "platform/win/PrivateRunFolder.h"

namespace platform {
namespace {

std::string AnsiFolder(const std::string& nativePath) {
  std::string folder = AnsiPathFromNative(nativePath);
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string WorkingFolder() {
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return std::string();
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// The folder under TAVOLEX_HOME, else under the XDG variable, else under the home folder.
std::string StateFolder(const char* xdgVariable, const char* homeDefault) {
  std::string folder = TavolexHomeFolder();
  if (folder.empty()) {
    std::string base = AbsolutePathFromEnvironment(xdgVariable);
    if (base.empty()) base = NativeHomeFolder() + homeDefault;
    folder = base + "/tavolex";
  }
  CreateFolderTree(folder, 0700);
  return AnsiFolder(folder);
}

}  // namespace

std::string AbsolutePathFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return std::string();
  std::string path = value;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string TavolexHomeFolder() {
  const char* value = std::getenv("TAVOLEX_HOME");
  if (!value || !*value) return std::string();
  std::string path = value;
  if (path[0] != '/') {
    // Resolved once for each value: the folder stays put when the process changes folder.
    static std::mutex mutex;
    static std::map<std::string, std::string> resolved;
    const std::lock_guard<std::mutex> lock(mutex);
    auto found = resolved.find(path);
    if (found == resolved.end()) {
      const std::string working = WorkingFolder();
      found = resolved.emplace(path, working.empty() ? std::string() : working + "/" + path).first;
    }
    path = found->second;
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string NativeHomeFolder() {
  std::string home = AbsolutePathFromEnvironment("HOME");
  if (!home.empty()) return home;
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
    home = found->pw_dir;
  return home.empty() ? std::string("/") : home;
}

bool CreateFolderTree(const std::string& nativePath, unsigned mode) {
  struct stat status {};
  if (::stat(nativePath.c_str(), &status) == 0) return S_ISDIR(status.st_mode);
  for (std::size_t slash = nativePath.find('/', 1); slash != std::string::npos; slash = nativePath.find('/', slash + 1))
    ::mkdir(nativePath.substr(0, slash).c_str(), mode);
  return ::mkdir(nativePath.c_str(), mode) == 0 || errno == EEXIST;
}

std::string ProfileFolder() { return StateFolder("XDG_CONFIG_HOME", "/.config"); }

std::string DataFolder() { return StateFolder("XDG_DATA_HOME", "/.local/share"); }

std::string ProfileFilePath() { return ProfileFolder() + "Tavolex.INI"; }

std::string PrivateRunParent() {
  std::string parent = TavolexHomeFolder();
  if (parent.empty()) parent = AbsolutePathFromEnvironment("TMPDIR");
  if (parent.empty()) parent = "/tmp";
  return parent;
}

bool FolderRunsPrograms(const std::string& folder) {
  struct statvfs system {};
  if (statvfs(NativePath(folder.c_str()).c_str(), &system) != 0) return true;
  return (system.f_flag & ST_NOEXEC) == 0;
}

std::string PrivateRunFolder() {
  static CPrivateRunFolder folder;
  static const bool created = [] {
    const std::string parent = PrivateRunParent();
    CreateFolderTree(parent, 0700);
    return folder.Create(parent);
  }();
  return created ? AnsiFolder(folder.NativePath()) : std::string();
}

}  // namespace platform
