// The main frame's part of a download: it runs the download window on the document's
// package, updates the panel's firmware when the panel asks for it and downloads again,
// offers to switch a project to the panel's type, and watches panels come and go on USB.
#include <memory>

#include "comm/AutoUpdateMG.h"
#include "comm/DlgKLNETProgress.h"
#include "comm/DlgLoading.h"
#include "comm/SystemCommDevMG.h"
#include "comm/drivers/KlHidDrive.h"
#include "comm/drivers/USBOpt.h"
#include "comm/export/UsbNotice.h"
#include "devices/DeviceCollection.h"
#include "editor/EditorMessages.h"
#include "editor/MainFrame.h"
#include "editor/TavolexDoc.h"
#include "foundation/common/Language.h"
#include "ivrana/SystemDevUsbMG.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/ControlBar.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/View.h"
#include "platform/ui/DeviceNotification.h"
#include "platform/ui/MessageBox.h"

namespace {

// A type the collection has no name for gives an empty string, because OnDeviceMismatch passes the
// result to CString::Format as a string argument, where a null pointer must not arrive.
LPCSTR DeviceName(int type) {
  LPCSTR name = CDeviceCollection::GetInstance().GetDeviceName(type);
  return name ? name : "";
}

}  // namespace

// An odd project type paired with an even panel type moves the panel type up to the next odd
// number; otherwise the panel type is returned as it is. Project 5 with panel 8 gives 9, 5 with 9
// stays 9, and 4 with 8 stays 8.
int CMainFrame::MismatchTargetType(int projectType, int panelType) {
  return (projectType & 1) != 0 && (panelType & 1) == 0 ? panelType + 1 : panelType;
}

// Call this only once the frame's window exists, since both registrations take its handle.
void CMainFrame::StartDeviceWatch() {
  HWND window = GetSafeHwnd();
  CUSBOpt& usb = CUSBOpt::GetInstance();
  usb.RegisterNotification(window);
  if (usb.FindDevice()) usb.Connect();
  RegisterUsbDeviceNotification(window);
  // Notices tell only of later changes, so this probe gives the status bar its starting state for
  // a panel that is already plugged in.
  const int present = ProbeHidDevice();
  PostToStatusBar(UWM_DEVICE_PRESENCE, present ? 1 : 0, 0);
}

// The message is dropped when the bar or its window does not exist, so callers need no check of
// their own.
void CMainFrame::PostToStatusBar(UINT message, WPARAM wParam, LPARAM lParam) {
  CControlBar* bar = GetControlBar(kCustomStatusBarId);
  if (bar && bar->GetSafeHwnd()) bar->PostMessage(message, wParam, lParam);
}

void CMainFrame::RefreshAttachedPanels() {
  CSystemDevUsbMG& panels = CSystemDevUsbMG::Instance();
  panels.Refresh();
  const int count = panels.GetCount();
  g_noPanelAttached = count == 0 ? 1 : 0;
  const WPARAM present = count != 0 ? 1 : 0;
  PostToStatusBar(UWM_DEVICE_PRESENCE, present, 0);
  // OnDownloadProject holds this pointer while its modal window runs, and that window's message
  // loop lets USB notices reach the frame meanwhile. The handle test covers the moments when the
  // object exists without a window.
  if (m_pRunningDownload && m_pRunningDownload->GetSafeHwnd())
    m_pRunningDownload->PostMessage(UWM_DEVICE_PRESENCE, present, 0);
}

// A removal refreshes the count at once, while an arrival only starts a timer. Setting the same
// timer again restarts it, so arrivals close together lead to one refresh.
BOOL CMainFrame::OnDeviceChange(UINT eventType, DWORD_PTR data) {
  if (!IsUsbInterfaceNotice(data)) return TRUE;
  // A panel that just arrived is given a moment to finish presenting itself.
  if (eventType == DBT_DEVICEARRIVAL) SetTimer(kPanelRefreshTimer, kPanelRefreshDelay, nullptr);
  else if (eventType == DBT_DEVICEREMOVECOMPLETE) RefreshAttachedPanels();
  return TRUE;
}

