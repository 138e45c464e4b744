// A framework object that receives commands through its message map.
#pragma once

#include "platform/ui/MessageMap.h"
#include "platform/ui/Object.h"

// Carried in OnCmdMsg's `extra` for WM_NOTIFY routing.
struct AFX_NOTIFY {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

// Given as OnCmdMsg's `handlerInfo`, asks only whether a handler exists: it is found
// (pTarget set) but not called.
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
};

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  // Routes a command (CN_COMMAND or a control notification code), an update request
  // (CN_UPDATE_COMMAND_UI with a CCmdUI* in `extra`) or a notification (MAKELONG(code,
  // WM_NOTIFY) with an AFX_NOTIFY* in `extra`) to this object's map. TRUE when handled.
  virtual BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo);

  // The hourglass while a long command runs (WaitCursor.h).
  void BeginWaitCursor();
  void EndWaitCursor();
  void RestoreWaitCursor();

  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;

 protected:
  // The first entry of the map chain for a window message, or null.
  const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message, UINT code, UINT id) const;
  // The entry for a command or notification code within its id range, or null.
  const AFX_MSGMAP_ENTRY* FindCommandEntry(UINT message, UINT code, UINT id) const;
};
