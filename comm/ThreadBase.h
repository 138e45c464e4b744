// A worker thread with its own message queue for an object. Commands reach the worker as
// thread messages in 0x733..0xA00; the worker hands each to Process and, when asked to,
// reports the result as UWM_THREAD_RESULT to an owner thread and to a notify window.
// Commands are handled strictly one after another: a long Process delays every later
// command, the quit message too.
#pragma once

#include <atomic>

#include "platform/win/WinTypes.h"

class CWnd;

constexpr UINT UWM_THREAD_QUIT = 0x733;
constexpr UINT UWM_THREAD_RESULT = 0x751;
constexpr UINT kThreadCommandFirst = 0x733;
constexpr UINT kThreadCommandLast = 0xA00;

class CThreadBase {
 public:
  // Reports go to the owner thread when its id is not 0 and to the window when one is given.
  CThreadBase(DWORD ownerThreadId, CWnd* notifyWindow);
  // Asks the worker to quit after the command it is processing and waits for it.
  virtual ~CThreadBase();
  CThreadBase(const CThreadBase&) = delete;
  CThreadBase& operator=(const CThreadBase&) = delete;

  // Posts a command to the worker, retrying for about a second while its queue does not
  // exist yet; nonzero when posted.
  BOOL PostCommand(UINT message, WPARAM wParam, LPARAM lParam);
  // For a window that exists only after construction (set before the first command that
  // reports to it), or none when the window is going. Only the window's handle is kept: the
  // worker posts to it, and a post to a window that is gone fails harmlessly.
  void SetNotifyWindow(CWnd* window);
  DWORD GetThreadId() const { return m_threadId; }
  bool IsStopping() const { return m_stopping.load(); }
  // The window reports go to, or null when the worker reports to no window; read once per
  // report, as the UI thread may change it at any time.
  HWND GetReportWindow() const { return m_notifyWindow.load(); }

  // The subclass's handler: the result code, and `report` set to 1 for a UWM_THREAD_RESULT.
  virtual int Process(UINT message, WPARAM wParam, LPARAM lParam, int& report);

 protected:
  // Ends the worker; a subclass calls it first in its own destructor, so that no command
  // runs on a half-destroyed object. Safe to call twice.
  void StopWorker();

 private:
  static unsigned ThreadEntry(void* self);
  void ThreadProc();
  void Report(UINT message, int result);

  const DWORD m_ownerThreadId;
  std::atomic<HWND> m_notifyWindow{nullptr};
  HANDLE m_thread = nullptr;
  DWORD m_threadId = 0;
  HANDLE m_exitEvent = nullptr;
  std::atomic<bool> m_stopping{false};
  bool m_stopped = false;
};
