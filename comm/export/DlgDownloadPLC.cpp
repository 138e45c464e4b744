/*
 * Lets the user choose a PLC bin file and send it to the device. OpenBinFile reads and unscrambles
 * the file into m_image, and OnOK hands that image to a CDlgLoading. If the loading dialog reports
 * firmware that is too old, OnOK starts a firmware update, whose end comes back as a
 * UWM_FWUPDATE_DONE message; on success the handler posts IDOK, which repeats the download with
 * the same image. m_image and m_filePath are replaced together, so the label names the image that
 * would be sent.
 */
#include "comm/export/DlgDownloadPLC.h"

#include "comm/AutoUpdateMG.h"
#include "comm/DlgLoading.h"
#include "comm/export/DlgDownloadPackage.h"
#include "comm/export/DownloadPackage.h"
#include "foundation/common/DialogText.h"
#include "foundation/common/FileHelpers.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/framework/CommonDialogError.h"
#include "platform/framework/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PaintDC.h"
#include "platform/win/FileApi.h"

namespace {

constexpr UINT kCaptionText = 12000;
constexpr UINT kOpenText = 12001;
constexpr UINT kNotLoadedText = 12002;
constexpr UINT kFileLabelText = 12003;
constexpr UINT kUnselectedText = 12004;
constexpr UINT kDownloadText = 11702;
constexpr UINT kUpdateFailedText = 11605;
constexpr int kWidth = 500;
constexpr int kHeight = 180;
constexpr int kHeaderHeight = 141;

using dialog_text::Scale;
using dialog_text::Text;

// The size of a file, or -1 when it cannot be opened.
long long FileSize(LPCSTR path) {
  // Sharing for reading and writing lets the size be asked while another program has the file open
  // for writing.
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  LARGE_INTEGER size{};
  const BOOL known = GetFileSizeEx(file, &size);
  CloseHandle(file);
  return known ? size.QuadPart : -1;
}

}  // namespace

// The download button needs no entry: it is created with the id IDOK, which the dialog base class
// routes to OnOK.
BEGIN_MESSAGE_MAP(CDlgDownloadPLC, CDialog)
  ON_WM_ERASEBKGND()
  ON_BN_CLICKED(kOpenButtonId, OnOpenBinFile)
  ON_MESSAGE(UWM_DEVICE_MISMATCH, OnDeviceMismatch)
  ON_MESSAGE(UWM_FWUPDATE_DONE, OnFirmwareUpdateDone)
END_MESSAGE_MAP()

CDlgDownloadPLC::CDlgDownloadPLC(CWnd* parent)
    : CDialog(kTemplateId, parent),
      m_pHeader(std::make_unique<COM_GUI_EX::CGUIEXImageLbl>()),
      m_pFileLabel(std::make_unique<COM_GUI_EX::CGUIEXImageLbl>()),
      m_pOpen(std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>()),
      m_pDownload(std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>()),
      m_filePath(Text(kUnselectedText)) {}

CDlgDownloadPLC::~CDlgDownloadPLC() = default;

BOOL CDlgDownloadPLC::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(Text(kCaptionText));
  COM_GUI_EX::PlaceCentred(*this, kWidth, kHeight);
  CRect client;
  GetClientRect(&client);
  CDesignManagement* design = CDesignManagement::GetInstance();
  // The header takes at most half of the client area, leaving room for the label: a height of 200
  // gives 100, one of 300 gives 141.
  const int headerHeight = std::min(static_cast<int>(client.Height()) / 2, kHeaderHeight);
  design->CreateLabel(m_pHeader.get(), CRect(0, 0, client.right, headerHeight), "", this, 1);
  const int margin = Scale(10);
  const int buttonWidth = Scale(80) * 3 / 2;
  const int buttonHeight = Scale(28);
  const CRect open(margin, margin, margin + buttonWidth, margin + buttonHeight);
  const CRect download(open.right + margin, margin, open.right + margin + buttonWidth, margin + buttonHeight);
  m_pOpen->CreateText(Text(kOpenText), &open, this, kOpenButtonId, nullptr, false);
  m_pDownload->CreateText(Text(kDownloadText), &download, this, IDOK, nullptr, false);
  const CRect label(margin, open.bottom + margin, client.right - margin, client.bottom - margin);
  design->CreateLabel(m_pFileLabel.get(), label, "", this, 1 | 4);
  UpdateFileLabel();
  return TRUE;
}

