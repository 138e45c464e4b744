#include "platform/win/KernelObject.h"

#include <mutex>
#include <unordered_map>

#include "platform/win/LastError.h"

namespace platform {
namespace {

// Handle values count up in steps of 4 from 0x100, as the desktop platform's do, and are
// never reused within a run, so a closed handle stays invalid.
class HandleTable {
 public:
  HANDLE Add(std::shared_ptr<CKernelObject> object) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_next += 4;
    m_objects.emplace(m_next, std::move(object));
    return reinterpret_cast<HANDLE>(m_next);
  }

  std::shared_ptr<CKernelObject> Find(HANDLE handle) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return found == m_objects.end() ? nullptr : found->second;
  }

  std::shared_ptr<CKernelObject> Remove(HANDLE handle) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (found == m_objects.end()) return nullptr;
    std::shared_ptr<CKernelObject> object = std::move(found->second);
    m_objects.erase(found);
    return object;
  }

 private:
  std::mutex m_mutex;
  std::uintptr_t m_next = 0x100;
  std::unordered_map<std::uintptr_t, std::shared_ptr<CKernelObject>> m_objects;
};

HandleTable& Table() {
  static HandleTable* table = new HandleTable;  // outlives every static that closes a handle
  return *table;
}

}  // namespace

HANDLE RegisterHandle(std::shared_ptr<CKernelObject> object) { return Table().Add(std::move(object)); }

std::shared_ptr<CKernelObject> LookupHandle(HANDLE handle) {
  std::shared_ptr<CKernelObject> object = Table().Find(handle);
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

}  // namespace platform

BOOL CloseHandle(HANDLE handle) {
  std::shared_ptr<platform::CKernelObject> object = platform::Table().Remove(handle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  object->OnLastHandleClosed();
  return TRUE;
}
