// The main frame's settings commands.
#include "editor/MainFrame.h"
#include "editor/settings/DlgDefaultAttributes.h"

void CMainFrame::OnDefaultSettings() {
  CDlgDefaultAttributes dialog(this);
  dialog.DoModal();
}
