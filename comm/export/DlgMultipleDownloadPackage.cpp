/*
 * Downloads one package to several USB panels at the same time, each in its own pane. AssignPanels
 * spreads the attached panels over a fixed number of slots, at the start and after USB changes.
 * OnOK posts a start message to each occupied pane and counts them in m_nRunning; OnPaneDone
 * counts them down again. While that count is above zero, neither a second start nor closing the
 * window is possible. The dialog owns the package, and the panes are given a pointer to it.
 */
#include "comm/export/DlgMultipleDownloadPackage.h"

#include <algorithm>
#include <cstring>

#include "comm/AutoUpdateMG.h"
#include "comm/DlgLoading.h"
#include "comm/SystemCommDevMG.h"
#include "comm/drivers/KlHidDrive.h"
#include "comm/export/DlgDownloadPackage.h"
#include "comm/export/DownloadPackage.h"
#include "comm/export/UsbNotice.h"
#include "comm/export/PartLoadingWnd.h"
#include "editor/AppVersion.h"
#include "foundation/common/DialogText.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "ivrana/SystemDevUsbMG.h"
#include "platform/ui/DeviceNotification.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PaintDC.h"

namespace {

constexpr UINT kMultipleDownloadPackageCaptionText = 11800;
constexpr UINT kInsideProjectText = 11703;
constexpr UINT kMultipleDownloadPackageDownloadText = 11702;
constexpr UINT kSlotText = 11707;
constexpr UINT kDisconnectedText = 11706;
constexpr UINT kMultipleDownloadPackageNoPackageText = 11704;
constexpr UINT kMultipleDownloadPackageNoPanelText = 11714;
constexpr UINT kBusyText = 11713;
constexpr UINT kMultipleDownloadPackageUpdateFailedText = 11605;
constexpr int kMultipleDownloadPackageWidth = 600;
constexpr int kMultipleDownloadPackageHeight = 210;
constexpr int kMultipleDownloadPackageHeaderHeight = 141;
constexpr int kMultipleDownloadPackageUsbHid = 0;

using dialog_text::Scale;
using dialog_text::Text;
int ButtonWidth() { return Scale(80); }
int ButtonHeight() { return Scale(28); }

// AssignPanels only reads the result of this enumeration, so it has to be called afterwards.
void MultipleDownloadPackageRefreshAttachedPanels() {
  CSystemDevUsbMG& panels = CSystemDevUsbMG::Instance();
  panels.Refresh();
  g_noPanelAttached = panels.GetCount() == 0 ? 1 : 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgMultipleDownloadPackage, CDialog)
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_WM_DEVICECHANGE()
  ON_MESSAGE(UWM_PANE_DONE, OnPaneDone)
  ON_MESSAGE(UWM_DEVICE_MISMATCH, OnDeviceMismatch)
  ON_MESSAGE(UWM_FWUPDATE_DONE, OnFirmwareUpdateDone)
END_MESSAGE_MAP()

CDlgMultipleDownloadPackage::CDlgMultipleDownloadPackage(CWnd* parent)
    : CDialog(kTemplateId, parent),
      m_pHeader(std::make_unique<COM_GUI_EX::CGUIEXImageLbl>()),
      m_pProjectTitle(std::make_unique<COM_GUI_EX::CGUIEXImageLbl>()),
      m_pProjectName(std::make_unique<COM_GUI_EX::CGUIEXImageLbl>()),
      m_pDownload(std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>()) {}

CDlgMultipleDownloadPackage::~CDlgMultipleDownloadPackage() {
  // The panes' logics report to the panes: they go before the package they send.
  for (auto& pane : m_panes) pane.reset();
}

BOOL CDlgMultipleDownloadPackage::OnInitDialog() {
  CDialog::OnInitDialog();
  RegisterUsbDeviceNotification(GetSafeHwnd());
  CString caption = Text(kMultipleDownloadPackageCaptionText);
  caption += " ";
  caption += GetAppVersionText();
  SetWindowText(caption);
  COM_GUI_EX::PlaceCentred(*this, kMultipleDownloadPackageWidth, kMultipleDownloadPackageHeight);
  // Read before the panes are created, since each is handed the pointer and the size. After a
  // failed read they get null and 0, and OnOK refuses to start.
  BYTE* package = nullptr;
  DWORD size = 0;
  if (CDownloadPackage::GetInstance().ReadPackageResource(package, size)) {
    m_pPackage.reset(package);
    m_dwPackageSize = size;
  }

  CRect client;
  GetClientRect(&client);
  CDesignManagement* design = CDesignManagement::GetInstance();
  // The header takes at most half of the client area: a client height of 200 gives 100, and from
  // 282 upwards it is the full 141.
  const int headerHeight = client.Height() < 2 * kMultipleDownloadPackageHeaderHeight ? client.Height() / 2 : kMultipleDownloadPackageHeaderHeight;
  design->CreateLabel(m_pHeader.get(), CRect(0, 0, client.right, headerHeight), "", this, 1);
  const int margin = Scale(10);
  const int downloadWidth = ButtonWidth() * 3 / 2;
  // Placed before the labels, which end at its left edge.
  const CRect download(client.right - margin - downloadWidth, margin, client.right - margin, margin + ButtonHeight());
  m_pDownload->CreateText(Text(kMultipleDownloadPackageDownloadText), &download, this, IDOK, nullptr, false);
  const int lineHeight = Scale(20);
  design->CreateLabel(m_pProjectTitle.get(), CRect(margin, margin, download.left - margin, margin + lineHeight),
                      Text(kInsideProjectText), this, 1);
  CString name = "    ";
  name += CDownloadPackage::GetInstance().ReadProjectNameResource();
  design->CreateLabel(m_pProjectName.get(),
                      CRect(margin, margin + lineHeight, download.left - margin, margin + 2 * lineHeight), name, this, 1);

  const int usable = client.Width() - 2 * margin;
  // Whole-number division: what is left over stays free at the right. With four slots, for
  // example, a width of 570 would give 142 each and leave 2.
  const int slotWidth = usable / kSlotCount;
  // At a scale of one 28 * 3 / 2 is 42, so the minimum of 50 applies.
  const int paneHeight = std::max(50, ButtonHeight() * 3 / 2);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const int left = margin + slot * slotWidth;
    const CRect button(left, client.bottom - margin - ButtonHeight(), left + slotWidth, client.bottom - margin);
    m_slotButtons[static_cast<std::size_t>(slot)] = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
    m_slotButtons[static_cast<std::size_t>(slot)]->CreateText(Text(kDisconnectedText), &button, this,
                                                              kFirstSlotButtonId + static_cast<UINT>(slot), nullptr,
                                                              false);
    // Hidden until AssignPanels gives the slot a panel.
    m_slotButtons[static_cast<std::size_t>(slot)]->ShowWindow(SW_HIDE);
  }
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const int left = margin + slot * slotWidth;
    // The pane stands directly on top of its slot's button and has the same width.
    const int bottom = client.bottom - margin - ButtonHeight();
    const CRect place(left, bottom - paneHeight, left + slotWidth, bottom);
    auto pane = std::make_unique<CPartLoadingWnd>(place, kFirstPaneId + static_cast<UINT>(slot), this);
    pane->SetPackage(m_pPackage.get(), m_dwPackageSize);
    pane->ShowWindow(SW_HIDE);
    m_panes[static_cast<std::size_t>(slot)] = std::move(pane);
  }
  // Comes last because AssignPanels uses the button and the pane of each slot without checking for
  // null.
  MultipleDownloadPackageRefreshAttachedPanels();
  AssignPanels();
  return TRUE;
}

