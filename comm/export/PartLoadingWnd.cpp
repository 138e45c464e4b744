/*
 * Runs the download to one panel and shows it as a status text above a progress bar. The parent
 * starts it with UWM_PANE_START; the pane hands the package to its own device's communication
 * logic, and progress and result come back as window messages. The end is posted to the parent as
 * UWM_PANE_DONE with 483 or 1638 for those two results, and 0 for success and other failures
 * alike. SetPackage and SetDevicePath must come before the start, which uses both.
 */
#include "comm/export/PartLoadingWnd.h"

#include <algorithm>
#include <cmath>

#include "comm/DeviceCommLogic.h"
#include "comm/DlgLoading.h"
#include "comm/ThreadBase.h"
#include "comm/export/DownloadPackage.h"
#include "devices/DeviceBase.h"
#include "foundation/common/DialogText.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/BasicColours.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "platform/ui/PaintDC.h"

namespace {

constexpr UINT kWaitingText = 11801;
constexpr UINT kDownloadingText = 11710;
constexpr UINT kTypeErrorText = 11709;
constexpr UINT kLoadErrorText = 11711;
constexpr UINT kLoadSuccessText = 11712;
constexpr UINT kDownloadOkText = 10418;
constexpr UINT kSendFailedText = 10417;
constexpr UINT kPaneTitleText = 10409;
constexpr int kModelMismatch = 483;
constexpr int kFirmwareTooOld = 1638;
constexpr int kBarHeight = 15;
constexpr int kCapWidth = 2;
using basic_colours::kWhite;

using dialog_text::Scale;
using dialog_text::Text;

}  // namespace

BEGIN_MESSAGE_MAP(CPartLoadingWnd, COM_GUI_EX::CGUIEXWnd)
  ON_WM_ERASEBKGND()
  ON_MESSAGE(UWM_PANE_START, OnPaneStart)
  ON_MESSAGE(UWM_DOWNLOAD_PROGRESS, OnDownloadProgress)
  ON_MESSAGE(UWM_THREAD_RESULT, OnThreadResult)
  ON_MESSAGE(UWM_LOAD_NO_FILE, OnLoadResult)
  ON_MESSAGE(UWM_LOAD_BAD_SIZE, OnLoadResult)
  ON_MESSAGE(UWM_LOAD_USB_FAILED, OnLoadResult)
  ON_MESSAGE(UWM_LOAD_SEND_FAILED, OnLoadResult)
  ON_MESSAGE(UWM_LOAD_DONE, OnLoadResult)
END_MESSAGE_MAP()

CPartLoadingWnd::CPartLoadingWnd(const RECT& rect, UINT id, CWnd* parent)
    : m_pStatus(std::make_unique<COM_GUI_EX::CGUIEXImageLbl>()) {
  // The window must exist first: the client size, the label's parent and the handle given to the
  // communication logic all depend on it.
  Create(&rect, parent, id, nullptr);
  CRect client;
  GetClientRect(&client);
  const int half = client.Height() / 2;
  // The bar lies in the lower half, a quarter of the spare height down. If Scale(8) gives 8, a
  // client height of 80 puts its top at 40 + 32 / 2 / 2 = 48 and its bottom at 63.
  m_barRect = CRect(Scale(3), half + ((half - Scale(8)) / 2) / 2, client.right - Scale(3), 0);
  m_barRect.bottom = m_barRect.top + kBarHeight;
  CDesignManagement::GetInstance()->CreateLabel(m_pStatus.get(), CRect(0, 0, client.right, half), "", this, 1);
  SetStatus(kWaitingText, kStatusColour);
  // Each pane creates a device of its own for the embedded model. Without one there is no logic to
  // start, which OnPaneStart reports.
  if (CDownloadPackage::GetInstance().CreateDeviceForModel(m_pDevice) != nullptr)
    m_pLogic = m_pDevice->CreateCommLogic(GetSafeHwnd());
  SetWindowText(Text(kPaneTitleText));
}

CPartLoadingWnd::~CPartLoadingWnd() {
  // The worker reports to this window: it stops before the window goes.
  if (m_pLogic) m_pLogic->RequestStop();
  m_pDevice.reset();
  if (GetSafeHwnd()) DestroyWindow();
}

void CPartLoadingWnd::SetPackage(const BYTE* data, DWORD size) {
  // The bytes are not copied: the buffer must outlive the download that StartPaneDownload begins
  // with it.
  m_pPackage = data;
  m_dwPackageSize = size;
}

void CPartLoadingWnd::SetDevicePath(LPCSTR path) { m_devicePath = path ? path : ""; }

CString CPartLoadingWnd::GetStatusText() const {
  CString text;
  m_pStatus->GetWindowText(text);
  return text;
}

void CPartLoadingWnd::SetStatus(UINT textId, COLORREF colour) {
  m_pStatus->SetTextColor(colour);
  m_pStatus->SetText(Text(textId));
}

void CPartLoadingWnd::ReportDone(WPARAM code) {
  // Posted, not sent, so the parent handles the end only after the pane's current handler is free
  // to return.
  if (CWnd* parent = GetParent()) parent->PostMessage(UWM_PANE_DONE, code, 0);
}

void CPartLoadingWnd::Reset() {
  SetStatus(kWaitingText, kStatusColour);
  if (m_nStepCount > 0) {
    m_progress = 0;
    InvalidateRect(&m_barRect, FALSE);
  }
}

