/*
 * Carries a download package to a panel while showing an animated icon and a progress bar.
 * OnInitDialog lays out the window and asks the device for its communication logic; a one-shot
 * timer then calls Start. With a logic, StartTransfer hands the bytes over and the outcome returns
 * as UWM_THREAD_RESULT; without one, a worker thread runs UsbDownload and reports by messages.
 * Each ending sets m_mayClose and posts WM_CLOSE, since OnOK and OnCancel refuse to close before
 * that. The package and the device name must be set before the dialog opens.
 */
#include "comm/DlgLoading.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "cloud/MQTTDataTransMG.h"
#include "comm/JVQCommLogic.h"
#include "comm/SystemCommDevMG.h"
#include "comm/WaitingDlg.h"
#include "comm/export/DownloadPackage.h"
#include "comm/drivers/USBOpt.h"
#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "editor/TavolexAppState.h"
#include "foundation/common/Language.h"
#include "foundation/gui/BasicColours.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/framework/WinApp.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PaintDC.h"
#include "project/Project.h"

namespace {

constexpr UINT kWaitText = 10410;
constexpr UINT kNoFileText = 10414;
constexpr UINT kBadSizeText = 10415;
constexpr UINT kUsbFailedText = 10416;
constexpr UINT kSendFailedText = 10417;
constexpr UINT kDoneText = 10418;
constexpr UINT kLoadingProgressText = 10422;
constexpr UINT kRemoteMismatchText = 10424;
constexpr UINT kOldFirmwareText = 10425;

constexpr int kLoadingIconSize = CWaitingDlg::kFrameSize;
constexpr int kIconLeft = 25;
constexpr int kBarLeft = 100;
constexpr int kBarRightGap = 25;
constexpr int kBarHeight = 15;
constexpr int kBarEndWidth = 2;
// Two pixels less than the bar, so that the fill, drawn one pixel down, leaves a line free above
// and below.
constexpr int kFillHeight = 13;
constexpr int kTextHeight = 16;
using basic_colours::kWhite;
constexpr COLORREF kTextColour = RGB(0, 0, 0);

// Low word the total, high word the step, so both must fit 16 bits. A total of 0 tells
// OnDownloadProgress to keep the one it has.
LPARAM ProgressParam(int step, int total) {
  return MAKELPARAM(static_cast<WORD>(total), static_cast<WORD>(step));
}

// Succeeds only if exactly size bytes come in: a file that has shrunk since it was measured fails,
// one that has grown is cut at size.
bool ReadWholeFile(const CString& path, std::unique_ptr<BYTE[]>& buffer, DWORD size) {
  std::ifstream in(static_cast<LPCSTR>(path), std::ios::binary);
  if (!in) return false;
  buffer = std::make_unique<BYTE[]>(size);
  in.read(reinterpret_cast<char*>(buffer.get()), static_cast<std::streamsize>(size));
  return in.gcount() == static_cast<std::streamsize>(size);
}

// The file's size, or false when there is no such regular file.
bool FileSize(const CString& path, DWORD& size) {
  std::error_code error;
  const std::filesystem::path file(static_cast<LPCSTR>(path));
  if (path.IsEmpty() || !std::filesystem::is_regular_file(file, error)) return false;
  const std::uintmax_t bytes = std::filesystem::file_size(file, error);
  if (error) return false;
  // Sizes beyond a DWORD are held at its maximum; a plain cast would turn 4294967297 bytes into 1.
  size = bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<DWORD>(bytes);
  return true;
}

// Writes 4 bytes, lowest first: 300000 (0x000493E0) becomes E0 93 04 00.
void WriteLittleEndian(BYTE* out, DWORD value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<BYTE>(value >> (8 * i));
}


// The catalogue's name of a model, or the panel's own class number where the catalogue has no
// model for the class it reported.
CString ModelName(int model, WORD hardwareClass) {
  if (LPCSTR name = CDeviceCollection::GetInstance().GetDeviceName(model)) return name;
  CString text;
  text.Format("class %u", static_cast<unsigned>(hardwareClass));
  return text;
}

bool PanelModelKnown(const CJVQCommLogic* logic) {
  int projectModel = 0;
  int panelModel = 0;
  if (logic != nullptr) logic->MapHardwareToModel(projectModel, panelModel);
  return CDeviceCollection::GetInstance().GetDeviceName(panelModel) != nullptr;
}

// "Current type: <the project's model>; Target type: <the panel's>".
CString ModelMismatchText(const CJVQCommLogic* logic) {
  int projectModel = 0;
  int panelModel = 0;
  if (logic != nullptr) logic->MapHardwareToModel(projectModel, panelModel);
  const WORD hardwareClass = logic != nullptr ? logic->GetHardwareClass() : 0;
  LPCSTR project = CDeviceCollection::GetInstance().GetDeviceName(projectModel);
  CString text;
  // The temporary from ModelName lives until the whole statement ends, so its pointer is valid
  // during Format. An unknown project model becomes an empty name, which keeps a null string out
  // of Format.
  text.Format(CLanguage::GetInstance().LoadText(kRemoteMismatchText), project != nullptr ? project : "",
              ModelName(panelModel, hardwareClass).GetString());
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgLoading, CDialog)
  ON_WM_TIMER()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_MESSAGE(UWM_DOWNLOAD_PROGRESS, OnDownloadProgress)
  ON_MESSAGE(UWM_THREAD_RESULT, OnCommResult)
  ON_MESSAGE(UWM_LOAD_NO_FILE, OnLoadNoFile)
  ON_MESSAGE(UWM_LOAD_BAD_SIZE, OnLoadBadSize)
  ON_MESSAGE(UWM_LOAD_USB_FAILED, OnLoadUsbFailed)
  ON_MESSAGE(UWM_LOAD_SEND_FAILED, OnLoadSendFailed)
  ON_MESSAGE(UWM_LOAD_DONE, OnLoadDone)
END_MESSAGE_MAP()

CDlgLoading::CDlgLoading(CWnd* parent) : CDialog(kTemplateId, parent) {}

// A std::thread destroyed while joinable ends the program, and UsbDownload works on this object's
// members, so the worker has to finish first.
CDlgLoading::~CDlgLoading() {
  if (m_usbWorker.joinable()) m_usbWorker.join();
}

// Stores the pointer without copying: the caller keeps the bytes alive for the transfer. The file
// name is cleared because StartTransfer prefers a file whenever one is set.
void CDlgLoading::SetPackage(const BYTE* data, DWORD size) {
  m_packageData = data;
  m_packageSize = size;
  m_packageFile.Empty();
}

void CDlgLoading::SetPackageFile(LPCSTR path) {
  m_packageFile = path != nullptr ? path : "";
  m_packageData = nullptr;
  m_packageSize = 0;
}

void CDlgLoading::SetPlcBin(const BYTE* data, DWORD size) {
  SetPackage(data, size);
  m_plcBin = TRUE;
}

void CDlgLoading::SetDeviceName(LPCSTR name) { m_deviceName = name != nullptr ? name : ""; }

BOOL CDlgLoading::OnInitDialog() {
  CDialog::OnInitDialog();
  PlaceParts();
  CreateCommLogic();
  SetTimer(kAnimationTimer, 100);
  SetTimer(kStartTimer, kStartDelayMs);
  return TRUE;
}

void CDlgLoading::PlaceParts() {
  CRect client;
  GetClientRect(&client);
  // Adding the full height after subtracting the half keeps odd sizes whole. For a client height
  // of 100 the middle is 50, the bar takes 43 to 58, the caption 25 to 41 and the percentage 60 to
  // 76.
  const int middle = client.Height() / 2;
  m_iconRect = CRect(kIconLeft, middle - kLoadingIconSize / 2, kIconLeft + kLoadingIconSize, middle - kLoadingIconSize / 2 + kLoadingIconSize);
  m_barRect = CRect(kBarLeft, middle - kBarHeight / 2, client.right - kBarRightGap, middle - kBarHeight / 2 + kBarHeight);
  m_captionRect = CRect(m_barRect.left, m_barRect.top - kTextHeight - 2, m_barRect.right, m_barRect.top - 2);
  m_textRect = CRect(m_barRect.left, m_barRect.bottom + 2, m_barRect.right, m_barRect.bottom + 2 + kTextHeight);
  CClientDC reference(this);
  m_frames = CWaitingDlg::LoadFrames(&reference);
  m_composition = std::make_unique<COM_GUI_EX::CGUIEXDC>(&reference, client.Width(), client.Height());
}

bool CDlgLoading::IsRelayChannel() { return CSystemCommDevMG::GetInstance().GetCurrentType() == kDriveKLNet; }

// Stricter than IsRelayChannel: besides the channel it needs type 1 and a stored key. panelKey is
// written only on success and gets the first history entry.
bool CDlgLoading::UsesRelay(CString* panelKey) {
  const CSystemCommDevMG& channels = CSystemCommDevMG::GetInstance();
  if (channels.GetCurrentType() != kDriveKLNet) return false;
  int klNetType = 0;
  CStringArray history;
  channels.GetKLNetHistory(klNetType, history);
  if (klNetType != 1 || history.GetSize() == 0) return false;
  if (panelKey != nullptr) *panelKey = history[0];
  return true;
}

void CDlgLoading::ConnectRemote() {
  CString key;
  if (!UsesRelay(&key)) return;
  CSystemCommDevMG::GetInstance().SetType(kDriveKLNet, nullptr, 0);
  if (CMQTTDataTransMG* link = CMQTTDataTransMG::GetInstance()) link->ConnectDevice(key, TRUE);
}

// The relay link is opened first, then the logic is created. The open project supplies the device;
// with no project CDownloadPackage is asked for one. A null m_logic afterwards sends Start down
// the USB path.
void CDlgLoading::CreateCommLogic() {
  ConnectRemote();
  CProject* project = theApp.GetCurrentProject();
  CDeviceBase* device = project != nullptr ? project->GetDevice()
                                           : CDownloadPackage::GetInstance().CreateDeviceForModel(m_ownDevice);
  if (device != nullptr) m_logic = device->CreateCommLogic(GetSafeHwnd());
  if (m_logic != nullptr && !m_deviceName.IsEmpty()) m_logic->SetDeviceName(m_deviceName);
}

void CDlgLoading::OnTimer(UINT_PTR id) {
  if (id == kAnimationTimer) {
    m_frame = (m_frame + 1) % CWaitingDlg::kFrameCount;
    InvalidateRect(&m_iconRect, FALSE);
    return;
  }
  if (id == kStartTimer) {
    // Stopped before Start, which may show a message box: its message loop would deliver further
    // ticks and start the transfer again.
    KillTimer(kStartTimer);
    Start();
    return;
  }
  CDialog::OnTimer(id);
}

void CDlgLoading::Start() {
  if (UsesRelay()) {
    if (CMQTTDataTransMG* link = CMQTTDataTransMG::GetInstance()) link->WaitForReply();
  }
  if (m_logic != nullptr) {
    StartTransfer();
    return;
  }
  m_usbWorker = std::thread([this] { UsbDownload(); });
}

void CDlgLoading::StartTransfer() {
  DWORD size = 0;
  const bool fromFile = !m_packageFile.IsEmpty();
  // Memory without bytes counts as no package, but an empty file passes here and gets the bad-size
  // message below.
  if (fromFile ? !FileSize(m_packageFile, size) : (m_packageData == nullptr || m_packageSize == 0)) {
    SendMessage(UWM_LOAD_NO_FILE, 0, 0);
    return;
  }
  if (!fromFile) size = m_packageSize;
  m_size = size;
  // The three steps reported in this function plus one for each whole block: a package of 10
  // blocks gives 13, so the first report shows 1/13, about 8 percent.
  const WORD total = static_cast<WORD>(size / kBlockSize + 3);
  SendMessage(UWM_DOWNLOAD_PROGRESS, 0, ProgressParam(1, total));
  if (size == 0) {
    SendMessage(UWM_LOAD_BAD_SIZE, 0, 0);
    return;
  }
  SendMessage(UWM_DOWNLOAD_PROGRESS, 0, ProgressParam(2, 0));
  const BYTE* data = m_packageData;
  if (fromFile) {
    // A file that vanished or cannot be read since it was measured sends nothing.
    if (!ReadWholeFile(m_packageFile, m_fileBuffer, size)) {
      SendMessage(UWM_LOAD_NO_FILE, 0, 0);
      return;
    }
    // Held in a member and not a local, since the bytes must outlast this function while the
    // posted download uses them.
    data = m_fileBuffer.get();
  }
  // A PLC image has its own command; other packages carry 1 on the relay channel and 0 elsewhere,
  // judged by the channel alone, without the key.
  const BOOL posted = m_plcBin ? m_logic->StartPlcBinDownload(data, size)
                               : m_logic->StartDownload(data, size, IsRelayChannel() ? 1 : 0);
  if (!posted) {
    // No worker took the command, so no result will ever come.
    SendMessage(UWM_LOAD_SEND_FAILED, 0, 0);
    return;
  }
  SendMessage(UWM_DOWNLOAD_PROGRESS, 0, ProgressParam(3, 0));
}

LRESULT CDlgLoading::OnDownloadProgress(WPARAM, LPARAM lParam) {
  const int total = LOWORD(static_cast<std::uintptr_t>(lParam));
  const int step = HIWORD(static_cast<std::uintptr_t>(lParam));
  if (total != 0) m_stepTotal = total;
  // Without a total there is nothing to divide by, so steps that come before the first total are
  // dropped. With a total of 13, step 3 gives 0.23.
  if (m_stepTotal == 0) return 0;
  m_progress = static_cast<double>(step) / m_stepTotal;
  Invalidate(FALSE);
  return 0;
}

// Sorts the outcome into a text, a model mismatch or the old-firmware flag, then disconnects the
// relay, reports and closes, in that order. Results of commands other than the three downloads are
// ignored and leave the window open.
LRESULT CDlgLoading::OnCommResult(WPARAM wParam, LPARAM lParam) {
  const UINT command = static_cast<UINT>(wParam);
  const int result = static_cast<int>(lParam);
  if (command != UWM_COMM_DOWNLOAD && command != UWM_COMM_PLCBIN && command != UWM_COMM_REMOTE_DOWNLOAD) return 0;
  // Null when the logic is of another class; there is then no finish confirmation to ask for, so
  // its OK is accepted.
  const auto* panelLogic = dynamic_cast<const CJVQCommLogic*>(m_logic);
  CString text;
  bool mismatch = false;
  if (result == kCommOk) {
    // A direct download counts only when the panel took one of its finishing writes: before
    // that the package may not be in place.
    const bool finished =
        command == UWM_COMM_REMOTE_DOWNLOAD || panelLogic == nullptr || panelLogic->IsFinishConfirmed();
    if (finished) {
      m_succeeded = TRUE;
      // A total of 1 makes Compose draw the full bar even when no progress message ever arrived.
      m_stepTotal = 1;
      m_progress = 1.0;
      Invalidate(FALSE);
      if (command != UWM_COMM_REMOTE_DOWNLOAD) text = CLanguage::GetInstance().LoadText(kDoneText);
    } else {
      text = CLanguage::GetInstance().LoadText(kSendFailedText);
    }
  } else if (result == kCommModelMismatch && command == UWM_COMM_DOWNLOAD && PanelModelKnown(panelLogic)) {
    mismatch = true;
  } else if (result == kCommModelMismatch && command == UWM_COMM_DOWNLOAD) {
    // A panel of a class the catalogue has no model for: there is nothing to switch the project
    // to, so the mismatch is told, naming the class the panel reported.
    text = ModelMismatchText(panelLogic);
  } else if (result == kCommFirmwareTooOld && command == UWM_COMM_DOWNLOAD) {
    m_firmwareTooOld = TRUE;
  } else if (result == kCommModelMismatch && command == UWM_COMM_REMOTE_DOWNLOAD) {
    text = ModelMismatchText(panelLogic);
  } else if (result == kCommFirmwareTooOld && command == UWM_COMM_REMOTE_DOWNLOAD) {
    text = CLanguage::GetInstance().LoadText(kOldFirmwareText);
  } else {
    // Also takes a mismatch or old firmware reported for a PLC image, as the cases above name only
    // the two package commands.
    text = CLanguage::GetInstance().LoadText(kSendFailedText);
  }

  if (UsesRelay()) {
    if (CMQTTDataTransMG* link = CMQTTDataTransMG::GetInstance()) link->Disconnect();
  }
  if (mismatch) {
    int projectModel = 0;
    int panelModel = 0;
    if (panelLogic != nullptr) panelLogic->MapHardwareToModel(projectModel, panelModel);
    // Posted and not sent, so this window can close without waiting for the main window to deal
    // with the mismatch.
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->GetSafeHwnd() != nullptr)
      ::PostMessage(main->GetSafeHwnd(), UWM_DEVICE_MISMATCH, static_cast<WPARAM>(projectModel),
                    static_cast<LPARAM>(panelModel));
  } else if (!m_firmwareTooOld && !(m_succeeded && IsRelayChannel()) && !text.IsEmpty()) {
    AfxMessageBox(text, MB_OK);
  }
  // Must be set before WM_CLOSE is handled: that message ends in OnCancel, which ignores it
  // otherwise.
  m_mayClose = TRUE;
  PostMessage(WM_CLOSE, 0, 0);
  return 0;
}