BOOL CDlgDownloadPLC::OnEraseBkgnd(CDC* dc) {
  COM_GUI_EX::PaintWhiteBackground(*this, dc);
  return TRUE;
}

// The scrambling routine serves for both directions, which relies on it undoing itself when
// applied a second time.
void CDlgDownloadPLC::UnscrambleBin(BYTE* bytes, std::size_t count) { CDownloadPackage::ScrambleBin(bytes, count); }

void CDlgDownloadPLC::UpdateFileLabel() {
  CString text;
  text.Format(Text(kFileLabelText), m_filePath.GetString());
  // The text can be set only once the label has its window, so OnInitDialog calls this after
  // creating it.
  if (m_pFileLabel->GetSafeHwnd()) {
    m_pFileLabel->SetText(text);
    m_pFileLabel->Invalidate();
  }
}

bool CDlgDownloadPLC::OpenBinFile() {
  CFileDialog chooser(TRUE, "*.bin", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "PLC bin file(*.bin)|*.bin||",
                      this);
  const INT_PTR answer = chooser.DoModal();
  // A cancelled or failed choice keeps the loaded image: it still matches the label.
  if (answer != IDOK || CommDlgExtendedError() != 0) return false;
  const CString path = chooser.GetPathName();
  const long long size = FileSize(path);
  // -1 stands for a file that could not be opened or measured. Leaving here or at a failed read
  // keeps the previous image and its label.
  if (size < 0 || static_cast<unsigned long long>(size) > kMaxImageSize) return false;
  // The file is read into a local buffer, so m_image is never left half filled.
  std::vector<BYTE> image;
  // An empty file skips the read and still replaces the image, by an empty one; OnOK then answers
  // that nothing is loaded.
  if (size > 0) {
    image.assign(static_cast<std::size_t>(size), 0);
    BYTE* buffer = image.data();
    if (!ReadFileMapped(path, buffer, FALSE, 0, image.size())) return false;
  }
  UnscrambleBin(image.data(), image.size());
  m_image = std::move(image);
  m_filePath = path;
  UpdateFileLabel();
  return true;
}

// The base class's OnOK is not called, so the dialog stays open after a download and the same
// image can be sent again.
void CDlgDownloadPLC::OnOK() {
  if (m_image.empty()) {
    ::MessageBoxA(m_hWnd, Text(kNotLoadedText), Text(kCaptionText), MB_OK | MB_ICONWARNING);
    return;
  }
  // No device name: the transport chosen in the download settings carries the image.
  CDlgLoading loading(this);
  loading.SetPlcBin(m_image.data(), static_cast<DWORD>(m_image.size()));
  loading.DoModal();
  // The flag is asked after DoModal has returned, when the attempt is over. Any other outcome ends
  // here, without a message from this dialog.
  if (!loading.IsFirmwareTooOld()) return;
  CAutoUpdateMG& update = CAutoUpdateMG::GetInstance();
  // The owner is set before the update starts, so that this window is known from the beginning;
  // the result arrives later in OnFirmwareUpdateDone.
  update.SetOwner(this);
  update.StartUpdate(nullptr);
  update.ShowWaitingDlg(this);
}

LRESULT CDlgDownloadPLC::OnDeviceMismatch(WPARAM wParam, LPARAM lParam) {
  return CDlgDownloadPackage::ShowDeviceMismatch(this, wParam, lParam);
}

LRESULT CDlgDownloadPLC::OnFirmwareUpdateDone(WPARAM wParam, LPARAM lParam) {
  // Messages with another wParam are ignored and leave the waiting dialog open.
  if (wParam != UWM_FWUPDATE_START) return 0;
  CAutoUpdateMG::GetInstance().CloseWaitingDlg();
  // The repeated download is posted, not called, so this handler returns before OnOK opens its
  // modal dialog. Any lParam other than 1 counts as a failed update.
  if (lParam == 1)
    PostMessage(WM_COMMAND, IDOK, 0);
  else
    ::MessageBoxA(m_hWnd, Text(kUpdateFailedText), Text(kCaptionText), MB_OK | MB_ICONWARNING);
  return 0;
}
