/*
 * Pairs GetDC with ReleaseDC over the object's life, releasing only when a DC is still attached.
 */
#include "platform/ui/ClientDC.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Wnd.h"

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr) {
  if (const HDC dc = ::GetDC(m_hWnd)) Attach(dc);
}

CClientDC::~CClientDC() {
  if (!m_hDC) return;
  ::ReleaseDC(m_hWnd, Detach());
}