void CDlgLoading::Finish(const CString& text, UINT icon) {
  m_mayClose = TRUE;
  AfxMessageBox(text, MB_OK | icon);
  PostMessage(WM_CLOSE, 0, 0);
}

void CDlgLoading::ShowResult(UINT textId, UINT icon) { Finish(CLanguage::GetInstance().LoadText(textId), icon); }

// Handlers like this one run in the window's thread even when UsbDownload sends the message:
// SendMessage from another thread is carried out by the window's owner, and the worker waits until
// the message box is closed.
LRESULT CDlgLoading::OnLoadNoFile(WPARAM, LPARAM) {
  ShowResult(kNoFileText, MB_ICONERROR);
  return 0;
}

LRESULT CDlgLoading::OnLoadBadSize(WPARAM, LPARAM) {
  ShowResult(kBadSizeText, MB_ICONERROR);
  return 0;
}

LRESULT CDlgLoading::OnLoadUsbFailed(WPARAM, LPARAM) {
  ShowResult(kUsbFailedText, MB_ICONERROR);
  return 0;
}

LRESULT CDlgLoading::OnLoadSendFailed(WPARAM, LPARAM) {
  ShowResult(kSendFailedText, MB_ICONERROR);
  return 0;
}

LRESULT CDlgLoading::OnLoadDone(WPARAM, LPARAM) {
  ShowResult(kDoneText, MB_ICONINFORMATION);
  return 0;
}

