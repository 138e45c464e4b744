/*
 * Posts the request to the main window, if that window has a handle, and returns 0 before the
 * request is handled; both arguments are only checked for null.
 */
#include "properties/SystemAlarmConfigDspF.h"

#include "editor/EditorMessages.h"
#include "platform/framework/WinApp.h"
#include "platform/ui/Wnd.h"

CSystemAlarmConfigDspF* CSystemAlarmConfigDspF::GetInstance() {
  static CSystemAlarmConfigDspF instance;
  return &instance;
}

int CSystemAlarmConfigDspF::Fill(CAttributeBase* attribute, CWnd* window, int /*refill*/) {
  if (!attribute || !window) return 0;
  if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) main->PostMessage(UWM_OPEN_ALARM_SETTINGS, 0, 0);
  return 0;
}
