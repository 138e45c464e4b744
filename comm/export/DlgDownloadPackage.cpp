/*
 * Carries one download to a USB panel from the choice of panel to its result. OnOK checks the
 * package and the panel and calls StartDownload, which either runs the modal loading window or
 * hands over to the firmware updater. The updater answers later with a message, and its handler
 * calls StartDownload again with the firmware choice ignored. The controls stay disabled from
 * StartDownload until EnableControls, and the enabled state of the device list doubles as the flag
 * that holds back list rebuilds in between.
 */
#include "comm/export/DlgDownloadPackage.h"

#include "comm/AutoUpdateMG.h"
#include "comm/DlgLoading.h"
#include "comm/SystemCommDevMG.h"
#include "comm/drivers/KlHidDrive.h"
#include "comm/export/DownloadPackage.h"
#include "comm/export/UsbNotice.h"
#include "devices/DeviceCollection.h"
#include "editor/AppVersion.h"
#include "foundation/common/DialogText.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "ivrana/SystemDevUsbMG.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DeviceNotification.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PaintDC.h"

namespace {

constexpr UINT kDownloadPackageCaptionText = 11701;
constexpr UINT kDownloadPackageDownloadText = 11702;
constexpr UINT kNoPackageText = 11704;
constexpr UINT kProjectText = 11708;
constexpr UINT kNoPanelText = 11714;
constexpr UINT kDeviceLabelText = 11716;
constexpr UINT kDeviceItemText = 11717;
constexpr UINT kFirmwareLabelText = 11718;
constexpr UINT kAutomaticText = 11719;
constexpr UINT kForcedText = 11720;
constexpr UINT kMismatchText = 10421;
constexpr UINT kDownloadPackageUpdateFailedText = 11605;
constexpr int kDownloadPackageWidth = 460;
constexpr int kDownloadPackageHeight = 230;
constexpr int kUsbHid = 0;
// Index of the forced entry in the firmware list. It must match the order of the AddString calls
// in OnInitDialog.
constexpr int kForced = 1;

using dialog_text::Scale;
using dialog_text::Text;

// Enumerates the USB panels anew and mirrors the result in g_noPanelAttached. The list on screen
// is not touched: RefreshDeviceList only copies what this enumeration found, so it has to run
// afterwards.
void RefreshAttachedPanels() {
  CSystemDevUsbMG& panels = CSystemDevUsbMG::Instance();
  panels.Refresh();
  g_noPanelAttached = panels.GetCount() == 0 ? 1 : 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgDownloadPackage, CDialog)
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_WM_DEVICECHANGE()
  ON_MESSAGE(UWM_DEVICE_MISMATCH, OnDeviceMismatch)
  ON_MESSAGE(UWM_FWUPDATE_DONE, OnFirmwareUpdateDone)
END_MESSAGE_MAP()

CDlgDownloadPackage::CDlgDownloadPackage(CWnd* parent)
    : CDialog(kTemplateId, parent),
      m_pHeader(std::make_unique<COM_GUI_EX::CGUIEXImageLbl>()),
      m_pProject(std::make_unique<COM_GUI_EX::CGUIEXImageLbl>()),
      m_pDeviceLabel(std::make_unique<COM_GUI_EX::CGUIEXImageLbl>()),
      m_pFirmwareLabel(std::make_unique<COM_GUI_EX::CGUIEXImageLbl>()),
      m_pFirmwareChoice(std::make_unique<CComboBox>()),
      m_pDeviceList(std::make_unique<CComboBox>()),
      m_pDownload(std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>()) {}

// Defined here because the control classes are only forward declared in the header, and unique_ptr
// needs the complete types to delete them.
CDlgDownloadPackage::~CDlgDownloadPackage() = default;

BOOL CDlgDownloadPackage::OnInitDialog() {
  CDialog::OnInitDialog();
  // Windows sends arrival and removal notices for device interfaces only to windows that
  // registered for them; without this OnDeviceChange would not see the panels.
  RegisterUsbDeviceNotification(GetSafeHwnd());
  CString caption = Text(kDownloadPackageCaptionText);
  caption += GetAppVersionText();
  SetWindowText(caption);
  COM_GUI_EX::PlaceCentred(*this, kDownloadPackageWidth, kDownloadPackageHeight);

  // All positions below derive from the client area, so the window must already have its final
  // size.
  CRect client;
  GetClientRect(&client);
  CDesignManagement* design = CDesignManagement::GetInstance();
  const int margin = Scale(10);
  const int band = Scale(60);
  design->CreateLabel(m_pHeader.get(), CRect(0, 0, client.right, band), "", this, 1);
  CString project;
  project.Format(Text(kProjectText), CDownloadPackage::GetInstance().ReadProjectNameResource().GetString());
  design->CreateLabel(m_pProject.get(), CRect(margin, margin, client.right - margin, band), project, this, 1 | 4);

  const int rowHeight = Scale(24);
  const int labelWidth = Scale(130);
  const int listLeft = margin + labelWidth;
  // At a scale of one the first row starts at 60 + 10 = 70 and the second at 70 + 24 + 10 = 104,
  // with the lists beginning at x = 10 + 130 = 140.
  int top = band + margin;
  design->CreateLabel(m_pDeviceLabel.get(), CRect(margin, top, listLeft, top + rowHeight), Text(kDeviceLabelText), this,
                      1);
  // The window layer sizes a drop-down list's window to its field: the list opens below.
  m_pDeviceList->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(listLeft, top, client.right - margin, top + rowHeight),
                        this, kDeviceListId);
  top += rowHeight + margin;
  design->CreateLabel(m_pFirmwareLabel.get(), CRect(margin, top, listLeft, top + rowHeight), Text(kFirmwareLabelText),
                      this, 1);
  m_pFirmwareChoice->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST,
                            CRect(listLeft, top, client.right - margin, top + rowHeight), this, kFirmwareChoiceId);
  m_pFirmwareChoice->AddString(Text(kAutomaticText));
  m_pFirmwareChoice->AddString(Text(kForcedText));
  m_pFirmwareChoice->SetCurSel(0);
  const CRect download(client.right - margin - Scale(80), client.bottom - margin - Scale(28), client.right - margin,
                       client.bottom - margin);
  m_pDownload->CreateText(Text(kDownloadPackageDownloadText), &download, this, IDOK, nullptr, false);

  BYTE* package = nullptr;
  DWORD size = 0;
  // The buffer passes into the dialog's ownership and is freed with delete[]. If reading fails the
  // window still opens, with a null package and size 0, and OnOK then refuses to start.
  if (CDownloadPackage::GetInstance().ReadPackageResource(package, size)) {
    m_pPackage.reset(package);
    m_dwPackageSize = size;
  }
  RefreshAttachedPanels();
  if (m_pDeviceList->IsWindowEnabled()) RefreshDeviceList();
  return TRUE;
}

