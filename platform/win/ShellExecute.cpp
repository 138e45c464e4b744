/*
 * Opens a file by starting a process: the file itself when it is executable, otherwise the
 * document opener with the file as its argument. ShellExecuteExA does the work and ShellExecuteA
 * wraps it. Resolve finds the path, RequestFor chooses program and arguments, and
 * CProcessObject::Spawn starts them; failures leave through Fail, which sets the result code and
 * the last error together. The opener's name is shared between threads and guarded by
 * g_openerMutex.
 */
#include "platform/win/ShellExecute.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/win/CodePage.h"
#include "platform/win/CommandLine.h"
#include "platform/win/KernelObject.h"
#include "platform/win/LastError.h"
#include "platform/win/ProcessObject.h"

extern char** environ;

using platform::CProcessObject;
using platform::SpawnRequest;

namespace {

constexpr int kShowHidden = 0;  // SW_HIDE
// Callers tell success by a result above 32, so this must stay clear of the SE_ERR range.
constexpr std::intptr_t kSuccess = 42;

std::mutex g_openerMutex;
// Call with g_openerMutex held. The string is never freed, so it stays usable while static objects
// are destroyed at exit.
std::string& Opener() {
  static auto* opener = new std::string("xdg-open");
  return *opener;
}

// Returns a copy, so the lock need not be held while a process is being started.
std::string CurrentOpener() {
  std::lock_guard<std::mutex> lock(g_openerMutex);
  return Opener();
}

bool IsOpenVerb(LPCSTR verb) {
  if (!verb || !*verb) return true;
  return std::string_view(verb) == "open" || std::string_view(verb) == "Open";
}

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// The regular-file test matters because folders usually carry the execute bit too; without it a
// folder would be started instead of opened.
bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string FindInPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "";
  while (!folders.empty()) {
    const std::size_t colon = folders.find(':');
    const std::string folder(folders.substr(0, colon));
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    // Empty PATH entries are skipped, not taken as the current folder.
    if (folder.empty()) continue;
    const std::string candidate = folder + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
  }
  return {};
}

std::string Resolve(const std::string& file, const std::string& folder) {
  if (!file.empty() && file.front() == '/') return file;
  const std::string local = folder.empty() ? file : folder + "/" + file;
  // A name containing a slash is returned even when it does not exist, and the caller's own check
  // then reports it. Only a bare name goes on to PATH.
  if (Exists(local) || file.find('/') != std::string::npos) return local;
  return FindInPath(file);
}

// The child runs in the request's folder, where a relative path would point elsewhere:
// "docs/a.txt" opened from inside "docs" would mean "docs/docs/a.txt". If realpath fails, the path
// is passed on as it is.
std::string Absolute(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return path;
  std::string absolute(resolved);
  std::free(resolved);
  return absolute;
}

// The parameters split as a command line's arguments after the program's name.
std::vector<std::string> ParameterArguments(LPCSTR parameters) {
  // The "x" stands in for the program's name, which the splitter expects first; it is removed
  // again below. Null parameters thus give no arguments.
  std::vector<std::string> arguments = platform::SplitCommandLine(std::string("x ") + (parameters ? parameters : ""));
  arguments.erase(arguments.begin());
  for (std::string& argument : arguments) argument = platform::AnsiToUtf8(argument);
  return arguments;
}

SpawnRequest RequestFor(const SHELLEXECUTEINFOA& info, const std::string& path, const std::string& folder) {
  SpawnRequest request;
  request.folder = folder;
  if (info.nShow == kShowHidden) {
    // The current environment is copied first, so that the extra variable is added to it and does
    // not stand alone. For other show values the list stays empty.
    for (char** entry = environ; entry && *entry; ++entry) request.environment.emplace_back(*entry);
    request.environment.emplace_back("TAVOLEX_NO_WINDOWS=1");
  }
  if (IsExecutableFile(path)) {
    request.program = path;
    // By convention, argument 0 is the program itself.
    request.arguments.push_back(path);
    for (std::string& argument : ParameterArguments(info.lpParameters)) request.arguments.push_back(argument);
    return request;
  }
  // For a document, lpParameters is ignored; the opener receives just the path.
  request.program = CurrentOpener();
  request.arguments = {request.program, Absolute(path)};
  return request;
}

BOOL Fail(SHELLEXECUTEINFOA& info, int code, DWORD error) {
  info.hInstApp = reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(code));
  SetLastError(error);
  return FALSE;
}

}  // namespace

BOOL ShellExecuteExA(LPSHELLEXECUTEINFOA info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Cleared before any check, so that each failure below leaves no stale handle behind.
  info->hProcess = nullptr;
  if (!IsOpenVerb(info->lpVerb)) return Fail(*info, SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);
  if (!info->lpFile || !*info->lpFile) return Fail(*info, SE_ERR_FNF, ERROR_FILE_NOT_FOUND);
  const std::string folder = info->lpDirectory ? platform::NativePath(info->lpDirectory) : std::string();
  const std::string path = Resolve(platform::NativePath(info->lpFile), folder);
  if (path.empty() || !Exists(path)) return Fail(*info, SE_ERR_FNF, ERROR_FILE_NOT_FOUND);
  const SpawnRequest request = RequestFor(*info, path, folder);
  const std::shared_ptr<CProcessObject> process = CProcessObject::Spawn(request);
  if (!process) {
    // The program differs from the path only when RequestFor chose the opener, so this tells a
    // missing opener from an executable that would not start.
    const bool noOpener = request.program != path;
    return noOpener ? Fail(*info, SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION)
                    : Fail(*info, SE_ERR_ACCESSDENIED, GetLastError());
  }
  info->hInstApp = reinterpret_cast<HINSTANCE>(kSuccess);
  // A handle is registered only on request; the caller then has to close it.
  if (info->fMask & SEE_MASK_NOCLOSEPROCESS) info->hProcess = platform::RegisterHandle(process);
  return TRUE;
}

HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show) {
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.hwnd = hwnd;
  info.lpVerb = verb;
  info.lpFile = file;
  info.lpParameters = parameters;
  info.lpDirectory = directory;
  info.nShow = show;
  // The BOOL can be dropped: with a non-null info, each way out of ShellExecuteExA sets hInstApp.
  ShellExecuteExA(&info);
  return info.hInstApp;
}

namespace platform {

// Affects later opens only, since a request already built holds its own copy of the name.
void SetDocumentOpener(const std::string& program) {
  std::lock_guard<std::mutex> lock(g_openerMutex);
  Opener() = program;
}

}  // namespace platform
