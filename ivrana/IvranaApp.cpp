/*
 * Sets up the common controls and COM, runs the dialog modally, then releases COM.
 */
#include "ivrana/IvranaApp.h"

#include "ivrana/ivranadlg/IvranaDlg.h"
#include "platform/ui/ControlClasses.h"
#include "platform/win/Com.h"

namespace ivrana {

CIvranaApp::CIvranaApp() : CWinApp("Ivrana") {}

BOOL CIvranaApp::InitInstance() {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_WIN95_CLASSES;
  InitCommonControlsEx(&controls);
  CWinApp::InitInstance();
  // S_FALSE also passes, and it too needs the CoUninitialize below.
  if (FAILED(CoInitialize(nullptr))) return FALSE;
  SetRegistryKey("应用程序向导生成的本地应用程序");
  CIvranaDlg dialog;
  m_pMainWnd = &dialog;
  dialog.DoModal();
  // The dialog is a local, so the pointer must not outlive it.
  m_pMainWnd = nullptr;
  CoUninitialize();
  // The program ends with its dialog.
  return FALSE;
}

}  // namespace ivrana
