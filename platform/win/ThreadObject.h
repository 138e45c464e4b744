// The kernel object behind a thread handle: a std::thread with a start gate (for threads
// created suspended), its exit code and its kept priority.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "platform/win/WaitableObject.h"

namespace platform {

class CThreadObject : public CWaitableObject {
 public:
  using Routine = std::function<DWORD()>;

  // Starts the thread and returns once its id is known; null when no thread can be made.
  static std::shared_ptr<CThreadObject> Start(Routine routine, bool suspended);
  // The object of the calling thread, if it was started here.
  static CThreadObject* Current();

  ~CThreadObject() override;

  DWORD Id() const { return m_id; }
  DWORD Resume();
  DWORD ExitCode() const;
  int Priority() const { return m_priority.load(std::memory_order_relaxed); }
  void SetPriority(int priority) { m_priority.store(priority, std::memory_order_relaxed); }

  bool IsSignalledLocked() const override { return m_finished; }
  // With no handle left nobody can resume a thread that never started, so it ends without
  // running its routine instead of staying parked for ever.
  void OnLastHandleClosed() override;

 private:
  CThreadObject(Routine routine, bool suspended) : m_routine(std::move(routine)), m_suspendCount(suspended ? 1 : 0) {}

  void Run();
  bool WaitAtStartGate();
  void Finish(DWORD exitCode);

  std::thread m_thread;
  Routine m_routine;
  std::atomic<int> m_priority{0};
  // Under the dispatcher's lock:
  DWORD m_id = 0;
  bool m_idKnown = false;
  DWORD m_suspendCount;
  bool m_abandoned = false;
  bool m_finished = false;
  DWORD m_exitCode = 259;  // STILL_ACTIVE
};

}  // namespace platform