void CDlgLoading::OnOK() {
  if (m_mayClose) CDialog::OnOK();
}

void CDlgLoading::OnCancel() {
  if (m_mayClose) CDialog::OnCancel();
}

void CDlgLoading::OnDestroy() {
  // The logic belongs to the panel model and outlives this window: it must not report here.
  if (m_logic != nullptr) m_logic->SetNotifyWindow(nullptr);
  CDialog::OnDestroy();
}

// The first-generation path.

void CDlgLoading::ReportFromWorker(int step, int total) {
  ::SendMessage(GetSafeHwnd(), UWM_DOWNLOAD_PROGRESS, 0, ProgressParam(step, total));
}

// Runs in the worker thread and takes the package from m_packageFile alone. Each way out sends one
// closing message, without which the window would stay open.
void CDlgLoading::UsbDownload() {
  const HWND window = GetSafeHwnd();
  DWORD size = 0;
  if (!FileSize(m_packageFile, size)) {
    ::SendMessage(window, UWM_LOAD_NO_FILE, 0, 0);
    return;
  }
  if (size == 0 || size > kUsbMaxSize) {
    ::SendMessage(window, UWM_LOAD_BAD_SIZE, 0, 0);
    return;
  }
  if (!SendUsbLength(size)) {
    ::SendMessage(window, UWM_LOAD_USB_FAILED, 0, 0);
    return;
  }
  std::unique_ptr<BYTE[]> image;
  const bool sent = ReadWholeFile(m_packageFile, image, size) && SendUsbImage(image.get(), size);
  ::SendMessage(window, sent ? UWM_LOAD_DONE : UWM_LOAD_SEND_FAILED, 0, 0);
}

