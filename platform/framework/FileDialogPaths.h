// Paths as the file dialog handles them: the system's ANSI paths with '/' between names,
// turned into the operating system's names only where a folder is read or a path is
// checked. A folder's listing is outside input: a name the code page cannot carry is left
// out rather than shown as a name that would lead elsewhere.
#pragma once

#include <string>
#include <vector>

namespace platform::framework {

struct FolderEntry {
  std::string name;  // ANSI
  bool isFolder = false;
};

// "name" in `folder`, or `name` itself when it is a full path; "." and ".." resolved.
std::string ResolveDialogPath(const std::string& folder, const std::string& name);
// The folder part of a path ("/" for a name in the root), and the name after it.
std::string FolderOfPath(const std::string& path);
std::string NameOfPath(const std::string& path);
// The extension after the name's last dot, without the dot; empty when there is none.
std::string ExtensionOfName(const std::string& name);
bool IsExistingFolder(const std::string& path);
bool IsExistingFile(const std::string& path);
// The sub-folders (".." first, unless at the root) and then the files that match the
// patterns, each group sorted by name without regard to case. Hidden names (a leading dot)
// are left out. Empty for a folder that cannot be read.
std::vector<FolderEntry> ListDialogFolder(const std::string& folder, const std::string& patterns);

}  // namespace platform::framework
