// Kernel objects behind HANDLE values: files, events, threads, processes, mappings.
//
// A HANDLE is a number in a per-process table, never a pointer to the object, so a stale or
// forged handle is detected (ERROR_INVALID_HANDLE) instead of being dereferenced. Objects are
// shared: a wait that holds an object keeps it alive while another thread closes the handle.
#pragma once

#include <memory>

#include "platform/win/WinTypes.h"

namespace platform {

class CKernelObject {
 public:
  virtual ~CKernelObject() = default;

  // Called when the last handle to the object is closed (a file flushes, a thread's handle
  // lets it go); the object itself lives on while a waiter still holds it.
  virtual void OnLastHandleClosed() {}
};

// Puts an object into the table and returns its new handle (never null and never
// INVALID_HANDLE_VALUE).
HANDLE RegisterHandle(std::shared_ptr<CKernelObject> object);
// The object behind a handle, or null (and ERROR_INVALID_HANDLE) for a handle that is not
// open.
std::shared_ptr<CKernelObject> LookupHandle(HANDLE handle);

template <typename T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(LookupHandle(handle));
}

}  // namespace platform

BOOL CloseHandle(HANDLE handle);
