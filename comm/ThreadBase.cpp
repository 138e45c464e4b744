/*
 * Runs a worker thread that takes commands from its own message queue. PostCommand queues a
 * command, ThreadProc fetches it and calls the virtual Process, and Report posts the result on
 * when Process asks for that. Stopping goes through the same queue: StopWorker posts the quit
 * message, then waits for the exit event and for the thread itself.
 */
#include "comm/ThreadBase.h"

#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Event.h"
#include "platform/win/FileApi.h"
#include "platform/win/SystemTime.h"
#include "platform/win/Thread.h"
#include "platform/win/Wait.h"

namespace {

constexpr int kPostRetries = 1001;
constexpr int kReportRetryLimit = 1000;
constexpr DWORD kExitWaitMs = 5000;

HWND HandleOf(CWnd* window) { return window != nullptr ? window->GetSafeHwnd() : nullptr; }

// The first try is made without delay; up to 1001 more follow, each after a Sleep(1).
// PostThreadMessage fails until the target thread has a message queue, which the worker gets at
// the latest with its first GetMessage.
BOOL PostWithRetries(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  if (PostThreadMessage(threadId, message, wParam, lParam)) return TRUE;
  for (int retry = 0; retry < kPostRetries; ++retry) {
    Sleep(1);
    if (PostThreadMessage(threadId, message, wParam, lParam)) return TRUE;
  }
  return FALSE;
}

}  // namespace

CThreadBase::CThreadBase(DWORD ownerThreadId, CWnd* notifyWindow)
    : m_ownerThreadId(ownerThreadId), m_notifyWindow(HandleOf(notifyWindow)) {
  m_exitEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  unsigned threadId = 0;
  m_thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &CThreadBase::ThreadEntry, this, CREATE_SUSPENDED, &threadId));
  m_threadId = threadId;
  if (m_thread == nullptr) return;
  SetThreadPriority(m_thread, THREAD_PRIORITY_NORMAL);
  ResumeThread(m_thread);
}

CThreadBase::~CThreadBase() {
  StopWorker();
  if (m_exitEvent != nullptr) CloseHandle(m_exitEvent);
}

void CThreadBase::StopWorker() {
  if (m_stopped) return;
  m_stopped = true;
  m_stopping = true;
  if (m_thread == nullptr) return;
  PostWithRetries(m_threadId, UWM_THREAD_QUIT, 0, 0);
  // The quit comes after the command being processed; the object is never freed under a
  // running handler, so after the usual wait the worker's end is awaited for good.
  if (WaitForSingleObject(m_exitEvent, kExitWaitMs) != WAIT_OBJECT_0) WaitForSingleObject(m_thread, INFINITE);
  // The worker sets the event while still inside ThreadProc, so only the thread handle tells that
  // it has left the object. After the endless wait above this returns at once, as an ended
  // thread's handle stays signalled.
  WaitForSingleObject(m_thread, INFINITE);
  CloseHandle(m_thread);
  m_thread = nullptr;
}

BOOL CThreadBase::PostCommand(UINT message, WPARAM wParam, LPARAM lParam) {
  return PostWithRetries(m_threadId, message, wParam, lParam);
}

void CThreadBase::SetNotifyWindow(CWnd* window) { m_notifyWindow = HandleOf(window); }

int CThreadBase::Process(UINT, WPARAM, LPARAM, int&) { return 0; }

unsigned CThreadBase::ThreadEntry(void* self) {
  static_cast<CThreadBase*>(self)->ThreadProc();
  return 0;
}

void CThreadBase::ThreadProc() {
  for (;;) {
    MSG message{};
    // WM_QUIT passes the filter and makes GetMessage return 0; like an error (-1) it is skipped,
    // so only UWM_THREAD_QUIT ends the loop.
    if (GetMessage(&message, nullptr, kThreadCommandFirst, kThreadCommandLast) <= 0) continue;
    if (message.message == UWM_THREAD_QUIT) {
      SetEvent(m_exitEvent);
      return;
    }
    int report = 0;
    const int result = Process(message.message, message.wParam, message.lParam, report);
    if (report != 0) Report(message.message, result);
  }
}

void CThreadBase::Report(UINT message, int result) {
  const auto wParam = static_cast<WPARAM>(message);
  const auto lParam = static_cast<LPARAM>(result);
  // One retry counter serves both posts.
  int retries = 0;
  if (m_ownerThreadId != 0) {
    while (!PostThreadMessage(m_ownerThreadId, UWM_THREAD_RESULT, wParam, lParam) && retries <= kReportRetryLimit) {
      Sleep(1);
      ++retries;
    }
  }
  // Loaded once, so that the post and the IsWindow test use the same handle. If the owner's loop
  // used up all 1001 waits, the window still gets one post but no retry.
  const HWND window = m_notifyWindow.load();
  if (window != nullptr) {
    // A full queue is worth waiting for; a window that is gone is not.
    while (!PostMessage(window, UWM_THREAD_RESULT, wParam, lParam) && IsWindow(window) &&
           retries <= kReportRetryLimit) {
      Sleep(1);
      ++retries;
    }
  }
}
