/*
 * Resolves the folders for settings, data, exported programs and temporary executables from the
 * environment, the password database and the program's own path. Paths stay native while they are
 * tested and created; AnsiFolder converts the result at the end. UseOwnProgramFolder stores its
 * choice in a global under a lock, and ProfileFilePath and ProgramFilesFolder look there before
 * falling back to the profile folder, so it has to run before either is asked. The private run
 * folder is made on first request and held in a static for the rest of the process.
 */
#include "platform/win/StateFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include "platform/win/CodePage.h"
#include "platform/win/PrivateRunFolder.h"

namespace platform {
namespace {

// Callers append file names directly to the result, so the closing '/' has to be there.
std::string AnsiFolder(const std::string& nativePath) {
  std::string folder = AnsiPathFromNative(nativePath);
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string WorkingFolder() {
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    // Only ERANGE is cured by a larger buffer. Doubling from 4096 bytes, the last try is made with
    // 2 MiB; after that the answer is empty.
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
  // The result is not looked at: the path is returned even when the folder could not be made, and
  // the failure shows when a file in it is opened.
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
    // Held across lookup and insertion, so two threads cannot resolve the same value against
    // different working folders.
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
  // A user without an entry gives 0 with a null `found`, hence both tests. The entry's strings lie
  // in `buffer`, so the path is copied out before that goes.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
    home = found->pw_dir;
  return home.empty() ? std::string("/") : home;
}

// For "/a/b/c" this makes "/a", "/a/b" and then "/a/b/c". Failures on the parents are passed over,
// since most often they exist already; the last mkdir decides. EEXIST counts as success because
// another process may have made the folder after the stat.
bool CreateFolderTree(const std::string& nativePath, unsigned mode) {
  struct stat status {};
  if (::stat(nativePath.c_str(), &status) == 0) return S_ISDIR(status.st_mode);
  for (std::size_t slash = nativePath.find('/', 1); slash != std::string::npos; slash = nativePath.find('/', slash + 1))
    ::mkdir(nativePath.substr(0, slash).c_str(), mode);
  return ::mkdir(nativePath.c_str(), mode) == 0 || errno == EEXIST;
}

std::string ProfileFolder() { return StateFolder("XDG_CONFIG_HOME", "/.config"); }

std::string DataFolder() { return StateFolder("XDG_DATA_HOME", "/.local/share"); }

namespace {

// Guards g_ownFolder, whose empty strings mean that no folder was chosen.
std::mutex g_ownFolderLock;
OwnProgramFolder g_ownFolder;

// A missing file passes when the folder allows creating it; an existing one must itself be
// writable.
bool CanWriteInto(const std::string& nativeFolder, const std::string& nativeFile) {
  if (::access(nativeFolder.c_str(), W_OK | X_OK) != 0) return false;
  return ::access(nativeFile.c_str(), F_OK) != 0 || ::access(nativeFile.c_str(), W_OK) == 0;
}

// The editor's private run folders: "tavolex-run-XXXXXX" right under the run parent.
bool IsPrivateRunFolder(const std::string& nativeFolder) {
  const std::size_t slash = nativeFolder.find_last_of('/');
  if (slash == std::string::npos || nativeFolder.compare(slash + 1, 12, "tavolex-run-") != 0) return false;
  // Device and inode are compared instead of text, so a parent reached through a symbolic link
  // still matches.
  struct stat folder {};
  struct stat parent {};
  return ::stat(nativeFolder.substr(0, slash).c_str(), &folder) == 0 &&
         ::stat(PrivateRunParent().c_str(), &parent) == 0 && folder.st_dev == parent.st_dev &&
         folder.st_ino == parent.st_ino;
}

}  // namespace

std::string ProfileFilePath() {
  {
    const std::lock_guard<std::mutex> lock(g_ownFolderLock);
    if (!g_ownFolder.profilePath.empty()) return g_ownFolder.profilePath;
  }
  return ProfileFolder() + "Tavolex.INI";
}

OwnProgramFolder UseOwnProgramFolder(const std::string& nativeProgramPath) {
  const std::size_t slash = nativeProgramPath.find_last_of('/');
  // The max keeps "/" for a program directly under the root, where cutting at slash 0 would leave
  // nothing.
  const std::string folder = slash == std::string::npos ? std::string(".") : nativeProgramPath.substr(0, std::max<std::size_t>(slash, 1));
  std::string name = slash == std::string::npos ? nativeProgramPath : nativeProgramPath.substr(slash + 1);
  // Returns without touching g_ownFolder, so the editor's profile stays in use.
  if (name.empty() || IsPrivateRunFolder(folder)) return {};
  const std::size_t dot = name.find_last_of('.');
  // Drops the last extension only: "Line1.v2.exe" gives "Line1.v2", and a leading dot as in
  // ".tool" is kept.
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  OwnProgramFolder chosen;
  std::string nativeFolder = folder;
  if (!CanWriteInto(folder, folder + "/" + name + ".INI")) {
    // With no folder of its own to be had in the user's either, the program stays with its
    // own folder: what cannot be written is then said of the file the person looks for.
    const std::string fallBack = NativePath(ProfileFolder().c_str()) + name;
    if (CreateFolderTree(fallBack, 0700) && CanWriteInto(fallBack, fallBack + "/" + name + ".INI")) {
      nativeFolder = fallBack;
      chosen.fellBack = true;
    }
  }
  chosen.folder = AnsiFolder(nativeFolder);
  chosen.profilePath = chosen.folder + AnsiPathFromNative(name) + ".INI";
  // Taken only to publish the finished choice; the file system checks above run without it.
  const std::lock_guard<std::mutex> lock(g_ownFolderLock);
  g_ownFolder = chosen;
  return chosen;
}

std::string ProgramFilesFolder() {
  {
    const std::lock_guard<std::mutex> lock(g_ownFolderLock);
    if (!g_ownFolder.folder.empty()) return g_ownFolder.folder;
  }
  return ProfileFolder();
}

std::string PrivateRunParent() {
  std::string parent = TavolexHomeFolder();
  if (parent.empty()) parent = AbsolutePathFromEnvironment("TMPDIR");
  if (parent.empty()) parent = "/tmp";
  return parent;
}

bool FolderRunsPrograms(const std::string& folder) {
  struct statvfs system {};
  // When the file system cannot be queried the answer is true, so noexec is blamed only when it
  // was seen.
  if (statvfs(NativePath(folder.c_str()).c_str(), &system) != 0) return true;
  return (system.f_flag & ST_NOEXEC) == 0;
}

std::string PrivateRunFolder() {
  static CPrivateRunFolder folder;
  // Runs once, even with several threads calling, and a failure is remembered too: later calls
  // return empty without another try. `folder` is declared first because this initializer uses it.
  static const bool created = [] {
    const std::string parent = PrivateRunParent();
    CreateFolderTree(parent, 0700);
    return folder.Create(parent);
  }();
  return created ? AnsiFolder(folder.NativePath()) : std::string();
}

}  // namespace platform
