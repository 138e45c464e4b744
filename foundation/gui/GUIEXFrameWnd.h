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
  // Keeps the placement and the bars for the next start (as the frame's end does).
  void SavePlacement();

 protected:
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  int RestorePlacement();

  BOOL m_bFirstActivation = TRUE;
  BOOL m_bForgetPlacement = FALSE;
};

}  // namespace COM_GUI_EX