BOOL CDlgDownloadPackage::OnEraseBkgnd(CDC* dc) {
  COM_GUI_EX::PaintWhiteBackground(*this, dc);
  return TRUE;
}

// Rebuilds the list from the last enumeration and tries to keep the selection. The selected item
// is remembered by its text, since ResetContent discards both items and selection.
void CDlgDownloadPackage::RefreshDeviceList() {
  CString remembered;
  if (m_pDeviceList->GetCount() > 0 && m_pDeviceList->GetCurSel() >= 0)
    m_pDeviceList->GetLBText(m_pDeviceList->GetCurSel(), remembered);
  m_pDeviceList->ResetContent();
  CStringArray paths;
  CSystemDevUsbMG::Instance().CopyPaths(paths);
  for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
    CString name;
    CSystemDevUsbMG::GetDisplayName(paths.GetAt(i), name);
    CString item;
    item.Format(Text(kDeviceItemText), static_cast<int>(i + 1), name.GetString());
    m_pDeviceList->AddString(item);
  }
  // SelectString searches from the top with -1 and gives a negative result when nothing matches.
  // The first panel is then selected, or nothing if the list is empty.
  if (remembered.IsEmpty() || m_pDeviceList->SelectString(-1, remembered) < 0) {
    if (m_pDeviceList->GetCount() > 0) m_pDeviceList->SetCurSel(0);
  }
}

// Recovers the device path from the text of the selected item: the part between the first '[' and
// the last ']' is looked up among the attached panels. For "1: Panel [AB12]" the brackets are at 9
// and 14, so Mid(10, 4) yields "AB12". Without a selection or a bracket pair the path stays empty,
// which OnOK treats as no panel.
void CDlgDownloadPackage::GetSelectedDevicePath(CString& path) const {
  path.Empty();
  if (m_pDeviceList->GetCount() <= 0 || m_pDeviceList->GetCurSel() < 0) return;
  CString item;
  m_pDeviceList->GetLBText(m_pDeviceList->GetCurSel(), item);
  const int open = item.Find('[');
  const int close = item.ReverseFind(']');
  if (open < 0 || close <= open) return;
  CSystemDevUsbMG::Instance().FindDevicePath(item.Mid(open + 1, close - open - 1), path);
}

// Does not call CDialog::OnOK, so the window stays open for further downloads. Both checks come
// before the channel is switched and before any control is disabled.
void CDlgDownloadPackage::OnOK() {
  if (!m_pPackage || m_dwPackageSize == 0) {
    ::MessageBoxA(GetSafeHwnd(), Text(kNoPackageText), Text(kDownloadPackageCaptionText), MB_OK | MB_ICONWARNING);
    return;
  }
  CString path;
  GetSelectedDevicePath(path);
  if (m_pDeviceList->GetCount() <= 0 || path.IsEmpty()) {
    ::MessageBoxA(GetSafeHwnd(), Text(kNoPanelText), Text(kDownloadPackageCaptionText), MB_OK | MB_ICONWARNING);
    return;
  }
  // USB for this download only: the channel the person chose for their own downloads stays.
  CSystemCommDevMG::GetInstance().UseType(kUsbHid);
  StartDownload(1);
}

