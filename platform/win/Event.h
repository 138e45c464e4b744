// Events: manual-reset events stay signalled until reset and release every waiter;
// auto-reset events release exactly one waiter and clear themselves.
//
// A name makes the event shared within the process (a second CreateEvent with the same name
// opens the same event and sets ERROR_ALREADY_EXISTS); nothing is shared between processes.
#pragma once

#include "platform/win/WaitableObject.h"

struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
inline HANDLE CreateEvent(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCSTR name) {
  return CreateEventA(attributes, manualReset, initialState, name);
}
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

namespace platform {

class CEventObject : public CWaitableObject {
 public:
  CEventObject(bool manualReset, bool signalled) : m_manualReset(manualReset), m_signalled(signalled) {}

  void Set();
  void Reset();

  bool IsSignalledLocked() const override { return m_signalled; }
  void OnWaitSatisfiedLocked() override;

 private:
  const bool m_manualReset;
  bool m_signalled;  // under the dispatcher's lock
};

}  // namespace platform
