// The message queue of one thread: posted messages, input messages, messages sent from
// other threads and waiting for their answer, the quit flag and the thread's timers.
//
// A queue is created when its thread first needs one (it creates a window, reads or peeks
// at its queue) and goes away with its thread. Its state lives under the wait dispatcher's
// lock (platform/win/WaitDispatcher.h), so a thread waiting in GetMessage is woken by
// posts, by sends, by invalidation and by every step of the clock, manual or not.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/WindowTypes.h"

namespace platform::ui {

// A message sent to a window of another thread; the sender waits until `done`.
struct SentMessage {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = 0;
  bool done = false;
  // Set instead of a message: work that must run on the window's own thread.
  std::function<LRESULT()> task;
};

struct MessageFilter {
  HWND window = nullptr;  // null: any; (HWND)-1: thread messages only; else the window and its children
  UINT first = 0;
  UINT last = 0;  // first == last == 0: every message
};

enum class Retrieved { kMessage, kQuit, kNothing };

class CMessageQueue {
 public:
  explicit CMessageQueue(DWORD threadId) : m_threadId(threadId) {}
  ~CMessageQueue();
  CMessageQueue(const CMessageQueue&) = delete;
  CMessageQueue& operator=(const CMessageQueue&) = delete;

  // The calling thread's queue, created on first use.
  static std::shared_ptr<CMessageQueue> Current();
  // The queue of a thread, or null when the thread has none (yet, or any more).
  static std::shared_ptr<CMessageQueue> OfThread(DWORD threadId);
  // The calling thread's queue if it already has one.
  static std::shared_ptr<CMessageQueue> CurrentIfAny();

  DWORD ThreadId() const { return m_threadId; }

  void Post(const MSG& message);
  void PostInput(const MSG& message);
  void PostQuit(int exitCode);
  // Wakes the thread so that it looks for windows to paint.
  void Wake();

  // Sends to a window of this queue's thread from another thread and waits for the answer,
  // answering messages sent to the waiting thread meanwhile.
  LRESULT SendFromOtherThread(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // Runs the task on this queue's thread, the way a sent message is answered, and waits.
  LRESULT RunFromOtherThread(std::function<LRESULT()> task);
  // Answers every message other threads have sent to this thread; call on the owner thread.
  void ProcessSentMessages();

  // GetMessage and PeekMessage; `wait` sleeps until a message arrives.
  Retrieved Retrieve(MSG& message, const MessageFilter& filter, bool remove, bool wait);
  // Whether a posted or input message waits (for the modal loops' idle step).
  bool HasPostedMessages();

  UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC procedure);
  bool KillTimer(HWND hwnd, UINT_PTR id);
  void KillTimersOf(HWND hwnd);
  // The mouse messages waiting for `from` go to `to` instead, at the same place of the screen
  // (`toOrigin` is the screen point of `to`'s client origin): a window that held the mouse
  // hands on what it has not yet taken before it goes.
  void MoveMouseInput(HWND from, HWND to, POINT toOrigin);
  // A one-shot WM_MOUSEHOVER after `elapse` (TrackMouseEvent); a new request replaces it.
  void SetHoverTimer(HWND hwnd, UINT elapse, POINT clientPoint);
  void CancelHoverTimer(HWND hwnd);

 private:
  struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    ULONGLONG periodNanoseconds = 0;
    ULONGLONG due = 0;
    TIMERPROC procedure = nullptr;
    bool hover = false;
    POINT hoverPoint{};
  };

  // Each of these is called with the dispatcher's lock held.
  bool TakeSentLocked(std::shared_ptr<SentMessage>& sent);
  bool TakePostedLocked(std::deque<MSG>& list, MSG& message, const MessageFilter& filter, bool remove);
  // Addresses the next keyboard message to `focus` (drops it when there is none).
  void AddressKeyboardInputLocked(HWND focus);
  bool TakeTimerLocked(MSG& message, const MessageFilter& filter, bool remove);
  ULONGLONG NextTimerDueLocked() const;
  void BumpLocked();

  void AnswerSent(const std::shared_ptr<SentMessage>& sent);
  LRESULT WaitForAnswer(const std::shared_ptr<SentMessage>& sent);
  bool FindPaint(MSG& message, const MessageFilter& filter);
  void FillTimeAndPoint(MSG& message);

  DWORD m_threadId;
  std::deque<MSG> m_posted;
  std::deque<MSG> m_input;
  std::deque<std::shared_ptr<SentMessage>> m_sent;
  std::vector<Timer> m_timers;
  bool m_quit = false;
  int m_quitCode = 0;
  ULONGLONG m_changes = 0;
  UINT_PTR m_nextThreadTimerId = 1;
};

bool MatchesFilter(const MSG& message, const MessageFilter& filter);

}  // namespace platform::ui