// A package held by the document takes precedence, and the download file is used only when there
// is none. A package of size zero opens no window and does not fall back to the file.
LRESULT CMainFrame::OnDownloadProject(WPARAM, LPARAM) {
  auto* document = dynamic_cast<CTavolexDoc*>(GetActiveDocument());
  m_bFirmwareUpdatePending = FALSE;
  BOOL succeeded = FALSE;
  if (document && document->IsDownloadReady()) {
    if (document->GetPackage()) {
      if (document->GetPackageSize() > 0) {
        m_pRunningDownload = std::make_unique<CDlgLoading>(this);
        m_pRunningDownload->SetPackage(document->GetPackage(), document->GetPackageSize());
      }
    } else if (!m_strDownloadFile.IsEmpty()) {
      m_pRunningDownload = std::make_unique<CDlgLoading>(this);
      m_pRunningDownload->SetPackageFile(m_strDownloadFile);
    }
    if (m_pRunningDownload) {
      m_pRunningDownload->DoModal();
      // Both results live in the window object, so they are read before the reset below destroys
      // it.
      m_bFirmwareUpdatePending = m_pRunningDownload->IsFirmwareTooOld();
      succeeded = m_pRunningDownload->IsDownloadSucceeded();
      m_pRunningDownload.reset();
    }
  }
  if (m_bFirmwareUpdatePending) {
    OnFirmwareUpdate();
  } else if (succeeded && CSystemCommDevMG::GetInstance().GetCurrentType() == kRemoteChannelType) {
    // Posted rather than called, so that this handler returns before the progress dialog starts
    // its own modal loop.
    PostMessage(UWM_SHOW_REMOTE_PROGRESS, 0, 0);
  }
  return 0;
}

// The waiting dialog shown here stays until OnFirmwareUpdateDone closes it. This method leaves
// m_bFirmwareUpdatePending alone, because that flag later tells whether a download has to follow
// the update.
void CMainFrame::OnFirmwareUpdate() {
  CAutoUpdateMG& update = CAutoUpdateMG::GetInstance();
  update.SetOwner(this);
  update.StartUpdate(nullptr);
  update.ShowWaitingDlg(this);
}

// Only a written update with the pending flag set leads to another download; an update begun
// without a waiting download just ends. The flag is cleared on every outcome, so a failed update
// cannot cause a download after a later one.
LRESULT CMainFrame::OnFirmwareUpdateDone(WPARAM wParam, LPARAM lParam) {
  if (wParam != UWM_FWUPDATE_START) return 0;
  CAutoUpdateMG::GetInstance().CloseWaitingDlg();
  if (lParam == CAutoUpdateMG::kUpdateNoPanel)
    AfxMessageBox(CLanguage::GetInstance().LoadText(kFirmwareUpdateNoPanelText), MB_OK);
  else if (lParam != CAutoUpdateMG::kUpdateWritten)
    AfxMessageBox(CLanguage::GetInstance().LoadText(kFirmwareUpdateFailedText), MB_OK);
  else if (m_bFirmwareUpdatePending) PostMessage(UWM_DOWNLOAD_PROJECT, 0, 0);
  m_bFirmwareUpdatePending = FALSE;
  return 0;
}

// Nothing is switched here: on OK the active view gets the project type and the adjusted target
// type, the same pair the question named, and on Cancel nothing is sent.
LRESULT CMainFrame::OnDeviceMismatch(WPARAM wParam, LPARAM lParam) {
  const int projectType = static_cast<int>(wParam);
  const int targetType = MismatchTargetType(projectType, static_cast<int>(lParam));
  CString question;
  question.Format(CLanguage::GetInstance().LoadText(kDeviceMismatchText), DeviceName(projectType),
                  DeviceName(targetType));
  if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
    PostToActiveView(UWM_DEVICE_MISMATCH, static_cast<WPARAM>(projectType), static_cast<LPARAM>(targetType));
  return 0;
}

LRESULT CMainFrame::OnShowRemoteProgress(WPARAM, LPARAM) {
  CDlgKLNETProgress progress(this);
  progress.DoModal();
  return 0;
}

void CMainFrame::OnRemoteProgress() {
  if (CSystemCommDevMG::GetInstance().GetCurrentType() == kRemoteChannelType)
    PostMessage(UWM_SHOW_REMOTE_PROGRESS, 0, 0);
}

// Uses the same test as OnRemoteProgress, so the command is enabled exactly when choosing it would
// have an effect.
void CMainFrame::OnUpdateRemoteProgress(CCmdUI* cmdUI) {
  cmdUI->Enable(CSystemCommDevMG::GetInstance().GetCurrentType() == kRemoteChannelType ? TRUE : FALSE);
}

LRESULT CMainFrame::OnCommSettingsChanged(WPARAM wParam, LPARAM lParam) {
  PostToStatusBar(UWM_COMM_SETTINGS_CHANGED, wParam, lParam);
  return 0;
}
