#include "editor/DlgCustomStatus.h"

#include <algorithm>

#include "comm/SystemCommDevMG.h"
#include "devices/DeviceCollection.h"
#include "editor/EditorMessages.h"
#include "editor/TavolexDoc.h"
#include "editor/TavolexAppState.h"
#include "foundation/common/DialogText.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/DesignManagement.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/WinApp.h"
#include "platform/gdi/DC.h"
#include "project/Project.h"
#include "project/ScreenBase.h"

namespace {

constexpr int kChannelMetric = 640;
constexpr int kChannelHeightMetric = 641;
constexpr int kChannelTextMetric = 648;
constexpr int kValueMetric = 649;
constexpr int kWideValueMetric = 650;
constexpr int kLineMetric = 651;
constexpr int kCaptionMetric = 652;
constexpr int kGapMetric = 653;
constexpr int kBackgroundColour = 514;
constexpr COLORREF kDisconnectedColour = 0x000055;
constexpr int kEnglishControlsShift = 25;
// The captions and the channel's text were sized for the desktop's Arial; in the interface
// face "Compilation Info" needs 80 pixels at the small size and "USB Disconnected" 100 at the
// normal one. A caption's picture moves right with it.
constexpr int kCaptionWidening = 14;

constexpr UINT kUsbConnectedText = 10600;
constexpr UINT kUsbDisconnectedText = 10601;
constexpr UINT kSerialText = 10609;
constexpr UINT kBuiltInText = 10610;
constexpr UINT kExternalText = 10611;
constexpr UINT kControlsValueText = 10604;
constexpr UINT kCompilationValueText = 10606;

constexpr UINT kCaptionTexts[] = {10602, 10603, 10605, 10650};
constexpr UINT kSectionPictures[] = {171, 172, 173, 173};

constexpr int kUsbChannel = 0;
constexpr int kSerialChannel = 1;
constexpr int kRemoteChannel = 2;
constexpr int kModbusTcpChannel = 3;

int Metric(UINT index) { return CParametersBase::GetInstance().GetUIParam(index); }
using dialog_text::Text;

DWORD ReadLittleEndian(const BYTE* bytes) {
  return static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 | static_cast<DWORD>(bytes[2]) << 16 |
         static_cast<DWORD>(bytes[3]) << 24;
}

void WriteLittleEndian(BYTE* bytes, DWORD value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<BYTE>(value >> (8 * i));
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCustomStatus, CDialogBar)
  ON_MESSAGE(UWM_REFRESH_PANES, OnRefreshPanes)
  ON_MESSAGE(UWM_DEVICE_PRESENCE, OnDevicePresence)
  ON_MESSAGE(UWM_COMM_SETTINGS_CHANGED, OnCommSettingsChanged)
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgCustomStatus::CDlgCustomStatus() {
  // Port 1 at 9600 baud, 8 data bits, until the download settings say otherwise.
  const DWORD defaults[] = {1, 9600, 8, 2, 0};
  for (int i = 0; i < 5; ++i) WriteLittleEndian(m_serial + 4 * i, defaults[i]);
  CSystemCommDevMG::GetInstance().GetParams(kSerialChannel, m_serial, sizeof m_serial);
}

BOOL CDlgCustomStatus::Create(CWnd* parent) {
  if (!CDialogBar::Create(parent, kTemplateId, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_SIZE_FIXED, kBarId))
    return FALSE;
  BuildLabels();
  RefreshChannel();
  SetTimer(kBlinkTimer, kBlinkPeriod, nullptr);
  return TRUE;
}

// As tall as a caption and a value under it.
CSize CDlgCustomStatus::CalcFixedLayout(BOOL stretch, BOOL horz) {
  CSize size = CDialogBar::CalcFixedLayout(stretch, horz);
  size.cy = std::max<LONG>(2 * Metric(kLineMetric) + 2, Metric(kChannelHeightMetric) + 4);
  return size;
}

int CDlgCustomStatus::SectionLeft(int section) const {
  const int channel = Metric(kChannelMetric);
  const int gap = Metric(kGapMetric);
  const int value = Metric(kValueMetric);
  switch (section) {
    case kDeviceSection: return gap + channel;
    case kControlsSection:
      return gap + value + channel - (CLanguage::GetInstance().IsChinese() ? 0 : kEnglishControlsShift);
    case kCompilationSection: return channel + 2 * value + gap;
    default: return gap + 2 * value + channel + Metric(kWideValueMetric);
  }
}

void CDlgCustomStatus::BuildLabels() {
  if (m_labelsBuilt) return;
  m_labelsBuilt = true;
  CDesignManagement* design = CDesignManagement::GetInstance();
  if (!design) return;
  const int line = Metric(kLineMetric);
  const CRect channelIcon(10, 2, Metric(kChannelMetric) + 10, Metric(kChannelHeightMetric) + 2);
  design->CreateSmallLabel(&m_channelIcon, channelIcon, "", this, 0, CDesignManagement::kLabelId);
  design->SetLabelImage(&m_channelIcon, m_channelPicture);
  // The text may take the width of the channel's picture, which it is drawn over.
  const int channelTextWidth = std::max(Metric(kChannelTextMetric), Metric(kChannelMetric));
  const CRect channelText(3, 1, channelTextWidth + 3, line + 1);
  design->CreateLabel(&m_usbConnected, channelText, Text(kUsbConnectedText), this, 1);
  design->CreateLabel(&m_usbDisconnected, channelText, Text(kUsbDisconnectedText), this, 1);
  m_usbDisconnected.SetTextColor(kDisconnectedColour);
  design->CreateLabel(&m_channelText, channelText, "", this, 1);
  for (int section = 0; section < kSections; ++section) {
    const int left = SectionLeft(section);
    const int captionWidth = Metric(kCaptionMetric) + kCaptionWidening;
    const int valueWidth = section >= kCompilationSection ? Metric(kWideValueMetric) : Metric(kValueMetric);
    design->CreateSmallLabel(&m_captions[section], CRect(left, 0, left + captionWidth, line + 3),
                             Text(kCaptionTexts[section]), this, 1, CDesignManagement::kLabelId);
    design->CreateSmallLabel(&m_icons[section], CRect(left + captionWidth, 2, left + captionWidth + line, line + 2), "",
                             this, 0, CDesignManagement::kLabelId);
    design->SetLabelImage(&m_icons[section], kSectionPictures[section]);
    design->CreateSmallLabel(&m_values[section], CRect(left, line, left + valueWidth, 2 * line), "", this, 1,
                             CDesignManagement::kLabelId);
  }
  ShowChannelText(nullptr);
}

CString CDlgCustomStatus::LabelText(const COM_GUI_EX::CGUIEXImageLbl& label) {
  CString text;
  if (label.GetSafeHwnd()) label.GetWindowText(text);
  return text;
}

CString CDlgCustomStatus::GetChannelText() const {
  for (const COM_GUI_EX::CGUIEXImageLbl* label : {&m_usbConnected, &m_usbDisconnected, &m_channelText})
    if (label->GetSafeHwnd() && (label->GetStyle() & WS_VISIBLE)) return LabelText(*label);
  return CString();
}

void CDlgCustomStatus::ShowChannelText(COM_GUI_EX::CGUIEXImageLbl* shown) {
  for (COM_GUI_EX::CGUIEXImageLbl* label : {&m_usbConnected, &m_usbDisconnected, &m_channelText})
    if (label->GetSafeHwnd()) label->ShowWindow(label == shown ? SW_SHOW : SW_HIDE);
}

void CDlgCustomStatus::SetChannelPicture(UINT picture) {
  m_channelPicture = picture;
  CDesignManagement* design = CDesignManagement::GetInstance();
  if (design && m_channelIcon.GetSafeHwnd()) design->SetLabelImage(&m_channelIcon, picture);
}

void CDlgCustomStatus::RefreshChannel() {
  CSystemCommDevMG& channels = CSystemCommDevMG::GetInstance();
  m_channelType = channels.GetCurrentType();
  ShowChannelText(nullptr);
  m_lastPresence = kUnknownPresence;
  switch (m_channelType) {
    case kUsbChannel: ShowUsbPresence(); break;
    case kSerialChannel: {
      channels.GetParams(kSerialChannel, m_serial, sizeof m_serial);
      CString text;
      text.Format(Text(kSerialText), static_cast<int>(ReadLittleEndian(m_serial)));
      if (m_channelText.GetSafeHwnd()) m_channelText.SetText(text);
      ShowChannelText(&m_channelText);
      SetChannelPicture(kSerialPicture);
      break;
    }
    case kRemoteChannel: {
      int kind = 0;
      CStringArray history;
      channels.GetKLNetHistory(kind, history);
      if (m_channelText.GetSafeHwnd()) m_channelText.SetText(Text(kind != 0 ? kBuiltInText : kExternalText));
      ShowChannelText(&m_channelText);
      SetChannelPicture(kRemotePicture);
      break;
    }
    case kModbusTcpChannel: ShowModbusTcpAddress(channels); break;
    default: break;
  }
  if (m_channelIcon.GetSafeHwnd()) m_channelIcon.Invalidate();
}

// The panel on the network is named by its address (the room is a USB text's) over the
// network picture: USB's pictures would say a panel is plugged in where none is.
void CDlgCustomStatus::ShowModbusTcpAddress(CSystemCommDevMG& channels) {
  BYTE net[CSystemCommDevMG::kNetRecordSize] = {};
  channels.GetParams(kModbusTcpChannel, net, sizeof net);
  CString text;
  text.Format("%u.%u.%u.%u", net[0], net[1], net[2], net[3]);
  if (m_channelText.GetSafeHwnd()) m_channelText.SetText(text);
  ShowChannelText(&m_channelText);
  SetChannelPicture(kRemotePicture);
}

// A panel present blinks the picture on every call; without one the picture and text
// change only when the presence did.
void CDlgCustomStatus::ShowUsbPresence() {
  if (m_usbPresent) {
    SetChannelPicture(m_channelPicture == kUsbLitPicture ? kUsbPicture : kUsbLitPicture);
    ShowChannelText(&m_usbConnected);
  } else if (m_lastPresence != 0) {
    SetChannelPicture(kUsbOffPicture);
    ShowChannelText(&m_usbDisconnected);
  }
  m_lastPresence = m_usbPresent;
}

void CDlgCustomStatus::OnBlinkTick() {
  if (m_channelType == kUsbChannel) ShowUsbPresence();
}

void CDlgCustomStatus::SetValue(Section section, const CString& text) {
  COM_GUI_EX::CGUIEXImageLbl& label = m_values[section];
  if (!label.GetSafeHwnd() || LabelText(label) == text) return;
  label.SetText(text);
}

void CDlgCustomStatus::RefreshValues() {
  CScreenBase* screen = theApp.GetCurrentScreen();
  CProject* project = theApp.GetCurrentProject();
  CString deviceType;
  if (screen) {
    const CString text = screen->GetDeviceTypeText();
    if (text != m_lastDeviceType) m_lastDeviceType = text;
    deviceType = m_lastDeviceType;
    CDeviceCollection::GetInstance().LocalizeName(deviceType);
  }
  SetValue(kDeviceSection, deviceType);
  CString counts;
  if (project && screen) counts.Format(Text(kControlsValueText), screen->GetControlCount(), project->GetTotalControlCount());
  SetValue(kControlsSection, counts);
  CFrameWnd* frame = GetDockingFrame();
  auto* document = frame ? dynamic_cast<CTavolexDoc*>(frame->GetActiveDocument()) : nullptr;
  CString compilation;
  if (document && document->IsDownloadReady())
    compilation.Format(Text(kCompilationValueText), document->GetPackageSizeText().GetString(),
                       document->GetPackageTimeText().GetString());
  SetValue(kCompilationSection, compilation);
  SetValue(kCapacitySection, document ? document->GetStorageText() : CString());
}

LRESULT CDlgCustomStatus::OnRefreshPanes(WPARAM, LPARAM) {
  RefreshValues();
  return 0;
}

LRESULT CDlgCustomStatus::OnDevicePresence(WPARAM present, LPARAM) {
  m_usbPresent = present != 0 ? 1 : 0;
  return 0;
}

LRESULT CDlgCustomStatus::OnCommSettingsChanged(WPARAM, LPARAM) {
  RefreshChannel();
  return 0;
}

void CDlgCustomStatus::OnTimer(UINT_PTR id) {
  if (id == kBlinkTimer) OnBlinkTick();
}

// Every click on the bar itself is taken; one on the channel opens the download settings.
void CDlgCustomStatus::OnLButtonDown(UINT, CPoint point) {
  if (point.x >= Metric(kChannelMetric)) return;
  if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, kDownloadSettingsCommand, 0);
}

BOOL CDlgCustomStatus::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, GetStyleColor(kBackgroundColour));
  return TRUE;
}
