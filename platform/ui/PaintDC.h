// CPaintDC: BeginPaint in the constructor, EndPaint in the destructor, for OnPaint handlers.
#pragma once

#include "platform/gdi/DC.h"
#include "platform/ui/Paint.h"

class CWnd;

class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;

  PAINTSTRUCT m_ps{};

 protected:
  HWND m_hWnd = nullptr;
};