// The owner is set before the update starts, so that it is already known while the update runs.
// The controls remain disabled on return; OnFirmwareUpdateDone enables them.
void CDlgDownloadPackage::StartFirmwareUpdate(const CString& path) {
  CAutoUpdateMG& update = CAutoUpdateMG::GetInstance();
  update.SetOwner(this);
  update.StartUpdate(path);
  update.ShowWaitingDlg(this);
}

// Zero for useFirmwareChoice means automatic whatever the list shows. The run after a firmware
// update needs this: with "forced" still selected it would otherwise start another update instead
// of the download.
void CDlgDownloadPackage::StartDownload(int useFirmwareChoice) {
  m_pDownload->EnableWindow(FALSE);
  // Disabling the list also keeps RefreshPanels from rebuilding it when a panel comes or goes
  // during the download.
  m_pDeviceList->EnableWindow(FALSE);
  m_pFirmwareChoice->EnableWindow(FALSE);
  const int choice = useFirmwareChoice ? m_pFirmwareChoice->GetCurSel() : 0;
  CString path;
  GetSelectedDevicePath(path);
  if (choice == kForced) {
    StartFirmwareUpdate(path);
    return;
  }
  // The package stays owned by this dialog, which outlives the modal window.
  CDlgLoading loading(this);
  loading.SetDeviceName(path);
  loading.SetPackage(m_pPackage.get(), m_dwPackageSize);
  loading.DoModal();
  // Returns without EnableControls, because the work goes on in the updater and ends in
  // OnFirmwareUpdateDone.
  if (loading.IsFirmwareTooOld()) {
    StartFirmwareUpdate(path);
    return;
  }
  EnableControls();
}

void CDlgDownloadPackage::EnableControls() {
  m_pDownload->EnableWindow(TRUE);
  // Read before the list is enabled: a disabled list means that rebuilds may have been skipped,
  // and they are made up for below.
  const bool refresh = !m_pDeviceList->IsWindowEnabled();
  m_pDeviceList->EnableWindow(TRUE);
  if (refresh) RefreshDeviceList();
  m_pFirmwareChoice->EnableWindow(TRUE);
}

LRESULT CDlgDownloadPackage::ShowDeviceMismatch(CWnd* owner, WPARAM wParam, LPARAM lParam) {
  const CDeviceCollection& catalogue = CDeviceCollection::GetInstance();
  // A model number without a name in the catalogue gives a null pointer; an empty name is shown
  // instead.
  const CString panel = catalogue.GetDeviceName(static_cast<int>(lParam)) ? catalogue.GetDeviceName(static_cast<int>(lParam)) : "";
  const CString package =
      catalogue.GetDeviceName(static_cast<int>(wParam)) ? catalogue.GetDeviceName(static_cast<int>(wParam)) : "";
  CString text;
  text.Format(Text(kMismatchText), panel.GetString(), package.GetString());
  ::MessageBoxA(owner ? owner->GetSafeHwnd() : nullptr, text, Text(kDownloadPackageCaptionText), MB_OK | MB_ICONWARNING);
  return 0;
}

LRESULT CDlgDownloadPackage::OnDeviceMismatch(WPARAM wParam, LPARAM lParam) {
  return ShowDeviceMismatch(this, wParam, lParam);
}

// Takes only messages whose wParam is UWM_FWUPDATE_START; lParam 1 means success. The controls are
// enabled in both cases: this brings the list up to date before StartDownload reads the path and
// disables them again, and after a failure it lets the user try again.
LRESULT CDlgDownloadPackage::OnFirmwareUpdateDone(WPARAM wParam, LPARAM lParam) {
  if (wParam != UWM_FWUPDATE_START) return 0;
  CAutoUpdateMG::GetInstance().CloseWaitingDlg();
  EnableControls();
  if (lParam == 1)
    StartDownload(0);
  else
    ::MessageBoxA(GetSafeHwnd(), Text(kDownloadPackageUpdateFailedText), Text(kDownloadPackageCaptionText), MB_OK | MB_ICONWARNING);
  return 0;
}

// The enumeration runs even during a download, so that g_noPanelAttached stays current; only the
// rebuild of the list waits for EnableControls.
void CDlgDownloadPackage::RefreshPanels() {
  RefreshAttachedPanels();
  if (m_pDeviceList->IsWindowEnabled()) RefreshDeviceList();
}

// An arrival is handled after a short delay, and setting the same timer again restarts it, so
// arrivals in quick succession lead to one refresh. A removal is handled at once.
BOOL CDlgDownloadPackage::OnDeviceChange(UINT eventType, DWORD_PTR data) {
  if (!IsUsbInterfaceNotice(data)) return TRUE;
  if (eventType == DBT_DEVICEARRIVAL)
    SetTimer(kRefreshTimer, kRefreshDelayMs, nullptr);
  else if (eventType == DBT_DEVICEREMOVECOMPLETE)
    RefreshPanels();
  return TRUE;
}

void CDlgDownloadPackage::OnTimer(UINT_PTR id) {
  if (id != kRefreshTimer) {
    CDialog::OnTimer(id);
    return;
  }
  // Windows timers repeat until they are killed; this makes it a single shot.
  KillTimer(kRefreshTimer);
  RefreshPanels();
}
