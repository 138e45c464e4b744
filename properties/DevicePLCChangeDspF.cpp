/*
 * Sends the main window the settings code that belongs to the attribute, so that the project
 * settings open at the right place. Without a main window nothing is sent.
 */
#include "properties/DevicePLCChangeDspF.h"

#include "editor/EditorMessages.h"
#include "platform/framework/WinApp.h"
#include "platform/ui/Wnd.h"
#include "properties/SystemConfigTable.h"

CDevicePLCChangeDspF* CDevicePLCChangeDspF::GetInstance() {
  static CDevicePLCChangeDspF instance;
  return &instance;
}

int CDevicePLCChangeDspF::Fill(CAttributeBase* attribute, CWnd* window, int /*refill*/) {
  if (!attribute || !window) return 0;
  const int code = system_config::SettingsCodeOf(*attribute);
  if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd())
    main->SendMessage(UWM_OPEN_PROJECT_SETTINGS, static_cast<WPARAM>(code), 0);
  return 0;
}
