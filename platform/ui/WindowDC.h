// CWindowDC: a DC on the whole window, frame included (GetWindowDC), for the object's lifetime.
#pragma once

#include "platform/gdi/DC.h"

class CWnd;

class CWindowDC : public CDC {
 public:
  explicit CWindowDC(CWnd* wnd);
  ~CWindowDC() override;

 protected:
  HWND m_hWnd = nullptr;
};
