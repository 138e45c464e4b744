// A kernel object that WaitForSingleObject and WaitForMultipleObjects can wait on (events,
// threads, and later processes). Its signal state is read and changed only under the
// dispatcher's lock (WaitDispatcher.h).
#pragma once

#include "platform/win/KernelObject.h"

namespace platform {

class CWaitableObject : public CKernelObject {
 public:
  // Both are called with the dispatcher's lock held.
  virtual bool IsSignalledLocked() const = 0;
  // A wait has ended on this object; an auto-reset event clears itself here.
  virtual void OnWaitSatisfiedLocked() {}
};

}  // namespace platform
