/*
 * Implements events as a signalled flag guarded by the wait dispatcher's lock, plus a table that
 * lets several handles share one event by name. SetEvent and ResetEvent turn a handle into its
 * event object and change the flag; setting it also notifies the dispatcher. The name table has a
 * separate mutex and holds weak references, so it does not keep an event alive by itself.
 */
#include "platform/win/Event.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/win/LastError.h"
#include "platform/win/WaitDispatcher.h"

namespace platform {

void CEventObject::Set() {
  CWaitDispatcher& dispatcher = CWaitDispatcher::Instance();
  std::unique_lock<std::mutex> lock = dispatcher.Lock();
  m_signalled = true;
  // The flag changes and the notification is sent under one hold of the lock, so no other holder
  // of it can come between the two.
  dispatcher.NotifyLocked();
}

void CEventObject::Reset() {
  std::unique_lock<std::mutex> lock = CWaitDispatcher::Instance().Lock();
  // No notification is needed, because clearing the flag cannot satisfy a wait.
  m_signalled = false;
}

void CEventObject::OnWaitSatisfiedLocked() {
  // Takes no lock itself: the caller must already hold the dispatcher's. Clearing the flag here
  // uses up an auto-reset signal, while a manual-reset event stays signalled.
  if (!m_manualReset) m_signalled = false;
}

}  // namespace platform

namespace {

using platform::CEventObject;

// Named events of this process. An entry lives as long as a handle or a waiter holds its
// event; expired entries are dropped when the name is next looked up.
class NamedEvents {
 public:
  // The caller must hold Mutex() for this and for Add. The result is a strong reference, so a
  // found event cannot expire while the caller registers a handle to it.
  std::shared_ptr<CEventObject> Find(const std::string& name) {
    auto found = m_events.find(name);
    if (found == m_events.end()) return nullptr;
    std::shared_ptr<CEventObject> event = found->second.lock();
    if (!event) m_events.erase(found);
    return event;
  }
  void Add(const std::string& name, const std::shared_ptr<CEventObject>& event) { m_events[name] = event; }
  std::mutex& Mutex() { return m_mutex; }

 private:
  std::mutex m_mutex;
  std::map<std::string, std::weak_ptr<CEventObject>> m_events;
};

NamedEvents& Names() {
  static NamedEvents* names = new NamedEvents;
  return *names;
}

HANDLE CreateNamedEvent(bool manualReset, bool initialState, const std::string& name) {
  NamedEvents& names = Names();
  // Held across lookup and insertion; otherwise two threads creating the same name could each make
  // their own event.
  std::lock_guard<std::mutex> lock(names.Mutex());
  // An existing event keeps its own reset mode and state; the manualReset and initialState passed
  // here are ignored.
  if (std::shared_ptr<CEventObject> existing = names.Find(name)) {
    HANDLE handle = platform::RegisterHandle(existing);
    // Set after registering, so this is the code the caller finds.
    SetLastError(ERROR_ALREADY_EXISTS);
    return handle;
  }
  auto event = std::make_shared<CEventObject>(manualReset, initialState);
  names.Add(name, event);
  SetLastError(ERROR_SUCCESS);
  return platform::RegisterHandle(event);
}

}  // namespace

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name) {
  // An empty name counts as no name and gives a private event that never enters the table.
  if (name && *name) return CreateNamedEvent(manualReset != FALSE, initialState != FALSE, name);
  SetLastError(ERROR_SUCCESS);
  return platform::RegisterHandle(std::make_shared<CEventObject>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event) {
  std::shared_ptr<CEventObject> object = platform::LookupHandleAs<CEventObject>(event);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  object->Set();
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  std::shared_ptr<CEventObject> object = platform::LookupHandleAs<CEventObject>(event);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  object->Reset();
  return TRUE;
}
