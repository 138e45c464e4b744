/*
 * Ties BeginPaint and EndPaint to one object's lifetime; EndPaint is skipped when no DC was
 * attached.
 */
#include "platform/ui/PaintDC.h"

#include "platform/ui/Wnd.h"

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr) {
  if (const HDC dc = ::BeginPaint(m_hWnd, &m_ps)) Attach(dc);
}

CPaintDC::~CPaintDC() {
  if (!m_hDC) return;
  Detach();
  ::EndPaint(m_hWnd, &m_ps);
}
