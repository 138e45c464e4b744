// The shell's special folders the system asks for: the user's documents and the per-user
// application data folders.
//
// The documents folder is "Documents" in TAVOLEX_HOME when that is set, else the XDG
// documents folder (XDG_DOCUMENTS_DIR in user-dirs.dirs), else ~/Documents, and is created
// when missing. The application data folders are the
// system's own state folders (see StateFolders.h). Paths are ANSI, without a trailing '/'.
#pragma once

#include <string>

#include "platform/win/WinTypes.h"

constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
constexpr int CSIDL_FLAG_CREATE = 0x8000;
constexpr DWORD SHGFP_TYPE_CURRENT = 0;

// The path buffers hold MAX_PATH characters.
BOOL SHGetSpecialFolderPathA(HWND owner, LPSTR path, int folder, BOOL create);
HRESULT SHGetFolderPathA(HWND owner, int folder, HANDLE token, DWORD flags, LPSTR path);

inline constexpr auto& SHGetSpecialFolderPath = SHGetSpecialFolderPathA;
inline constexpr auto& SHGetFolderPath = SHGetFolderPathA;

namespace platform {

// The user's documents folder as a native path, not created.
std::string NativeDocumentsFolder();

}  // namespace platform
