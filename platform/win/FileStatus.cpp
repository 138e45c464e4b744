/*
 * Derives attribute bits purely from a stat mode and the path text, so nothing here touches the
 * disk: the mode decides folder, archive and read-only, and the last path component decides
 * hidden.
 */
#include "platform/win/FileStatus.h"

#include <sys/stat.h>

#include "platform/win/FileApi.h"

namespace platform {
std::string_view LastPathComponent(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool IsHiddenName(std::string_view name) { return !name.empty() && name[0] == '.' && name != "." && name != ".."; }

DWORD AttributesFromMode(unsigned mode, std::string_view path) {
  DWORD attributes = 0;
  if (S_ISDIR(mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  if (S_ISREG(mode)) attributes |= FILE_ATTRIBUTE_ARCHIVE;
  if (!(mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
  if (IsHiddenName(LastPathComponent(path))) attributes |= FILE_ATTRIBUTE_HIDDEN;
  // NORMAL is used only alone, as for a writable socket with a plain name.
  return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

}  // namespace platform
