// The document's project settings and the project-wide setting dialogs.
#include <memory>

#include "datafeatures/dialogs/DlgAlarmLists.h"
#include "datafeatures/dialogs/DlgHistoryDataLists.h"
#include "devices/DeviceBase.h"
#include "editor/EditorMessages.h"
#include "editor/TavolexDoc.h"
#include "editor/settings/DlgDeviceSelect.h"
#include "editor/settings/DlgEditorUISetting.h"
#include "editor/settings/DlgPwdJumpPage.h"
#include "editor/settings/DlgStartupSetting.h"
#include "platform/framework/WinApp.h"
#include "platform/ui/Wnd.h"
#include "properties/DlgGifManage.h"
#include "project/Project.h"

void CTavolexDoc::OpenProjectSettings(WORD focusItem) {
  if (!m_pProject) return;
  CDlgDeviceSelect dialog(m_pProject.get(), AfxGetMainWnd());
  dialog.SetFocusItem(focusItem);
  if (dialog.DoModal() != IDOK) return;
  ShowNewProjectSettings();
}

void CTavolexDoc::ShowNewProjectSettings() {
  MarkProjectModified();
  // The pane's pages go (the device may be another); the refresh after them builds the page
  // again, whose rows then show the settings just made, and the status bar names the model.
  if (CWnd* main = AfxGetMainWnd()) {
    main->PostMessage(UWM_RESET_ATTR_PANE, 0, 0);
    main->PostMessage(UWM_REFRESH_PANES, 0, 0);
  }
  UpdateAllViews(nullptr);
}

void CTavolexDoc::SwitchDeviceType(int deviceType) {
  if (!m_pProject) return;
  CDlgDeviceSelect dialog(m_pProject.get(), AfxGetMainWnd());
  dialog.SetFocusItem(CDlgDeviceSelect::kFocusDevice);
  dialog.SetPreselectedType(deviceType);
  if (dialog.DoModal() != IDOK) return;
  // The pages are drawn at the new model's size: the pane and the status bar say so at once,
  // as after the project settings.
  ShowNewProjectSettings();
}

void CTavolexDoc::OnProjectSettings() { OpenProjectSettings(CDlgDeviceSelect::kFocusDevice); }

void CTavolexDoc::OnPasswordJumpPage() {
  if (!m_pProject) return;
  CDlgPwdJumpPage dialog(m_pProject.get(), AfxGetMainWnd());
  if (dialog.DoModal() == IDOK) MarkProjectModified();
}

void CTavolexDoc::OnStartupPicture() {
  if (!m_pProject) return;
  CDlgStartupSetting dialog(AfxGetMainWnd());
  dialog.SetProject(m_pProject.get());
  dialog.DoModal();
  if (dialog.IsChanged()) MarkProjectModified();
}

// The screen page lists project settings (the RTC control register among them) that these
// dialogs change; its rows read them again when the pane is rebuilt.
void CTavolexDoc::ShowSettingsInPane() {
  if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) main->SendMessage(UWM_REFRESH_PANES, 0, 0);
}

void CTavolexDoc::OnAlarmSettings() {
  if (!m_pProject) return;
  CDlgAlarmLists dialog(m_pProject.get(), AfxGetMainWnd());
  dialog.DoModal();
  if (!dialog.IsModified()) return;
  MarkProjectModified();
  ShowSettingsInPane();
  UpdateAllViews(nullptr);
}

void CTavolexDoc::OnSaveDataSettings() {
  if (!m_pProject) return;
  CDlgHistoryDataLists dialog(m_pProject.get(), AfxGetMainWnd());
  dialog.DoModal();
  if (!dialog.IsModified()) return;
  MarkProjectModified();
  // History controls draw their time scale from the interval.
  if (dialog.IsIntervalChanged()) m_pProject->RefreshHistoryControls();
  ShowSettingsInPane();
  UpdateAllViews(nullptr);
}

void CTavolexDoc::OnGifManagement() {
  if (!m_pProject) return;
  auto dialog = std::make_unique<CDlgGifManage>(AfxGetMainWnd());
  dialog->InitModal(nullptr);
  dialog->DoModal();
  if (dialog->IsChanged()) MarkProjectModified();
}

void CTavolexDoc::OnEditUISettings() {
  CDeviceBase* device = m_pProject ? m_pProject->GetDevice() : nullptr;
  if (!device) return;
  CDlgEditorUISetting dialog(AfxGetMainWnd());
  dialog.SetDevice(device);
  dialog.DoModal();
  if (dialog.GetUIType() == device->GetSysParam(CDlgEditorUISetting::kStyleParam)) return;
  device->SetSysParam(CDlgEditorUISetting::kStyleParam, dialog.GetUIType());
  MarkProjectModified();
}