// The panel must echo the same 4 bytes; a short or different reply counts as a refusal.
bool CDlgLoading::SendUsbLength(DWORD size) {
  BYTE message[4];
  WriteLittleEndian(message, size);
  BYTE reply[4] = {};
  if (CUSBOpt::GetInstance().Transfer(message, sizeof message, kUsbReplyTimeoutMs, reply, sizeof reply) != 4)
    return false;
  return std::equal(message, message + 4, reply);
}

bool CDlgLoading::SendUsbImage(const BYTE* image, DWORD size) {
  // Chunks rounded up, plus one for the report before the first. If a chunk held 100 bytes, 250
  // bytes would make 349 / 100 = 3 chunks and a total of 4; the steps run from 1 to 4 and end at
  // 100 percent.
  const int total = static_cast<int>((size + kUsbChunkSize - 1) / kUsbChunkSize) + 1;
  ReportFromWorker(1, total);
  CUSBOpt& usb = CUSBOpt::GetInstance();
  // One buffer serves all chunks; a short last chunk leaves older bytes behind it, which stay
  // unsent because Transfer gets 4 + chunk as the length.
  std::vector<BYTE> message(4 + kUsbChunkSize);
  int step = 1;
  for (DWORD offset = 0; offset < size; offset += kUsbChunkSize) {
    const DWORD chunk = std::min(kUsbChunkSize, size - offset);
    // With the same numbers the offsets are 0, 100 and 200, and the last chunk, 50 bytes long,
    // gets the flag.
    DWORD header = kUsbChunkBase + offset;
    if (offset + chunk >= size) header |= kUsbLastChunkFlag;
    WriteLittleEndian(message.data(), header);
    std::copy(image + offset, image + offset + chunk, message.begin() + 4);
    // Every chunk, the last one too, must be confirmed: an unanswered last chunk may not
    // have reached the panel.
    BYTE reply = 0;
    const int replied = usb.Transfer(message.data(), static_cast<int>(4 + chunk), kUsbReplyTimeoutMs, &reply, 1);
    if (replied != 1 || reply != 1) return false;
    ReportFromWorker(++step, 0);
  }
  return true;
}

