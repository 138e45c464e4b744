#include "platform/win/ThreadObject.h"

#include <unistd.h>

#include <system_error>

#include "platform/win/WaitDispatcher.h"

namespace platform {
namespace {
thread_local CThreadObject* t_current = nullptr;
}

std::shared_ptr<CThreadObject> CThreadObject::Start(Routine routine, bool suspended) {
  std::shared_ptr<CThreadObject> object(new CThreadObject(std::move(routine), suspended));
  try {
    // The thread holds its own object until it ends, so closing every handle early is safe.
    object->m_thread = std::thread([self = object]() mutable {
      self->Run();
      self.reset();
    });
  } catch (const std::system_error&) {
    return nullptr;
  }
  CWaitDispatcher& dispatcher = CWaitDispatcher::Instance();
  std::unique_lock<std::mutex> lock = dispatcher.Lock();
  while (!object->m_idKnown) dispatcher.WaitLocked(lock, kNoDeadline);
  return object;
}

CThreadObject* CThreadObject::Current() { return t_current; }

CThreadObject::~CThreadObject() {
  if (!m_thread.joinable()) return;
  // The last reference goes either on the thread itself, at its very end (it cannot join
  // itself), or elsewhere after the thread has let go of it, when joining is immediate.
  if (m_thread.get_id() == std::this_thread::get_id())
    m_thread.detach();
  else
    m_thread.join();
}

DWORD CThreadObject::Resume() {
  CWaitDispatcher& dispatcher = CWaitDispatcher::Instance();
  std::unique_lock<std::mutex> lock = dispatcher.Lock();
  const DWORD previous = m_suspendCount;
  if (m_suspendCount > 0 && --m_suspendCount == 0) dispatcher.NotifyLocked();
  return previous;
}

DWORD CThreadObject::ExitCode() const {
  std::unique_lock<std::mutex> lock = CWaitDispatcher::Instance().Lock();
  return m_exitCode;
}

void CThreadObject::OnLastHandleClosed() {
  CWaitDispatcher& dispatcher = CWaitDispatcher::Instance();
  std::unique_lock<std::mutex> lock = dispatcher.Lock();
  if (m_suspendCount == 0) return;
  m_abandoned = true;
  dispatcher.NotifyLocked();
}

void CThreadObject::Run() {
  t_current = this;
  const bool run = WaitAtStartGate();
  const DWORD exitCode = run ? m_routine() : 0;
  m_routine = nullptr;  // what the routine captured goes with the routine, not with the handle
  t_current = nullptr;
  Finish(exitCode);
}

bool CThreadObject::WaitAtStartGate() {
  CWaitDispatcher& dispatcher = CWaitDispatcher::Instance();
  std::unique_lock<std::mutex> lock = dispatcher.Lock();
  m_id = static_cast<DWORD>(gettid());
  m_idKnown = true;
  dispatcher.NotifyLocked();
  while (m_suspendCount > 0 && !m_abandoned) dispatcher.WaitLocked(lock, kNoDeadline);
  return !m_abandoned;
}

void CThreadObject::Finish(DWORD exitCode) {
  CWaitDispatcher& dispatcher = CWaitDispatcher::Instance();
  std::unique_lock<std::mutex> lock = dispatcher.Lock();
  m_exitCode = exitCode;
  m_finished = true;
  dispatcher.NotifyLocked();
}

}  // namespace platform
