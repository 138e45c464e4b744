#include "platform/win/Wait.h"

#include <memory>
#include <vector>

#include "platform/win/LastError.h"
#include "platform/win/WaitDispatcher.h"
#include "platform/win/WaitableObject.h"

namespace {

using platform::CWaitableObject;
using platform::CWaitDispatcher;
using WaitList = std::vector<std::shared_ptr<CWaitableObject>>;

// Looks every handle up once; the list keeps the objects alive if a handle is closed while
// we wait, as the desktop platform keeps an object alive for its waiters.
bool LookupAll(DWORD count, const HANDLE* handles, WaitList& objects) {
  objects.reserve(count);
  for (DWORD i = 0; i < count; ++i) {
    std::shared_ptr<CWaitableObject> object = platform::LookupHandleAs<CWaitableObject>(handles[i]);
    if (!object) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    objects.push_back(std::move(object));
  }
  return true;
}

// The same object twice in one wait-all could be taken twice; the platform refuses it.
bool HasDuplicates(const WaitList& objects) {
  for (std::size_t i = 0; i < objects.size(); ++i)
    for (std::size_t j = i + 1; j < objects.size(); ++j)
      if (objects[i] == objects[j]) return true;
  return false;
}

// Called with the dispatcher's lock held. Returns the index taken, or -1.
int TryTakeAny(const WaitList& objects) {
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (!objects[i]->IsSignalledLocked()) continue;
    objects[i]->OnWaitSatisfiedLocked();
    return static_cast<int>(i);
  }
  return -1;
}

bool TryTakeAll(const WaitList& objects) {
  for (const auto& object : objects)
    if (!object->IsSignalledLocked()) return false;
  for (const auto& object : objects) object->OnWaitSatisfiedLocked();
  return true;
}

DWORD WaitOnList(const WaitList& objects, bool waitAll, DWORD milliseconds) {
  CWaitDispatcher& dispatcher = CWaitDispatcher::Instance();
  const ULONGLONG deadline = CWaitDispatcher::DeadlineAfter(milliseconds);
  std::unique_lock<std::mutex> lock = dispatcher.Lock();
  for (;;) {
    if (waitAll) {
      if (TryTakeAll(objects)) return WAIT_OBJECT_0;
    } else if (const int index = TryTakeAny(objects); index >= 0) {
      return WAIT_OBJECT_0 + static_cast<DWORD>(index);
    }
    if (CWaitDispatcher::HasPassed(deadline)) return WAIT_TIMEOUT;
    dispatcher.WaitLocked(lock, deadline);
  }
}

}  // namespace

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  WaitList objects;
  if (!LookupAll(count, handles, objects)) return WAIT_FAILED;
  if (waitAll && HasDuplicates(objects)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  return WaitOnList(objects, waitAll != FALSE, milliseconds);
}
