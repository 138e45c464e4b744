// The kernel object behind a process handle: a child started here, reaped by a thread of
// its own as soon as it ends (so no zombie is left), signalled from then on.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/win/WaitableObject.h"

namespace platform {

struct SpawnRequest {
  std::string program;  // a path with a slash, else looked up in PATH
  std::vector<std::string> arguments;
  std::vector<std::string> environment;  // empty: the parent's environment
  std::string folder;                    // empty: the parent's current folder
  int standardDescriptors[3] = {-1, -1, -1};  // -1: inherited
};

class CProcessObject : public CWaitableObject {
 public:
  // Null with the last error set when the program cannot be started.
  static std::shared_ptr<CProcessObject> Spawn(const SpawnRequest& request);

  DWORD Id() const { return static_cast<DWORD>(m_pid); }
  DWORD ExitCode();
  // Asks the child to stop (SIGTERM) and kills it when it has not stopped after a grace
  // period; its exit code becomes `exitCode`. False when it has already ended.
  static bool Terminate(const std::shared_ptr<CProcessObject>& process, UINT exitCode);

  bool IsSignalledLocked() const override { return m_reaped; }

 private:
  explicit CProcessObject(pid_t pid) : m_pid(pid) {}

  static void Reap(std::shared_ptr<CProcessObject> process);
  static void KillAfterGrace(std::shared_ptr<CProcessObject> process);

  const pid_t m_pid;
  // Under the dispatcher's lock: once reaped, the pid may belong to someone else.
  bool m_reaped = false;
  bool m_terminated = false;
  DWORD m_exitCode = 259;  // STILL_ACTIVE
};

// The handle of a child's main thread: signalled when the process ends.
class CProcessThreadObject : public CWaitableObject {
 public:
  explicit CProcessThreadObject(std::shared_ptr<CProcessObject> process) : m_process(std::move(process)) {}
  bool IsSignalledLocked() const override { return m_process->IsSignalledLocked(); }

 private:
  std::shared_ptr<CProcessObject> m_process;
};

}  // namespace platform
