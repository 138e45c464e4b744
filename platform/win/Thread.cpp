/*
 * Offers thread creation, resuming, exit codes, priorities and ids through handles. Both creation
 * calls wrap the start routine and its argument in a lambda and go through StartThread, which
 * starts a CThreadObject and registers a handle for it. Later calls turn the handle back into a
 * shared pointer with LookupThread, which keeps the object alive for the whole call even if the
 * handle is closed meanwhile.
 */
#include "platform/win/Thread.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win/LastError.h"
#include "platform/win/ThreadObject.h"

namespace {

using platform::CThreadObject;

// Recognised by comparison in the priority calls, which must happen before any handle lookup.
const HANDLE kCurrentThreadPseudoHandle = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-2));

// Threads the layer did not start (the main thread) keep their priority here.
thread_local int t_foreignThreadPriority = THREAD_PRIORITY_NORMAL;

// The thread's id, asked of the system once: every sent message and lock asks for it, and
// the system call is slow under a hypervisor. A forked child's one thread has a new id.
thread_local DWORD t_threadId = 0;

// The child's thread inherits a copy of the parent's cached id; zero makes the next
// GetCurrentThreadId ask again.
void ForgetThreadIdInChild() { t_threadId = 0; }

HANDLE StartThread(CThreadObject::Routine routine, DWORD flags, DWORD* threadId) {
  // CREATE_SUSPENDED is the one flag that has an effect. A thread started without it may be
  // running, or even finished, before its handle is registered below.
  std::shared_ptr<CThreadObject> object = CThreadObject::Start(std::move(routine), (flags & CREATE_SUSPENDED) != 0);
  if (!object) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (threadId) *threadId = object->Id();
  return platform::RegisterHandle(object);
}

std::shared_ptr<CThreadObject> LookupThread(HANDLE thread) {
  std::shared_ptr<CThreadObject> object = platform::LookupHandleAs<CThreadObject>(thread);
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

bool IsValidPriority(int priority) {
  // Accepts -2 to 2 and the two outliers -15 and 15; 3 or -10 is refused.
  return (priority >= THREAD_PRIORITY_LOWEST && priority <= THREAD_PRIORITY_HIGHEST) ||
         priority == THREAD_PRIORITY_IDLE || priority == THREAD_PRIORITY_TIME_CRITICAL;
}

}  // namespace

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD creationFlags,
                    LPDWORD threadId) {
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Only the pointer is captured, so what it points to must live as long as the thread uses it.
  return StartThread([start, parameter] { return start(parameter); }, creationFlags, threadId);
}

std::uintptr_t _beginthreadex(void*, unsigned, unsigned (*start)(void*), void* argument, unsigned initFlags,
                              unsigned* threadId) {
  if (!start) {
    errno = EINVAL;
    return 0;
  }
  // The id goes through a local because the caller's pointer is to unsigned, not DWORD, and is
  // written only once a handle exists.
  DWORD id = 0;
  HANDLE handle = StartThread([start, argument] { return static_cast<DWORD>(start(argument)); }, initFlags, &id);
  if (!handle) {
    errno = EAGAIN;
    return 0;
  }
  if (threadId) *threadId = id;
  return reinterpret_cast<std::uintptr_t>(handle);
}

DWORD ResumeThread(HANDLE thread) {
  std::shared_ptr<CThreadObject> object = LookupThread(thread);
  return object ? object->Resume() : static_cast<DWORD>(-1);
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  // A routine that itself returns 259 looks the same as one still running.
  std::shared_ptr<CThreadObject> object = LookupThread(thread);
  if (!object) return FALSE;
  if (!exitCode) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *exitCode = object->ExitCode();
  return TRUE;
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
  if (!IsValidPriority(priority)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (thread == kCurrentThreadPseudoHandle) {
    // Current() is null on a thread not started through CThreadObject, whose priority then lives
    // in the thread-local value.
    if (CThreadObject* current = CThreadObject::Current())
      current->SetPriority(priority);
    else
      t_foreignThreadPriority = priority;
    return TRUE;
  }
  std::shared_ptr<CThreadObject> object = LookupThread(thread);
  if (!object) return FALSE;
  object->SetPriority(priority);
  return TRUE;
}

int GetThreadPriority(HANDLE thread) {
  if (thread == kCurrentThreadPseudoHandle) {
    CThreadObject* current = CThreadObject::Current();
    return current ? current->Priority() : t_foreignThreadPriority;
  }
  std::shared_ptr<CThreadObject> object = LookupThread(thread);
  // The error value lies outside the accepted priorities, so it cannot be mistaken for one.
  return object ? object->Priority() : THREAD_PRIORITY_ERROR_RETURN;
}

DWORD GetCurrentThreadId() {
  // The static initialiser registers the fork handler once per process, before this function first
  // caches an id. Zero can mark an unset id because no thread has it.
  static const int forgetInChild = pthread_atfork(nullptr, nullptr, ForgetThreadIdInChild);
  static_cast<void>(forgetInChild);
  if (!t_threadId) t_threadId = static_cast<DWORD>(gettid());
  return t_threadId;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

HANDLE GetCurrentThread() { return kCurrentThreadPseudoHandle; }
