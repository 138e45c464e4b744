// The framework's thread object: the message loop of a user-interface thread, with
// PreTranslateMessage through the window chain and idle work when the queue is empty.
#pragma once

#include "platform/ui/CmdTarget.h"
#include "platform/ui/WindowTypes.h"

class CWnd;

class CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)

 public:
  CWinThread() = default;

  virtual BOOL InitInstance() { return FALSE; }
  // Runs the message loop until WM_QUIT, then returns ExitInstance's result.
  virtual int Run();
  // Returns the quit message's exit code.
  virtual int ExitInstance();
  // Takes one message and dispatches it; FALSE at WM_QUIT.
  virtual BOOL PumpMessage();
  // PreTranslateMessage of the message's window and its parents up to the main window.
  virtual BOOL PreTranslateMessage(MSG* message);
  // Idle work: count 0 updates the items of the main frame's bars, count 1 frees the
  // temporary window and drawing objects. TRUE while more idle work remains.
  virtual BOOL OnIdle(LONG count);
  // Messages after which idle work runs again: not paints, not mouse moves that change
  // nothing.
  virtual BOOL IsIdleMessage(MSG* message);

  virtual CWnd* GetMainWnd() { return m_pMainWnd; }

  CWnd* m_pMainWnd = nullptr;
  MSG m_msgCur{};

 private:
  POINT m_lastMousePosition{-1, -1};
  UINT m_lastMouseMessage = 0;
};
