/*
 * Keeps a queue of messages and timers for a thread and hands them out in a fixed order. Other
 * threads find the queue through a registry and either leave a message or append a sent entry and
 * wait for its answer. The owner thread drains it in Retrieve: sent entries first, then posted
 * messages, input, quit, painting and due timers. Queue contents are guarded by the wait
 * dispatcher's lock and the registry by its own mutex. Window procedures and tasks run with the
 * dispatcher's lock released, because they may call back into the queue.
 */
#include "platform/ui/MessageQueue.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/ui/PresenterHooks.h"
#include "platform/ui/SessionSignals.h"
#include "platform/ui/WindowInternals.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/Clock.h"
#include "platform/win/SystemTime.h"
#include "platform/win/Thread.h"
#include "platform/win/WaitDispatcher.h"

namespace platform::ui {

namespace {

constexpr UINT kTimerMinimum = 10;  // USER_TIMER_MINIMUM
constexpr UINT kTimerMaximum = 0x7FFFFFFF;
constexpr ULONGLONG kNanosecondsPerMillisecond = 1000000ULL;

std::mutex g_registryMutex;
// Weak pointers, so being registered does not keep a queue alive. The map is never deleted, so a
// thread that ends during program shutdown can still erase its entry.
std::map<DWORD, std::weak_ptr<CMessageQueue>>& Registry() {
  static auto* registry = new std::map<DWORD, std::weak_ptr<CMessageQueue>>;
  return *registry;
}

// Owns the thread's queue; the queue leaves the registry when its thread ends.
struct ThreadQueueHolder {
  std::shared_ptr<CMessageQueue> queue;
  // The registry mutex is released at the end of this body, before the member `queue` is
  // destroyed, so ~CMessageQueue does not take the dispatcher's lock while holding it.
  ~ThreadQueueHolder() {
    if (!queue) return;
    std::lock_guard<std::mutex> lock(g_registryMutex);
    Registry().erase(queue->ThreadId());
  }
};
thread_local ThreadQueueHolder t_holder;

// Both ends count, in a reversed range too: first 10 and last 5 accept 5 and 10 but not 7.
bool InRange(UINT message, const MessageFilter& filter) {
  if (filter.first == 0 && filter.last == 0) return true;
  if (filter.first <= filter.last) return message >= filter.first && message <= filter.last;
  // A reversed range means everything outside it, as on the desktop platform.
  return message >= filter.first || message <= filter.last;
}

ULONGLONG Now() { return MonotonicNanoseconds(); }

}  // namespace

bool MatchesFilter(const MSG& message, const MessageFilter& filter) {
  if (!InRange(message.message, filter)) return false;
  if (!filter.window) return true;
  if (filter.window == reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1))) return message.hwnd == nullptr;
  return message.hwnd == filter.window || IsDescendant(filter.window, message.hwnd);
}

CMessageQueue::~CMessageQueue() {
  // Senders still waiting for this thread get 0, as when the receiving thread ends.
  CWaitDispatcher& dispatcher = CWaitDispatcher::Instance();
  auto lock = dispatcher.Lock();
  // `result` still has its initial 0. Each sender shares ownership of its entry, so clearing the
  // list does not pull it away from under the wait.
  for (const auto& sent : m_sent) sent->done = true;
  m_sent.clear();
  dispatcher.NotifyLocked();
}

std::shared_ptr<CMessageQueue> CMessageQueue::Current() {
  // The holder is thread-local, so this path needs no lock.
  if (t_holder.queue) return t_holder.queue;
  auto queue = std::make_shared<CMessageQueue>(GetCurrentThreadId());
  {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    Registry()[queue->ThreadId()] = queue;
  }
  t_holder.queue = queue;
  return queue;
}

std::shared_ptr<CMessageQueue> CMessageQueue::CurrentIfAny() { return t_holder.queue; }

std::shared_ptr<CMessageQueue> CMessageQueue::OfThread(DWORD threadId) {
  std::lock_guard<std::mutex> lock(g_registryMutex);
  const auto it = Registry().find(threadId);
  // lock() gives null if the queue has already been destroyed but its entry is still there.
  return it == Registry().end() ? nullptr : it->second.lock();
}

// The counter lets Retrieve notice a change made while it had the lock released; the notification
// wakes a thread that is already asleep.
void CMessageQueue::BumpLocked() {
  ++m_changes;
  CWaitDispatcher::Instance().NotifyLocked();
}

void CMessageQueue::Post(const MSG& message) {
  auto lock = CWaitDispatcher::Instance().Lock();
  m_posted.push_back(message);
  BumpLocked();
}

