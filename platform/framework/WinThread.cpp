/*
 * Runs a thread's message loop, alternating idle work with message handling until the pump reports
 * the end. The current message lives in m_msgCur, which PumpMessage fills, IsIdleMessage inspects
 * and ExitInstance reads for the exit code. Idle work restarts only after a message that
 * IsIdleMessage accepts.
 */
#include "platform/framework/WinThread.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"
#include "platform/framework/FrameWnd.h"
#include "platform/ui/Message.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

int CWinThread::Run() {
  BOOL idle = TRUE;
  LONG idleCount = 0;
  for (;;) {
    // OnIdle gets 0, then 1, and so on, until it returns FALSE or a message is waiting.
    while (idle && !::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE))
      if (!OnIdle(idleCount++)) idle = FALSE;
    do {
      if (!PumpMessage()) return ExitInstance();
      if (IsIdleMessage(&m_msgCur)) {
        idle = TRUE;
        idleCount = 0;
      }
    } while (::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
  }
}

int CWinThread::ExitInstance() { return m_msgCur.message == WM_QUIT ? static_cast<int>(m_msgCur.wParam) : 0; }

BOOL CWinThread::PumpMessage() {
  // GetMessage gives 0 for WM_QUIT and -1 for an error; both end the loop.
  if (::GetMessageA(&m_msgCur, nullptr, 0, 0) <= 0) return FALSE;
  if (!PreTranslateMessage(&m_msgCur)) {
    ::TranslateMessage(&m_msgCur);
    ::DispatchMessageA(&m_msgCur);
  }
  return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* message) {
  CWnd* mainWnd = GetMainWnd();
  return CWnd::WalkPreTranslateTree(mainWnd ? mainWnd->m_hWnd : nullptr, message);
}

BOOL CWinThread::OnIdle(LONG count) {
  if (count <= 0) {
    auto* frame = dynamic_cast<CFrameWnd*>(GetMainWnd());
    if (frame && frame->m_hWnd && frame->IsWindowVisible() && !frame->IsIconic()) frame->OnIdleUpdateCmdUI();
    return TRUE;
  }
  // Temporary wrappers die here, so a pointer to one must not be kept across messages.
  CWnd::DeleteTempMap();
  CDC::DeleteTempMap();
  CGdiObject::DeleteTempMap();
  return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* message) {
  if (message->message == WM_MOUSEMOVE || message->message == WM_NCMOUSEMOVE) {
    const POINT position = message->pt;
    const bool same = m_lastMouseMessage == message->message && position.x == m_lastMousePosition.x &&
                      position.y == m_lastMousePosition.y;
    m_lastMousePosition = position;
    m_lastMouseMessage = message->message;
    return !same;
  }
  return message->message != WM_PAINT;
}