BOOL CDlgMultipleDownloadPackage::OnEraseBkgnd(CDC* dc) {
  COM_GUI_EX::PaintWhiteBackground(*this, dc);
  return TRUE;
}

// Compares whole paths, with case, and stops at the first match. Returning straight after RemoveAt
// also means the shifted indexes are not used again.
bool CDlgMultipleDownloadPackage::FindAndRemovePath(const CString& path, CStringArray& paths, bool remove) {
  for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
    if (std::strcmp(paths.GetAt(i), path) != 0) continue;
    if (remove) paths.RemoveAt(i);
    return true;
  }
  return false;
}

// Keeps each panel that is still attached in its slot and gives the free slots to the new ones. If
// the slots hold A, B and C, and B is replaced by D, the list A, C, D shrinks to D, which goes
// into the second slot: A, D, C. Panels beyond the number of slots are left out.
void CDlgMultipleDownloadPackage::AssignPanels() {
  CStringArray attached;
  CSystemDevUsbMG::Instance().CopyPaths(attached);
  CString paths[kSlotCount];
  for (int slot = 0; slot < kSlotCount; ++slot) {
    m_panes[static_cast<std::size_t>(slot)]->GetDevicePath(paths[slot]);
    // A panel found here is taken off the list, so what remains is new and no panel gets a second
    // slot. A path no longer attached is cleared, which frees its slot.
    if (!paths[slot].IsEmpty() && !FindAndRemovePath(paths[slot], attached, true)) paths[slot].Empty();
  }
  INT_PTR next = 0;
  // next moves on only when a slot takes a panel, so occupied slots are passed over without losing
  // one.
  for (int slot = 0; slot < kSlotCount && next < attached.GetSize(); ++slot)
    if (paths[slot].IsEmpty()) paths[slot] = attached.GetAt(next++);
  CDesignManagement* design = CDesignManagement::GetInstance();
  for (int slot = 0; slot < kSlotCount; ++slot) {
    CPartLoadingWnd& pane = *m_panes[static_cast<std::size_t>(slot)];
    COM_GUI_EX::CGUIEXSmoothBtn& button = *m_slotButtons[static_cast<std::size_t>(slot)];
    pane.SetDevicePath(paths[slot]);
    if (!paths[slot].IsEmpty()) {
      CString caption;
      // Slots count from 0 inside and from 1 on screen.
      caption.Format(Text(kSlotText), slot + 1);
      button.SetText(caption);
      button.ShowWindow(SW_SHOW);
      pane.ShowWindow(SW_SHOW);
    } else {
      button.SetText(Text(kDisconnectedText));
      button.ShowWindow(SW_HIDE);
      pane.Reset();
      pane.ShowWindow(SW_HIDE);
    }
    design->StyleButton(&button, 0, 1);
  }
}

