/*
 * Puts the Win32 process calls on top of CProcessObject. CreateProcessA has FillRequest turn its
 * ANSI arguments into a SpawnRequest, passes that to CProcessObject::Spawn, closes the descriptors
 * opened for the request and registers two handles, one for the process and one for its main
 * thread. The calls that query or stop a child find the object again through its handle and set
 * ERROR_INVALID_HANDLE when the handle is not a child process.
 */
#include "platform/win/Process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "platform/win/CodePage.h"
#include "platform/win/CommandLine.h"
#include "platform/win/FileObject.h"
#include "platform/win/KernelObject.h"
#include "platform/win/LastError.h"
#include "platform/win/ProcessObject.h"

extern char** environ;

using platform::CProcessObject;
using platform::SpawnRequest;

namespace {

constexpr WORD kShowHidden = 0;  // SW_HIDE
constexpr char kNoWindowsVariable[] = "TAVOLEX_NO_WINDOWS=1";
// Environment blocks are read up to this size at most.
constexpr std::size_t kEnvironmentLimit = 1 << 20;

std::vector<std::string> ParseEnvironmentBlock(const char* block) {
  std::vector<std::string> variables;
  std::size_t at = 0;
  // An empty text ends the block: "A=1", "B=2" and then a lone zero give two variables.
  while (at < kEnvironmentLimit && block[at] != '\0') {
    const std::size_t length = std::strlen(block + at);
    variables.push_back(platform::AnsiToUtf8(std::string_view(block + at, length)));
    at += length + 1;
  }
  return variables;
}

std::vector<std::string> CurrentEnvironment() {
  std::vector<std::string> variables;
  for (char** entry = environ; entry && *entry; ++entry) variables.emplace_back(*entry);
  return variables;
}

// A descriptor for a standard handle: /dev/null for none, the file's own for a file.
bool DescriptorFor(HANDLE handle, int& descriptor, std::vector<int>& opened) {
  if (!handle || handle == INVALID_HANDLE_VALUE) {
    descriptor = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (descriptor < 0) return false;
    // Only descriptors made here are listed for closing. One taken from a file object still
    // belongs to that object, so the caller must leave it open.
    opened.push_back(descriptor);
    return true;
  }
  const auto file = platform::LookupFile(handle);
  if (!file) return false;
  descriptor = file->Descriptor();
  return true;
}

// stat follows links, so a link to a file counts, while a folder does not and lets the search go
// on to the next blank. Execute permission is not looked at.
bool IsFile(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The program of a command line given without an application name, as the desktop platform
// finds it: an unquoted path that holds blanks is tried at each blank in turn ("/a/x", then
// "/a/x y/tool"), and the first that names a file is started. So "/a/x y/tool" unquoted starts
// a file "/a/x" if one is there: callers that start a program of theirs name it on its own.
std::string ProgramOfCommandLine(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  // An empty result here and below is no failure: FillRequest then takes the first split argument
  // as the program.
  if (line.empty() || line.front() == '"') return std::string();
  const std::size_t end = line.find_first_of("\t\"");
  const std::string_view unquoted = line.substr(0, end);
  if (unquoted.find('/') == std::string_view::npos) return std::string();
  // For "/opt/my tool -v" this tries "/opt/my", then "/opt/my tool"; the whole text comes last,
  // after the loop.
  for (std::size_t blank = unquoted.find(' '); blank != std::string_view::npos; blank = unquoted.find(' ', blank + 1)) {
    const std::string candidate = platform::NativePath(std::string(unquoted.substr(0, blank)).c_str());
    if (IsFile(candidate)) return candidate;
  }
  const std::string whole = platform::NativePath(std::string(unquoted).c_str());
  return IsFile(whole) ? whole : std::string();
}

bool FillRequest(LPCSTR applicationName, LPCSTR commandLine, LPVOID environment, LPCSTR currentDirectory,
                 const STARTUPINFOA* startup, SpawnRequest& request, std::vector<int>& opened) {
  for (const std::string& argument : platform::SplitCommandLine(commandLine ? commandLine : ""))
    request.arguments.push_back(platform::AnsiToUtf8(argument));
  if (applicationName) request.program = platform::NativePath(applicationName);
  if (!applicationName && commandLine) request.program = ProgramOfCommandLine(commandLine);
  // Program and argument list each stand in for the other when one is missing: an application name
  // alone becomes the first argument, and a command line alone supplies the program. If both stay
  // empty, Spawn refuses the request.
  if (request.arguments.empty() && !request.program.empty()) request.arguments.push_back(request.program);
  if (request.program.empty() && !request.arguments.empty()) request.program = request.arguments.front();
  if (currentDirectory) request.folder = platform::NativePath(currentDirectory);
  if (environment) request.environment = ParseEnvironmentBlock(static_cast<const char*>(environment));
  if (!startup) return true;
  if ((startup->dwFlags & STARTF_USESHOWWINDOW) && startup->wShowWindow == kShowHidden) {
    // An empty list means that the child inherits the parent's environment. Adding one variable to
    // it would leave the child with that variable alone, so the parent's are copied in first.
    if (request.environment.empty()) request.environment = CurrentEnvironment();
    request.environment.emplace_back(kNoWindowsVariable);
  }
  if (!(startup->dwFlags & STARTF_USESTDHANDLES)) return true;
  const HANDLE standard[3] = {startup->hStdInput, startup->hStdOutput, startup->hStdError};
  for (int fd = 0; fd < 3; ++fd)
    if (!DescriptorFor(standard[fd], request.standardDescriptors[fd], opened)) return false;
  return true;
}

}  // namespace

BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES /*processAttributes*/,
                    LPSECURITY_ATTRIBUTES /*threadAttributes*/, BOOL /*inheritHandles*/, DWORD /*creationFlags*/,
                    LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                    LPPROCESS_INFORMATION processInformation) {
  if (!processInformation || (!applicationName && !commandLine)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  SpawnRequest request;
  std::vector<int> opened;
  const bool filled =
      FillRequest(applicationName, commandLine, environment, currentDirectory, startupInfo, request, opened);
  const std::shared_ptr<CProcessObject> process = filled ? CProcessObject::Spawn(request) : nullptr;
  // Done on success and failure alike, and only after Spawn, which needs these descriptors open; a
  // started child has its own copies.
  for (int descriptor : opened) close(descriptor);
  if (!process) {
    // Covers a command line that names nothing to run, in place of the ERROR_INVALID_PARAMETER
    // that Spawn sets for it.
    if (request.program.empty()) SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  processInformation->hProcess = platform::RegisterHandle(process);
  // The thread object holds a reference to the process object, so it can still tell whether the
  // child has ended after the process handle is closed.
  processInformation->hThread = platform::RegisterHandle(std::make_shared<platform::CProcessThreadObject>(process));
  processInformation->dwProcessId = process->Id();
  processInformation->dwThreadId = process->Id();
  return TRUE;
}

void GetStartupInfoA(LPSTARTUPINFOA startupInfo) {
  if (!startupInfo) return;
  std::memset(startupInfo, 0, sizeof *startupInfo);
  startupInfo->cb = sizeof *startupInfo;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
  const auto object = platform::LookupHandleAs<CProcessObject>(process);
  if (!object || !exitCode) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *exitCode = object->ExitCode();
  return TRUE;
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
  const auto object = platform::LookupHandleAs<CProcessObject>(process);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return CProcessObject::Terminate(object, exitCode) ? TRUE : FALSE;
}

DWORD GetProcessId(HANDLE process) {
  const auto object = platform::LookupHandleAs<CProcessObject>(process);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // The id is constant in the object, so it needs no lock and can still be read after the child
  // has ended.
  return object->Id();
}
