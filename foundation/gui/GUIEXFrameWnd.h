// The base of the editor's main frame: it reopens where and how it was closed (normal
// rectangle, minimised or maximised, and the docking state of its bars) from the
// application's profile.
#pragma once

#include "platform/framework/MDIFrameWnd.h"

namespace COM_GUI_EX {

class CGUIEXFrameWnd : public CMDIFrameWnd {
 public:
  CGUIEXFrameWnd() = default;

  // Whether the saved docking state of the bars may be loaded.
  virtual BOOL CanLoadBarState() { return TRUE; }
  // The next start opens with the default placement.
  virtual void ForgetPlacement() { m_bForgetPlacement = TRUE; }

  // The saved placement is applied on the first activation only.
  void ActivateFrame(int cmdShow = -1) override;

 protected:
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  int RestorePlacement();
  void SavePlacement();

  BOOL m_bFirstActivation = TRUE;
  BOOL m_bForgetPlacement = FALSE;
};

}  // namespace COM_GUI_EX