// Starts all occupied panes and leaves the window open, as CDialog::OnOK is not called. It is
// reached from the download button and also from the command that OnFirmwareUpdateDone posts.
void CDlgMultipleDownloadPackage::OnOK() {
  if (!m_pPackage || m_dwPackageSize == 0) {
    ::MessageBoxA(GetSafeHwnd(), Text(kMultipleDownloadPackageNoPackageText), Text(kMultipleDownloadPackageCaptionText), MB_OK | MB_ICONWARNING);
    return;
  }
  // Uses the count from the last enumeration; the panels are not searched for again here.
  if (CSystemDevUsbMG::Instance().GetCount() == 0) {
    ::MessageBoxA(GetSafeHwnd(), Text(kMultipleDownloadPackageNoPanelText), Text(kMultipleDownloadPackageCaptionText), MB_OK | MB_ICONWARNING);
    return;
  }
  if (m_nRunning >= 1) {
    ::MessageBoxA(GetSafeHwnd(), Text(kBusyText), Text(kMultipleDownloadPackageCaptionText), MB_OK | MB_ICONINFORMATION);
    return;
  }
  // The panes download over USB whatever channel was used last on this computer, and leave
  // that channel chosen for the person's own downloads.
  CSystemCommDevMG::GetInstance().UseType(kMultipleDownloadPackageUsbHid);
  m_nRunning = 0;
  for (auto& pane : m_panes) {
    CString path;
    pane->GetDevicePath(path);
    if (!pane->IsWindowVisible() || path.IsEmpty()) continue;
    // Posted rather than sent: the panes begin only after this handler has returned, so all of
    // them are counted before the first can report that it is done.
    pane->PostMessage(UWM_PANE_START, 0, 0);
    ++m_nRunning;
  }
}

// Ignored while a pane is running, because closing would take away the package being sent. Escape
// and the window's close button end up here as well.
void CDlgMultipleDownloadPackage::OnCancel() {
  if (m_nRunning > 0) return;
  CDialog::OnCancel();
}

// Does not look at the arguments, so a pane counts as finished whatever its result. The test keeps
// the count from going below zero.
LRESULT CDlgMultipleDownloadPackage::OnPaneDone(WPARAM, LPARAM) {
  if (m_nRunning > 0) --m_nRunning;
  return 0;
}

LRESULT CDlgMultipleDownloadPackage::OnDeviceMismatch(WPARAM wParam, LPARAM lParam) {
  return CDlgDownloadPackage::ShowDeviceMismatch(this, wParam, lParam);
}

// Answers only messages whose wParam is UWM_FWUPDATE_START. Success (lParam 1) posts the download
// command, so the new start passes through all the checks in OnOK after this handler has returned.
LRESULT CDlgMultipleDownloadPackage::OnFirmwareUpdateDone(WPARAM wParam, LPARAM lParam) {
  if (wParam != UWM_FWUPDATE_START) return 0;
  CAutoUpdateMG::GetInstance().CloseWaitingDlg();
  if (lParam == 1)
    PostMessage(WM_COMMAND, IDOK, 0);
  else
    ::MessageBoxA(GetSafeHwnd(), Text(kMultipleDownloadPackageUpdateFailedText), Text(kMultipleDownloadPackageCaptionText), MB_OK | MB_ICONWARNING);
  return 0;
}

// Not held back while downloads run: AssignPanels leaves a panel that is still attached in its
// slot.
void CDlgMultipleDownloadPackage::RefreshPanels() {
  MultipleDownloadPackageRefreshAttachedPanels();
  AssignPanels();
}

// A removal frees the slot at once, while an arrival waits for the timer. A further arrival within
// the delay restarts the timer, so both are covered by one refresh.
BOOL CDlgMultipleDownloadPackage::OnDeviceChange(UINT eventType, DWORD_PTR data) {
  if (!IsUsbInterfaceNotice(data)) return TRUE;
  if (eventType == DBT_DEVICEARRIVAL)
    SetTimer(kRefreshTimer, kRefreshDelayMs, nullptr);
  else if (eventType == DBT_DEVICEREMOVECOMPLETE)
    RefreshPanels();
  return TRUE;
}

void CDlgMultipleDownloadPackage::OnTimer(UINT_PTR id) {
  if (id != kRefreshTimer) {
    CDialog::OnTimer(id);
    return;
  }
  // Stops the repeating timer, so that one arrival causes one refresh.
  KillTimer(kRefreshTimer);
  RefreshPanels();
}
