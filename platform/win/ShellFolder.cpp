#include "platform/win/ShellFolder.h"

#include <cstdio>
#include <cstring>

#include "platform/win/CodePage.h"
#include "platform/win/LastError.h"
#include "platform/win/StateFolders.h"

namespace {

// The quoted value of XDG_DOCUMENTS_DIR in one line of user-dirs.dirs: "$HOME/..." or an
// absolute path, with backslash escapes; anything else is not a folder.
std::string DocumentsFromLine(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=\"";
  if (!line.starts_with(kKey)) return std::string();
  line.remove_prefix(kKey.size());
  std::string value;
  for (std::size_t i = 0; i < line.size() && line[i] != '"'; ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    value += line[i];
  }
  if (value.starts_with("$HOME")) return platform::NativeHomeFolder() + value.substr(5);
  return value.starts_with("/") ? value : std::string();
}

std::string DocumentsFromUserDirs() {
  std::string configHome = platform::AbsolutePathFromEnvironment("XDG_CONFIG_HOME");
  if (configHome.empty()) configHome = platform::NativeHomeFolder() + "/.config";
  std::FILE* file = std::fopen((configHome + "/user-dirs.dirs").c_str(), "re");
  if (!file) return std::string();
  std::string found;
  char line[4096];
  for (int count = 0; found.empty() && count < 1000 && std::fgets(line, sizeof line, file); ++count) {
    std::string_view text(line);
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    found = DocumentsFromLine(text);
  }
  std::fclose(file);
  while (found.size() > 1 && found.back() == '/') found.pop_back();
  return found;
}

std::string WithoutTrailingSeparator(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The folder's ANSI path, created when missing; empty for a folder this layer does not know.
bool SpecialFolder(int folder, std::string& path) {
  switch (folder) {
    case CSIDL_PERSONAL: {
      const std::string documents = platform::NativeDocumentsFolder();
      platform::CreateFolderTree(documents, 0755);
      path = platform::AnsiPathFromNative(documents);
      return true;
    }
    case CSIDL_APPDATA: path = WithoutTrailingSeparator(platform::ProfileFolder()); return true;
    case CSIDL_LOCAL_APPDATA: path = WithoutTrailingSeparator(platform::DataFolder()); return true;
    default: return false;
  }
}

}  // namespace

namespace platform {

std::string NativeDocumentsFolder() {
  // Everything the system writes for itself stays in its own folder when one is given,
  // backups of unsaved projects among them.
  const std::string home = TavolexHomeFolder();
  if (!home.empty()) return home + "/Documents";
  std::string documents = DocumentsFromUserDirs();
  return documents.empty() ? NativeHomeFolder() + "/Documents" : documents;
}

}  // namespace platform

HRESULT SHGetFolderPathA(HWND /*owner*/, int folder, HANDLE /*token*/, DWORD /*flags*/, LPSTR path) {
  if (!path) return E_INVALIDARG;
  std::string found;
  if (!SpecialFolder(folder & ~CSIDL_FLAG_CREATE, found)) return E_INVALIDARG;
  if (found.size() >= MAX_PATH) return E_FAIL;
  std::memcpy(path, found.c_str(), found.size() + 1);
  return S_OK;
}

BOOL SHGetSpecialFolderPathA(HWND owner, LPSTR path, int folder, BOOL /*create*/) {
  return SUCCEEDED(SHGetFolderPathA(owner, folder, nullptr, SHGFP_TYPE_CURRENT, path)) ? TRUE : FALSE;
}
