// An edit whose place its owner fixes: whoever moves or sizes it, it stays in m_rect. The
// report list attaches one to its label editor for the length of one edit.
#pragma once

#include "platform/ui/Edit.h"
#include "platform/win/Geometry.h"

class CAutoEdit : public CEdit {
 public:
  CRect m_rect;  // in the parent's client coordinates

 protected:
  void OnWindowPosChanging(WINDOWPOS* position);
  DECLARE_MESSAGE_MAP()
};
