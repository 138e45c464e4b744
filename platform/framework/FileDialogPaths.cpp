/*
 * Works out the slash-separated paths of the file dialog and reads a folder's entries for its
 * list. The path functions up to ExtensionOfName work on the text alone; StatNative and
 * ListDialogFolder touch the disk, and each converts its path with NativePath at the moment of the
 * call. A listing brings the halves together: every entry is turned into an ANSI name, resolved to
 * a full path, classed as folder or file, and a file is then held against the patterns.
 */
#include "platform/framework/FileDialogPaths.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/framework/FileFilter.h"
#include "platform/win/CodePage.h"
#include "platform/win/FileApi.h"

namespace platform::framework {

namespace {

// Empty names and "." are dropped and ".." takes back the name before it, so "/a//b/../c" gives
// "a" and "c". A ".." with nothing before it is ignored, which keeps the path from climbing above
// the root.
std::vector<std::string> SplitNames(const std::string& path) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string name = path.substr(start, end - start);
    if (name == "..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    start = end + 1;
  }
  return names;
}

bool StatNative(const std::string& path, struct stat& status) {
  return !path.empty() && ::stat(platform::NativePath(path.c_str()).c_str(), &status) == 0;
}

bool LessIgnoringCase(const FolderEntry& a, const FolderEntry& b) {
  return ::strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
}

// The ANSI name of a folder entry, or empty when the code page cannot carry it.
std::string AnsiNameOf(const char* nativeName) {
  const std::string ansi = platform::AnsiPathFromNative(nativeName);
  if (ansi.empty() || ansi.size() >= MAX_PATH) return {};
  // The name has to survive the way there and back unchanged; a character replaced in the
  // conversion shows up here as a difference.
  return platform::NativePath(ansi.c_str()) == nativeName ? ansi : std::string();
}

}  // namespace

std::string ResolveDialogPath(const std::string& folder, const std::string& name) {
  const std::string joined = !name.empty() && name.front() == '/' ? name : folder + "/" + name;
  std::string resolved;
  for (const std::string& part : SplitNames(joined)) resolved += "/" + part;
  return resolved.empty() ? "/" : resolved;
}

std::string FolderOfPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOfPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtensionOfName(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  // A dot in first place starts a name, not an extension: ".profile" gives nothing, "a.tar.gz"
  // gives "gz".
  if (dot == std::string::npos || dot == 0) return {};
  return name.substr(dot + 1);
}

bool IsExistingFolder(const std::string& path) {
  struct stat status {};
  return StatNative(path, status) && S_ISDIR(status.st_mode);
}

bool IsExistingFile(const std::string& path) {
  struct stat status {};
  return StatNative(path, status) && !S_ISDIR(status.st_mode);
}

std::vector<FolderEntry> ListDialogFolder(const std::string& folder, const std::string& patterns) {
  std::vector<FolderEntry> folders;
  std::vector<FolderEntry> files;
  DIR* listing = ::opendir(platform::NativePath(folder.c_str()).c_str());
  if (!listing) return {};
  while (const dirent* entry = ::readdir(listing)) {
    // This drops the system's own "." and ".." along with the hidden names, so the way up is added
    // by hand below.
    if (entry->d_name[0] == '.') continue;
    const std::string name = AnsiNameOf(entry->d_name);
    if (name.empty()) continue;
    const std::string path = ResolveDialogPath(folder, name);
    // Folders skip the pattern test, so they can still be opened whatever type is chosen.
    if (IsExistingFolder(path))
      folders.push_back({name, true});
    else if (MatchesFilter(patterns, name))
      files.push_back({name, false});
  }
  ::closedir(listing);
  std::sort(folders.begin(), folders.end(), LessIgnoringCase);
  std::sort(files.begin(), files.end(), LessIgnoringCase);
  // Put in after the sort, so that no name can come before it.
  if (folder != "/") folders.insert(folders.begin(), FolderEntry{"..", true});
  folders.insert(folders.end(), files.begin(), files.end());
  return folders;
}

}  // namespace platform::framework
