// The application class of the feature-pack programs: the same application with the taskbar
// switch.
#pragma once

#include "platform/framework/WinApp.h"

class CWinAppEx : public CWinApp {
 public:
  using CWinApp::CWinApp;
  // The desktop shell's taskbar has no counterpart here; the choice is kept.
  void EnableTaskbarInteraction(BOOL enable = TRUE) { m_bTaskbarInteraction = enable; }
  BOOL m_bTaskbarInteraction = TRUE;
};
