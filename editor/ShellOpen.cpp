/*
 * Connects the program to the desktop in two ways. A file can be handed to an editor that is
 * already running, as an open command sent to its window. The program can also register itself for
 * the current user: a desktop entry, a file type description and an icon are taken from its own
 * resources and written below the user's data folder. The entry is first changed to start this
 * executable, and the desktop's caches are refreshed only after all three files are written.
 */
#include "editor/ShellOpen.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/ui/PeerFrame.h"
#include "platform/ui/PeerWindows.h"
#include "platform/win/CodePage.h"
#include "platform/win/KernelObject.h"
#include "platform/win/ProcessObject.h"
#include "platform/win/Resources.h"
#include "platform/win/Wait.h"

namespace {

constexpr WORD kDesktopEntryResource = 5003;
constexpr WORD kFileTypeResource = 5004;
constexpr WORD kProgramIcon = 5000;
constexpr WORD kRawDataType = 10;
constexpr WORD kIconGroupType = 14;
constexpr char kExecLine[] = "Exec=tavolex ";
constexpr DWORD kCacheToolWaitMs = 60000;

// The receiving editor may have another working directory, so a relative path would name a
// different file there.
std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  return error ? path : absolute.string();
}

// The length comes from the resource itself, so zero bytes inside the data are kept. A missing
// resource gives an empty string, which WriteFile reports as a failure.
std::string ResourceBytes(WORD type, WORD name) {
  const HMODULE module = GetModuleHandleA(nullptr);
  const HRSRC found = FindResourceA(module, MAKEINTRESOURCE(name), MAKEINTRESOURCE(type));
  if (!found) return {};
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
  return bytes ? std::string(bytes, SizeofResource(module, found)) : std::string();
}

std::string DataHome() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // Only an absolute path is accepted; an empty or relative value falls through to the folder
  // under HOME.
  if (data && *data == '/') return data;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.local/share";
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Closing flushes the buffer, so a write error that appears only then, such as a full disk, is
  // still caught by the test below.
  out.close();
  if (!out || bytes.empty()) {
    std::fprintf(stderr, "tavolex: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

// The running program's entry: the template's Exec line names this executable.
std::string DesktopEntryForThisProgram() {
  std::string entry = ResourceBytes(kRawDataType, kDesktopEntryResource);
  std::error_code error;
  const std::string exec = DesktopExecProgram(std::filesystem::read_symlink("/proc/self/exe", error).string());
  const std::size_t line = entry.find(kExecLine);
  if (error || exec.empty() || line == std::string::npos) return {};
  // Skips the 5 characters of "Exec=" and replaces the next 7, "tavolex": sizeof counts 14 with
  // the terminating zero, and 14 - 7 = 7. The space after the name stays, so the arguments remain
  // separate.
  entry.replace(line + 5, sizeof kExecLine - 7, exec);
  return entry;
}

// Runs a cache tool of the desktop when it is installed; its failure leaves the files in
// place, which the desktop reads at its next refresh.
void RefreshCache(const char* tool, const std::string& folder) {
  platform::SpawnRequest request;
  request.program = tool;
  // The tool's name is also the first argument, as a program expects to find itself in argv[0].
  request.arguments = {tool, folder};
  const auto process = platform::CProcessObject::Spawn(request);
  if (!process) return;
  const HANDLE handle = platform::RegisterHandle(process);
  // The wait lasts at most a minute and its result is not read, so a slow tool cannot hold up
  // registration for good.
  WaitForSingleObject(handle, kCacheToolWaitMs);
  CloseHandle(handle);
}

}  // namespace

bool HandOverToRunningEditor(const std::string& nativePath) {
  const std::string command = "[open(\"" + platform::AnsiPathFromNative(AbsolutePath(nativePath)) + "\")]";
  // A command that is too long is refused whole, since a shortened path would name another file.
  if (command.size() > platform::ui::kMaxPeerText) return false;
  // Windows are tried in turn until one accepts the command; false means that none did.
  for (const auto& window : platform::ui::ListForeignTopLevelWindows())
    if (platform::ui::ExecuteInForeignWindow(window.handle, command)) return true;
  return false;
}

// A line break would end the Exec line early, so such a path gives an empty result, as an empty
// path does. /usr/bin/tavolex comes back unquoted, while /opt/my app/50% becomes "/opt/my
// app/50%%" with the quotes included.
std::string DesktopExecProgram(const std::string& program) {
  if (program.empty() || program.find_first_of("\n\r") != std::string::npos) return {};
  bool plain = true;
  for (const char c : program)
    if (!std::isalnum(static_cast<unsigned char>(c)) && std::string_view("/._+-").find(c) == std::string_view::npos)
      plain = false;
  if (plain) return program;
  // Inside the quotes ", `, $ and \ take a backslash; the entry's own string escapes then
  // double every backslash, and % is doubled so it is not read as a field code.
  std::string quoted = "\"";
  for (const char c : program) {
    if (c == '"' || c == '`' || c == '$') quoted += "\\\\";
    // With the character itself added below, one backslash becomes four: the entry's string
    // escapes reduce them to two, and the quoting rule to one.
    if (c == '\\') quoted += "\\\\\\";
    if (c == '%') quoted += '%';
    quoted += c;
  }
  return quoted + "\"";
}

int RegisterFileTypes() {
  const std::filesystem::path home = DataHome();
  // The first failure stops the chain: files already written stay, later ones are not attempted,
  // and the result is 1.
  const bool written = WriteFile(home / "applications/tavolex.desktop", DesktopEntryForThisProgram()) &&
                       WriteFile(home / "mime/packages/tavolex.xml", ResourceBytes(kRawDataType, kFileTypeResource)) &&
                       WriteFile(home / "icons/hicolor/32x32/apps/tavolex.png", ResourceBytes(kIconGroupType, kProgramIcon));
  if (!written) return 1;
  // This tool takes the mime folder itself and finds the description in its packages subfolder.
  RefreshCache("update-mime-database", (home / "mime").string());
  RefreshCache("update-desktop-database", (home / "applications").string());
  return 0;
}
