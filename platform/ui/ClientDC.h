// CClientDC: a DC on a window's client area (GetDC) for the object's lifetime.
#pragma once

#include "platform/gdi/DC.h"

class CWnd;

class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;

 protected:
  HWND m_hWnd = nullptr;
};
