/*
 * Starts children with posix_spawn and follows them to their end. Spawn leaves a detached Reap
 * thread waiting for the exit, which records the code and wakes waiters; Terminate sends SIGTERM
 * and leaves a detached KillAfterGrace thread to send SIGKILL if that was not enough. Both threads
 * hold a shared_ptr, so the object lives on after its handles are closed. The flags and the exit
 * code change only under the CWaitDispatcher lock, and signals are sent under it too, while the
 * pid is still the child's.
 */
#include "platform/win/ProcessObject.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/win/LastError.h"
#include "platform/win/WaitDispatcher.h"

extern char** environ;

namespace platform {

namespace {

constexpr auto kTerminateGrace = std::chrono::seconds(2);
constexpr auto kGraceStep = std::chrono::milliseconds(50);

std::vector<char*> PointersTo(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  // These point into the strings of `texts`, which must stay alive and unchanged until the spawn
  // call returns.
  for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Descriptors 0-2 as asked, every other descriptor closed, the folder changed.
int PrepareActions(const SpawnRequest& request, posix_spawn_file_actions_t& actions) {
  for (int fd = 0; fd < 3; ++fd) {
    const int source = request.standardDescriptors[fd];
    if (source < 0 || source == fd) continue;
    if (const int rc = posix_spawn_file_actions_adddup2(&actions, source, fd)) return rc;
  }
  // Has to follow the dup2 actions, whose source descriptors are usually 3 or higher and would
  // otherwise be closed before they are copied.
  if (const int rc = posix_spawn_file_actions_addclosefrom_np(&actions, 3)) return rc;
  if (!request.folder.empty())
    if (const int rc = posix_spawn_file_actions_addchdir_np(&actions, request.folder.c_str())) return rc;
  return 0;
}

int PrepareAttributes(posix_spawnattr_t& attributes) {
  // The signal mask and ignored signals survive exec. Without this reset, a child could start with
  // SIGTERM blocked, or with SIGPIPE ignored because its parent ignores it.
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  return posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

int SpawnChild(const SpawnRequest& request, pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  int rc = PrepareActions(request, actions);
  if (rc == 0) rc = PrepareAttributes(attributes);
  if (rc == 0) {
    std::vector<char*> argv = PointersTo(request.arguments);
    std::vector<char*> envp = PointersTo(request.environment);
    char** environment = request.environment.empty() ? environ : envp.data();
    const bool searchPath = request.program.find('/') == std::string::npos;
    rc = searchPath ? posix_spawnp(&pid, request.program.c_str(), &actions, &attributes, argv.data(), environment)
                    : posix_spawn(&pid, request.program.c_str(), &actions, &attributes, argv.data(), environment);
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return rc;
}

DWORD ExitCodeOf(int status) {
  if (WIFEXITED(status)) return static_cast<DWORD>(WEXITSTATUS(status));
  // A child ended by SIGKILL (9) gives 137.
  if (WIFSIGNALED(status)) return 128u + static_cast<DWORD>(WTERMSIG(status));
  return 1;
}

}  // namespace

std::shared_ptr<CProcessObject> CProcessObject::Spawn(const SpawnRequest& request) {
  if (request.program.empty() || request.arguments.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  pid_t pid = 0;
  if (const int rc = SpawnChild(request, pid)) {
    // posix_spawn returns its error instead of setting errno, which is where SetLastErrorFromErrno
    // looks.
    errno = rc;
    SetLastErrorFromErrno();
    return nullptr;
  }
  std::shared_ptr<CProcessObject> process(new CProcessObject(pid));
  std::thread(Reap, process).detach();
  return process;
}

void CProcessObject::Reap(std::shared_ptr<CProcessObject> process) {
  // Wait without reaping first: the pid stays ours until the lock below is held, so a
  // Terminate that races with the end never signals a stranger.
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(process->m_pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
  CWaitDispatcher& dispatcher = CWaitDispatcher::Instance();
  auto lock = dispatcher.Lock();
  int status = 0;
  while (waitpid(process->m_pid, &status, 0) < 0 && errno == EINTR) {
  }
  process->m_reaped = true;
  // After Terminate the code it was given stands, even if the child reacts to SIGTERM by exiting
  // with a status of its own.
  if (!process->m_terminated) process->m_exitCode = ExitCodeOf(status);
  dispatcher.NotifyLocked();
}

DWORD CProcessObject::ExitCode() {
  auto lock = CWaitDispatcher::Instance().Lock();
  return m_exitCode;
}

bool CProcessObject::Terminate(const std::shared_ptr<CProcessObject>& process, UINT exitCode) {
  auto lock = CWaitDispatcher::Instance().Lock();
  if (process->m_reaped) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  // A repeated call succeeds but keeps the first exit code and starts no second timer thread.
  if (process->m_terminated) return true;
  process->m_terminated = true;
  process->m_exitCode = exitCode;
  // Reap collects the child under this same lock, so with m_reaped still false the pid cannot have
  // been reused.
  kill(process->m_pid, SIGTERM);
  std::thread(KillAfterGrace, process).detach();
  return true;
}

void CProcessObject::KillAfterGrace(std::shared_ptr<CProcessObject> process) {
  // The difference is just a zero in milliseconds. The loop sleeps up to 40 times (2 s / 50 ms)
  // and drops the lock after each look, so that Reap can take it.
  for (auto waited = kGraceStep - kGraceStep; waited < kTerminateGrace; waited += kGraceStep) {
    std::this_thread::sleep_for(kGraceStep);
    auto lock = CWaitDispatcher::Instance().Lock();
    if (process->m_reaped) return;
  }
  auto lock = CWaitDispatcher::Instance().Lock();
  if (!process->m_reaped) kill(process->m_pid, SIGKILL);
}

}  // namespace platform
