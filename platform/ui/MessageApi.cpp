// Sending, posting, retrieving and dispatching messages; timers.
#include "platform/ui/Message.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/PeerWindows.h"
#include "platform/ui/ScrollBarTracking.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowInternals.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/WindowTable.h"
#include "platform/win/LastError.h"
#include "platform/win/SystemTime.h"
#include "platform/win/Thread.h"

using platform::ui::CMessageQueue;
using platform::ui::CWindowTable;
using platform::ui::WindowPtr;

namespace {

// Copies the id out under the table lock, which is released on return, so callers send or post
// without holding it. When no window has the handle, `threadId` keeps its old value.
bool WindowThread(HWND hwnd, DWORD& threadId) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = platform::ui::LookupWindow(hwnd);
  if (!window) return false;
  threadId = window->threadId;
  return true;
}

// Null when the window is unknown or its thread has no queue; callers test for both with one
// check.
std::shared_ptr<CMessageQueue> QueueOfWindow(HWND hwnd) {
  DWORD threadId = 0;
  if (!WindowThread(hwnd, threadId)) return nullptr;
  return CMessageQueue::OfThread(threadId);
}

}  // namespace

namespace platform::ui {

// Looks the procedure up under the lock but calls it after the inner block has released it,
// because a procedure may run for long, send messages or destroy windows. An unknown window gives
// 0, which a caller can't tell from a procedure that answered 0.
LRESULT CallWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC procedure = nullptr;
  {
    auto lock = CWindowTable::Instance().Lock();
    const WindowPtr window = CWindowTable::Instance().Find(hwnd);
    if (!window) return 0;
    procedure = window->procedure;
  }
  return procedure ? procedure(hwnd, message, wParam, lParam) : 0;
}

// Messages that handlers post while the loop runs are dispatched too; it ends when a peek finds
// nothing or takes WM_QUIT.
bool PumpMessages() {
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // The exit code travels in `wParam`. Posting it again lets an enclosing message loop see the
      // quit and end as well.
      PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return true;
}

}  // namespace platform::ui

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (platform::ui::IsForeignWindow(hwnd)) return platform::ui::SendToForeignWindow(hwnd, message, wParam, lParam);
  DWORD threadId = 0;
  if (!WindowThread(hwnd, threadId)) return 0;
  // A send within the thread bypasses the queue, so it overtakes messages already posted to the
  // same window.
  if (threadId == GetCurrentThreadId()) return platform::ui::CallWindowProcedure(hwnd, message, wParam, lParam);
  const auto queue = CMessageQueue::OfThread(threadId);
  if (!queue) return 0;
  return queue->SendFromOtherThread(hwnd, message, wParam, lParam);
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!hwnd) return PostThreadMessageA(GetCurrentThreadId(), message, wParam, lParam);
  if (platform::ui::IsForeignWindow(hwnd)) return platform::ui::PostToForeignWindow(hwnd, message, wParam, lParam);
  const auto queue = QueueOfWindow(hwnd);
  if (!queue) return FALSE;
  // Time and cursor position are those of the posting, not of the later retrieval.
  queue->Post(MSG{hwnd, message, wParam, lParam, GetTickCount(), platform::ui::CurrentCursorPosition()});
  return TRUE;
}

BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto queue = CMessageQueue::OfThread(threadId);
  if (!queue) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  queue->Post(MSG{nullptr, message, wParam, lParam, GetTickCount(), platform::ui::CurrentCursorPosition()});
  return TRUE;
}

BOOL GetMessageA(LPMSG message, HWND hwnd, UINT filterMin, UINT filterMax) {
  // A handle of -1 is the platform's filter for messages without a window, so it must skip the
  // IsWindow test.
  if (!message || (hwnd && hwnd != reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1)) && !IsWindow(hwnd))) {
    SetLastError(message ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    // -1 counts as true, so a loop that tests only for nonzero would go on after this failure.
    return -1;
  }
  const platform::ui::MessageFilter filter{hwnd, filterMin, filterMax};
  CMessageQueue::Current()->Retrieve(*message, filter, true, true);
  // A WM_QUIT posted as a plain message ends the loop too.
  return message->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageA(LPMSG message, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!message) return FALSE;
  const platform::ui::MessageFilter filter{hwnd, filterMin, filterMax};
  // WM_QUIT counts as a message found and gives TRUE, so callers must look for it themselves, as
  // PumpMessages does.
  const auto result = CMessageQueue::Current()->Retrieve(*message, filter, (removeFlags & PM_REMOVE) != 0, false);
  return result == platform::ui::Retrieved::kNothing ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG* message) {
  if (!message || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)) return FALSE;
  const UINT character = platform::ui::CharacterForKeyMessage(static_cast<UINT>(message->wParam));
  if (!character) return FALSE;
  const UINT charMessage = message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  // Posted rather than sent: in a loop that translates and then dispatches, the key press reaches
  // the window before its character does.
  PostMessageA(message->hwnd, charMessage, character, message->lParam);
  return TRUE;
}

LRESULT DispatchMessageA(const MSG* message) {
  if (!message) return 0;
  // A timer with a procedure is served before the window checks, so it also works for a thread
  // timer, whose window is null. With `lParam` zero, WM_TIMER goes on to the window's procedure.
  if (message->message == WM_TIMER && message->lParam) {
    const auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
    procedure(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
    return 0;
  }
  // Thread messages have no procedure to go to; a loop that expects them must handle them before
  // dispatching.
  if (!message->hwnd) return 0;
  if (!IsWindow(message->hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Scroll bar tracking sees the message first, and what it takes never reaches the window's
  // procedure.
  if (platform::ui::RouteToScrollBarTracking(*message)) return 0;
  return platform::ui::CallWindowProcedure(message->hwnd, message->message, message->wParam, message->lParam);
}

void PostQuitMessage(int exitCode) { CMessageQueue::Current()->PostQuit(exitCode); }

LRESULT CallWindowProcA(WNDPROC procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return procedure ? procedure(hwnd, message, wParam, lParam) : 0;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
  const auto queue = hwnd ? QueueOfWindow(hwnd) : CMessageQueue::Current();
  if (!queue) return 0;
  return queue->SetTimer(hwnd, id, elapse, procedure);
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  // A window's timer is looked for in the queue of the window's thread, whichever thread calls. No
  // queue and an unknown timer fail alike.
  const auto queue = hwnd ? QueueOfWindow(hwnd) : CMessageQueue::CurrentIfAny();
  if (!queue || !queue->KillTimer(hwnd, id)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}