void CMessageQueue::PostInput(const MSG& message) {
  auto lock = CWaitDispatcher::Instance().Lock();
  m_input.push_back(message);
  BumpLocked();
}

// Quit is a flag, not a queue entry: a second call before delivery replaces the exit code, and one
// WM_QUIT comes out.
void CMessageQueue::PostQuit(int exitCode) {
  auto lock = CWaitDispatcher::Instance().Lock();
  m_quit = true;
  m_quitCode = exitCode;
  BumpLocked();
}

// No data changes here. The bump alone sends a sleeping Retrieve round its loop again, which takes
// it to FindPaint.
void CMessageQueue::Wake() {
  auto lock = CWaitDispatcher::Instance().Lock();
  BumpLocked();
}

// Sent messages and a pending quit count as well; due timers and windows to paint do not.
bool CMessageQueue::HasPostedMessages() {
  auto lock = CWaitDispatcher::Instance().Lock();
  return !m_posted.empty() || !m_input.empty() || !m_sent.empty() || m_quit;
}

LRESULT CMessageQueue::SendFromOtherThread(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto sent = std::make_shared<SentMessage>();
  sent->hwnd = hwnd;
  sent->message = message;
  sent->wParam = wParam;
  sent->lParam = lParam;
  return WaitForAnswer(sent);
}

LRESULT CMessageQueue::RunFromOtherThread(std::function<LRESULT()> task) {
  auto sent = std::make_shared<SentMessage>();
  sent->task = std::move(task);
  return WaitForAnswer(sent);
}

LRESULT CMessageQueue::WaitForAnswer(const std::shared_ptr<SentMessage>& sent) {
  // Here `this` is the receiver's queue and `own` the caller's. Current() creates the latter if
  // needed, so that others can send to this thread while it waits.
  std::shared_ptr<CMessageQueue> own = Current();
  CWaitDispatcher& dispatcher = CWaitDispatcher::Instance();
  auto lock = dispatcher.Lock();
  m_sent.push_back(sent);
  BumpLocked();
  for (;;) {
    if (sent->done) return sent->result;
    std::shared_ptr<SentMessage> incoming;
    // Two threads sending to each other would both wait forever if neither answered here. The lock
    // is dropped for the answer because AnswerSent runs foreign code and then takes the lock
    // itself.
    if (own->TakeSentLocked(incoming)) {
      lock.unlock();
      own->AnswerSent(incoming);
      lock.lock();
      continue;
    }
    dispatcher.WaitLocked(lock, kNoDeadline);
  }
}

bool CMessageQueue::TakeSentLocked(std::shared_ptr<SentMessage>& sent) {
  if (m_sent.empty()) return false;
  sent = m_sent.front();
  m_sent.pop_front();
  return true;
}

void CMessageQueue::AnswerSent(const std::shared_ptr<SentMessage>& sent) {
  const LRESULT result =
      sent->task ? sent->task() : CallWindowProcedure(sent->hwnd, sent->message, sent->wParam, sent->lParam);
  CWaitDispatcher& dispatcher = CWaitDispatcher::Instance();
  auto lock = dispatcher.Lock();
  // The result is stored before `done` under the same lock, so a sender that sees `done` also
  // reads the finished answer.
  sent->result = result;
  sent->done = true;
  dispatcher.NotifyLocked();
}

// Entries are taken one at a time, with the lock free during each answer. Those that arrive
// meanwhile are answered before this returns, and a nested call can carry on with the rest.
void CMessageQueue::ProcessSentMessages() {
  for (;;) {
    std::shared_ptr<SentMessage> sent;
    {
      auto lock = CWaitDispatcher::Instance().Lock();
      if (!TakeSentLocked(sent)) return;
    }
    AnswerSent(sent);
  }
}

bool CMessageQueue::TakePostedLocked(std::deque<MSG>& list, MSG& message, const MessageFilter& filter, bool remove) {
  // Takes the oldest match; messages the filter rejects keep their place and order.
  const auto it = std::find_if(list.begin(), list.end(), [&](const MSG& m) { return MatchesFilter(m, filter); });
  if (it == list.end()) return false;
  message = *it;
  if (remove) list.erase(it);
  return true;
}

// Only the next input message is addressed: keyboard messages behind it go wherever the
// focus is once their turn comes.
void CMessageQueue::AddressKeyboardInputLocked(HWND focus) {
  // Without a focus, markers are dropped up to the first other message: key, key, mouse leaves
  // just the mouse message. With one, the new address stays in the queue even if the message is
  // then only peeked.
  while (!m_input.empty() && m_input.front().hwnd == KeyboardFocusMarker()) {
    if (focus) {
      m_input.front().hwnd = focus;
      return;
    }
    m_input.pop_front();
  }
}