LRESULT CPartLoadingWnd::OnPaneStart(WPARAM, LPARAM) {
  // The dialog counts this pane as running: a pane that cannot start reports at once, so
  // that the count comes down and the dialog can be closed again.
  if (!m_pLogic) {
    SetStatus(kLoadErrorText, kErrorColour);
    ReportDone(0);
    return 0;
  }
  SetStatus(kDownloadingText, kStatusColour);
  StartPaneDownload();
  return 0;
}

void CPartLoadingWnd::StartPaneDownload() {
  if (!m_pLogic) return;
  if (!m_pPackage || m_dwPackageSize == 0) {
    // The message number is repeated as wParam because OnLoadResult, shared by five messages,
    // tells them apart by wParam alone.
    SendMessage(UWM_LOAD_NO_FILE, UWM_LOAD_NO_FILE, 0);
    ReportDone(0);
    return;
  }
  // Three steps are added to the whole blocks for the messages sent here: 10 blocks make 13 steps.
  // The mask keeps the count within the low word of lParam.
  const int steps = static_cast<int>((m_dwPackageSize / CDlgLoading::kBlockSize + 3) & 0xFFFF);
  SendMessage(UWM_DOWNLOAD_PROGRESS, 0, MAKELPARAM(steps, 1));
  SendMessage(UWM_DOWNLOAD_PROGRESS, 0, MAKELPARAM(steps, 2));
  // An empty path leaves the logic's own device name in place.
  if (!m_devicePath.IsEmpty()) m_pLogic->SetDeviceName(m_devicePath);
  m_dwTransferred = m_dwPackageSize;
  if (!m_pLogic->StartDownload(m_pPackage, m_dwPackageSize, 0)) {
    SetStatus(kSendFailedText, kStatusColour);
    ReportDone(0);
    return;
  }
  SendMessage(UWM_DOWNLOAD_PROGRESS, 0, MAKELPARAM(steps, 3));
}

LRESULT CPartLoadingWnd::OnDownloadProgress(WPARAM, LPARAM lParam) {
  const int count = LOWORD(lParam);
  const int step = HIWORD(lParam);
  // A count of 0 means that the total is unchanged, so a sender may pass the step alone.
  if (count != 0) m_nStepCount = count;
  if (m_nStepCount > 0) {
    m_progress = static_cast<double>(step) / m_nStepCount;
    InvalidateRect(&m_barRect, FALSE);
  }
  return 0;
}

LRESULT CPartLoadingWnd::OnThreadResult(WPARAM wParam, LPARAM lParam) {
  if (wParam != UWM_COMM_DOWNLOAD) return 0;
  const int result = static_cast<int>(lParam);
  if (result == kFirmwareTooOld) m_bFirmwareTooOld = 1;
  // A model mismatch is tested first and so wins over the firmware flag; both show the same text
  // but report different codes to the parent.
  if (result == kModelMismatch) {
    SetStatus(kTypeErrorText, kErrorColour);
    ReportDone(kModelMismatch);
  } else if (m_bFirmwareTooOld) {
    SetStatus(kTypeErrorText, kErrorColour);
    ReportDone(kFirmwareTooOld);
  } else if (result == 0) {
    // One step of one makes the progress 1.0 and fills the bar, whatever step was reported last.
    SendMessage(UWM_DOWNLOAD_PROGRESS, 0, MAKELPARAM(1, 1));
    SetStatus(kDownloadOkText, kStatusColour);
    ReportDone(0);
  } else {
    SetStatus(kSendFailedText, kStatusColour);
    ReportDone(0);
  }
  return 0;
}

LRESULT CPartLoadingWnd::OnLoadResult(WPARAM wParam, LPARAM) {
  if (wParam == UWM_LOAD_DONE)
    SetStatus(kLoadSuccessText, kStatusColour);
  else
    SetStatus(kLoadErrorText, kErrorColour);
  return 0;
}

// TRUE tells the system that the background is done; DrawContent fills the whole client area
// itself, so erasing first would only add flicker.
BOOL CPartLoadingWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CPartLoadingWnd::DrawContent(COM_GUI_EX::CGUIEXDC* surface, const RECT* client) {
  surface->FillSolidRect(client, kWhite);
  if (!m_bBarShown) return;
  const CRect& bar = m_barRect;
  const int inner = std::max(0, bar.Width() - 2 * kCapWidth);
  surface->DrawResourceImage(CDlgLoading::kBarLeftId, "PNG", nullptr, bar.left, bar.top, kCapWidth, kBarHeight, false);
  surface->DrawResourceImage(CDlgLoading::kBarRightId, "PNG", nullptr, bar.right - kCapWidth, bar.top, kCapWidth,
                             kBarHeight, false);
  surface->DrawResourceImage(CDlgLoading::kBarTrackId, "PNG", nullptr, bar.left + kCapWidth, bar.top, inner, kBarHeight,
                             false);
  // The fill is the inner width times the progress: a bar 204 wide at 0.25 gets 50 pixels. The
  // clamp keeps a step beyond the count from drawing over the right cap.
  const int filled = std::clamp(static_cast<int>(std::lround((bar.Width() - 4) * m_progress)), 0, bar.Width() - 4);
  if (filled > 0)
    surface->DrawResourceImage(CDlgLoading::kBarFillId, "PNG", nullptr, bar.left + 2, bar.top + 1, filled, 13, false);
}
