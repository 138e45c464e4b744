// The frame of one screen window: an MDI child holding one screen editor view. Its close box
// hides the window while the project has other screens (the screen stays in the project),
// and leaves the cloud cover for the first screen.
#pragma once

#include "platform/framework/MDIChildWnd.h"

class CChildFrame : public CMDIChildWnd {
  DECLARE_DYNCREATE(CChildFrame)

 public:
  static constexpr int kScreenWindow = 0;
  static constexpr int kCloudCoverWindow = 256;
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 500;

  CChildFrame() = default;

  int GetKind() const { return m_nKind; }
  void SetKind(int kind) { m_nKind = kind; }

  BOOL PreCreateWindow(CREATESTRUCT& create) override;
  // A screen window always fills the main window's client area, also one made hidden and
  // shown later.
  void ActivateFrame(int cmdShow = -1) override;
  // While set, frames are made hidden: the windows of a project's other screens, made all at
  // once, are neither drawn nor given a picture before a person shows them.
  static void SetMakeHidden(bool hidden) { s_bMakeHidden = hidden; }

 protected:
  void OnClose();
  DECLARE_MESSAGE_MAP()

 private:
  int m_nKind = kScreenWindow;
  static inline bool s_bMakeHidden = false;
};