// Painting.

void CDlgLoading::Compose(CDC* target) {
  if (!m_composition || !m_composition->GetDC()) return;
  m_composition->Clear(kWhite);
  m_composition->GetDC()->BitBlt(m_iconRect.left, m_iconRect.top, kLoadingIconSize, kLoadingIconSize, m_frames->GetDC(),
                                 m_frame * kLoadingIconSize, 0, SRCCOPY);
  m_composition->SetDefaultFont();
  m_composition->SetBrushColor(kTextColour);
  m_composition->DrawText(CLanguage::GetInstance().LoadText(kWaitText), &m_captionRect, COM_GUI_EX::GUIEX_ALIGN_LEFT,
                          true);
  if (m_stepTotal != 0) {
    const CRect& bar = m_barRect;
    const int inner = bar.Width() - 2 * kBarEndWidth;
    // For a bar 200 wide the inner width is 196, and a progress of 3/13 fills 45 pixels. The clamp
    // keeps a step beyond the total from covering the right end.
    const int fill = std::clamp(static_cast<int>(std::lround(inner * m_progress)), 0, inner);
    m_composition->DrawResourceImage(kBarLeftId, "PNG", nullptr, bar.left, bar.top, kBarEndWidth, kBarHeight, false);
    m_composition->DrawResourceImage(kBarTrackId, "PNG", nullptr, bar.left + kBarEndWidth, bar.top, inner, kBarHeight,
                                     false);
    m_composition->DrawResourceImage(kBarRightId, "PNG", nullptr, bar.right - kBarEndWidth, bar.top, kBarEndWidth,
                                     kBarHeight, false);
    if (fill > 0)
      m_composition->DrawResourceImage(kBarFillId, "PNG", nullptr, bar.left + kBarEndWidth, bar.top + 1, fill,
                                       kFillHeight, false);
    CString percentage;
    // The argument is a double, so the text resource has to carry a floating-point conversion.
    percentage.Format(CLanguage::GetInstance().LoadText(kLoadingProgressText), m_progress * 100);
    m_composition->DrawText(percentage, &m_textRect, 0, true);
  }
  m_composition->BltTo(target, 0, 0);
}

void CDlgLoading::OnPaint() {
  CPaintDC dc(this);
  Compose(&dc);
}

// Compose repaints the client area completely, so no erase is needed and flicker is avoided.
BOOL CDlgLoading::OnEraseBkgnd(CDC*) { return TRUE; }
