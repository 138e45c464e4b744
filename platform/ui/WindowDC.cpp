/*
 * Attaches the whole-window DC on construction and releases it on destruction; if GetWindowDC
 * fails, nothing is released.
 */
#include "platform/ui/WindowDC.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Wnd.h"

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr) {
  if (const HDC dc = ::GetWindowDC(m_hWnd)) Attach(dc);
}

CWindowDC::~CWindowDC() {
  if (!m_hDC) return;
  ::ReleaseDC(m_hWnd, Detach());
}