bool CMessageQueue::TakeTimerLocked(MSG& message, const MessageFilter& filter, bool remove) {
  const ULONGLONG now = Now();
  // Goes by list order, not by which timer fell due first, and yields at most one message per
  // call.
  for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
    if (it->due > now) continue;
    MSG candidate{it->hwnd, it->hover ? WM_MOUSEHOVER : WM_TIMER, it->id,
                  reinterpret_cast<LPARAM>(it->procedure), 0, {}};
    // A hover message carries key flags and the client point where a timer message has its id and
    // procedure.
    if (it->hover) {
      candidate.wParam = CurrentMouseKeyFlags();
      candidate.lParam = MAKELPARAM(static_cast<WORD>(it->hoverPoint.x), static_cast<WORD>(it->hoverPoint.y));
    }
    if (!MatchesFilter(candidate, filter)) continue;
    message = candidate;
    if (!remove) return true;
    // A hover timer fires once. Others restart from `now`, not from the missed due time, so late
    // periods merge: with a 100 ms period due at 1000 and taken at 1350, one message comes out and
    // the next is due at 1450.
    if (it->hover)
      m_timers.erase(it);
    else
      it->due = now + it->periodNanoseconds;
    return true;
  }
  return false;
}

ULONGLONG CMessageQueue::NextTimerDueLocked() const {
  ULONGLONG next = kNoDeadline;
  for (const Timer& timer : m_timers) next = std::min(next, timer.due);
  return next;
}

void CMessageQueue::FillTimeAndPoint(MSG& message) {
  message.time = GetTickCount();
  message.pt = CurrentCursorPosition();
}

Retrieved CMessageQueue::Retrieve(MSG& message, const MessageFilter& filter, bool remove, bool wait) {
  CWaitDispatcher& dispatcher = CWaitDispatcher::Instance();
  for (;;) {
    ProcessSentMessages();
    RunEventPump();
    AnswerAskedSessionEnd();
    const HWND focus = KeyboardFocusOfThread();
    ULONGLONG stamp = 0;
    {
      auto lock = dispatcher.Lock();
      // A message sent since ProcessSentMessages ran goes ahead of anything posted.
      if (!m_sent.empty()) continue;
      if (TakePostedLocked(m_posted, message, filter, remove)) return Retrieved::kMessage;
      AddressKeyboardInputLocked(focus);
      if (TakePostedLocked(m_input, message, filter, remove)) {
        lock.unlock();
        AddressMouseInputToCapture(message);
        if (remove) OnInputRetrieved(message);
        return Retrieved::kMessage;
      }
      // Reached only when no posted or input message matches, so these come out before the quit.
      // The filter's window is not consulted, just its range.
      if (m_quit && InRange(WM_QUIT, filter)) {
        message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(m_quitCode), 0, 0, {}};
        if (remove) m_quit = false;
        lock.unlock();
        FillTimeAndPoint(message);
        return Retrieved::kQuit;
      }
      // Remembers the state just searched, because FindPaint runs without the lock.
      stamp = m_changes;
    }
    if (FindPaint(message, filter)) return Retrieved::kMessage;
    auto lock = dispatcher.Lock();
    // Something arrived during FindPaint: start over, or a timer would overtake it or the thread
    // would sleep with it unread.
    if (m_changes != stamp) continue;
    if (TakeTimerLocked(message, filter, remove)) {
      lock.unlock();
      FillTimeAndPoint(message);
      if (remove && message.message == WM_MOUSEHOVER) OnHoverDelivered(message.hwnd);
      return Retrieved::kMessage;
    }
    if (!wait) return Retrieved::kNothing;
    ULONGLONG deadline = NextTimerDueLocked();
    // The display's events do not wake the dispatcher: look at them again soon.
    if (HasEventPump()) deadline = std::min(deadline, CWaitDispatcher::DeadlineAfter(kEventPumpInterval));
    dispatcher.WaitLocked(lock, deadline);
  }
}

// WM_PAINT is made up on demand and never queued, so there is nothing for `remove` to take away.
bool CMessageQueue::FindPaint(MSG& message, const MessageFilter& filter) {
  if (!InRange(WM_PAINT, filter)) return false;
  HWND window = FindWindowToPaint(m_threadId, filter.window);
  if (!window) return false;
  message = MSG{window, WM_PAINT, 0, 0, 0, {}};
  FillTimeAndPoint(message);
  return true;
}

UINT_PTR CMessageQueue::SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
  // An elapse of 0 becomes 10 ms.
  elapse = std::clamp(elapse, kTimerMinimum, kTimerMaximum);
  auto lock = CWaitDispatcher::Instance().Lock();
  // A timer without a window keeps the given id only if that id names an existing one, which is
  // then replaced; otherwise the counter supplies a new id.
  if (!hwnd) {
    const bool known = std::any_of(m_timers.begin(), m_timers.end(),
                                   [&](const Timer& t) { return !t.hwnd && !t.hover && t.id == id; });
    if (!known) id = m_nextThreadTimerId++;
  }
  Timer timer;
  timer.hwnd = hwnd;
  timer.id = id;
  timer.periodNanoseconds = elapse * kNanosecondsPerMillisecond;
  timer.due = Now() + timer.periodNanoseconds;
  timer.procedure = procedure;
  // The same window and id restart the existing timer. Hover timers are excluded because their id
  // is 0 and could be mistaken for a window's timer 0.
  const auto it = std::find_if(m_timers.begin(), m_timers.end(),
                               [&](const Timer& t) { return t.hwnd == hwnd && t.id == id && !t.hover; });
  if (it != m_timers.end())
    *it = timer;
  else
    m_timers.push_back(timer);
  // A thread asleep until an older deadline must work it out again, as this timer may be due
  // sooner.
  BumpLocked();
  // 0 would read as failure, so a window's timer 0 reports 1, though its WM_TIMER still carries id
  // 0.
  return id == 0 && hwnd ? 1 : id;
}

// Retrieve builds WM_TIMER straight from this list, so no queued message has to be cleared as
// well.
bool CMessageQueue::KillTimer(HWND hwnd, UINT_PTR id) {
  auto lock = CWaitDispatcher::Instance().Lock();
  const auto it = std::find_if(m_timers.begin(), m_timers.end(),
                               [&](const Timer& t) { return t.hwnd == hwnd && t.id == id && !t.hover; });
  if (it == m_timers.end()) return false;
  m_timers.erase(it);
  return true;
}

// Also discards the window's posted and input messages, and its hover timer. Sent messages stay,
// since their senders still wait for an answer.
void CMessageQueue::KillTimersOf(HWND hwnd) {
  auto lock = CWaitDispatcher::Instance().Lock();
  std::erase_if(m_timers, [&](const Timer& t) { return t.hwnd == hwnd; });
  std::erase_if(m_posted, [&](const MSG& m) { return m.hwnd == hwnd; });
  std::erase_if(m_input, [&](const MSG& m) { return m.hwnd == hwnd; });
}

void CMessageQueue::MoveMouseInput(HWND from, HWND to, POINT toOrigin) {
  auto lock = CWaitDispatcher::Instance().Lock();
  for (MSG& message : m_input) {
    // The range stops before the wheel messages, which keep their old address.
    if (message.hwnd != from || message.message < WM_MOUSEFIRST || message.message > WM_MBUTTONDBLCLK) continue;
    message.hwnd = to;
    // Worked out from the screen point: pt (500, 300) with origin (480, 310) gives (20, -10), and
    // the WORD cast keeps -10 as 0xFFF6.
    message.lParam = MAKELPARAM(static_cast<WORD>(message.pt.x - toOrigin.x), static_cast<WORD>(message.pt.y - toOrigin.y));
  }
}

void CMessageQueue::SetHoverTimer(HWND hwnd, UINT elapse, POINT clientPoint) {
  auto lock = CWaitDispatcher::Instance().Lock();
  // One hover timer per queue: a request for any window replaces the earlier one.
  std::erase_if(m_timers, [](const Timer& t) { return t.hover; });
  Timer timer;
  timer.hwnd = hwnd;
  timer.hover = true;
  timer.periodNanoseconds = std::max<UINT>(elapse, 1) * kNanosecondsPerMillisecond;
  timer.due = Now() + timer.periodNanoseconds;
  timer.hoverPoint = clientPoint;
  m_timers.push_back(timer);
  BumpLocked();
}

void CMessageQueue::CancelHoverTimer(HWND hwnd) {
  auto lock = CWaitDispatcher::Instance().Lock();
  // A null window cancels the hover timer whichever window it belongs to.
  std::erase_if(m_timers, [&](const Timer& t) { return t.hover && (!hwnd || t.hwnd == hwnd); });
}

}  // namespace platform::ui
