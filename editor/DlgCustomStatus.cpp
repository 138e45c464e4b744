#include "editor/DlgCustomStatus.h"

#include <algorithm>
#include <memory>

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
#include "platform/framework/FrameworkIds.h"
#include "platform/framework/WinApp.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/win/CodePage.h"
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
// A label keeps a little room round its text.
constexpr int kTextMargin = 4;
// Sections set side by side by their texts stand this far apart, and a second line of them
// starts this far in.
constexpr int kPackedGap = 12;
constexpr int kLineIndent = 10;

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
  ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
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

// As tall as a caption and a value under it, for each line of sections.
CSize CDlgCustomStatus::CalcFixedLayout(BOOL stretch, BOOL horz) {
  CSize size = CDialogBar::CalcFixedLayout(stretch, horz);
  const int line = 2 * Metric(kLineMetric) + 2;
  size.cy = std::max<LONG>(line, Metric(kChannelHeightMetric) + 4) + (m_lines - 1) * line;
  return size;
}

// The frame offers the bar its width before it asks for the bar's size: the sections are
// arranged for it first, so that the bar asks for as many lines as they take.
LRESULT CDlgCustomStatus::OnSizeParent(WPARAM wParam, LPARAM lParam) {
  if (const auto* layout = reinterpret_cast<const AFX_SIZEPARENTPARAMS*>(lParam)) {
    m_offeredWidth = static_cast<int>(layout->rect.right - layout->rect.left);
    Arrange(m_offeredWidth);
  }
  return CDialogBar::OnSizeParent(wParam, lParam);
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
  const int line = LineHeight();
  // The channel's text takes the top line and its picture, kept in proportion, the line under
  // it, so that neither covers the other.
  const int pictureHeight = line - 2;
  const int pictureWidth = Metric(kChannelMetric) * pictureHeight / std::max(Metric(kChannelHeightMetric), 1);
  const CRect channelIcon(10, line + 1, 10 + pictureWidth, line + 1 + pictureHeight);
  design->CreateSmallLabel(&m_channelIcon, channelIcon, "", this, 0, CDesignManagement::kLabelId);
  design->SetLabelImage(&m_channelIcon, m_channelPicture);
  const int channelTextWidth = std::max(Metric(kChannelTextMetric), Metric(kChannelMetric));
  const CRect channelText(3, 1, channelTextWidth + 3, line + 1);
  design->CreateLabel(&m_usbConnected, channelText, Text(kUsbConnectedText), this, 1);
  design->CreateLabel(&m_usbDisconnected, channelText, Text(kUsbDisconnectedText), this, 1);
  m_usbDisconnected.SetTextColor(kDisconnectedColour);
  design->CreateLabel(&m_channelText, channelText, "", this, 1);
  for (int section = 0; section < kSections; ++section) {
    const CRect none(0, 0, 1, 1);
    design->CreateSmallLabel(&m_captions[section], none, Text(kCaptionTexts[section]), this, 1, CDesignManagement::kLabelId);
    design->CreateSmallLabel(&m_icons[section], none, "", this, 0, CDesignManagement::kLabelId);
    design->SetLabelImage(&m_icons[section], kSectionPictures[section]);
    design->CreateSmallLabel(&m_values[section], none, "", this, 1, CDesignManagement::kLabelId);
  }
  ShowChannelText(nullptr);
  CRect client;
  GetClientRect(&client);
  Arrange(m_offeredWidth > 0 ? m_offeredWidth : client.Width());
}

int CDlgCustomStatus::LineHeight() const { return Metric(kLineMetric); }

int CDlgCustomStatus::TextWidth(const COM_GUI_EX::CGUIEXImageLbl& label, const CString& text) {
  if (text.IsEmpty()) return 0;
  const std::u16string face = platform::AnsiToWide(label.GetFontFace());
  const std::u16string wide = platform::AnsiToWide(text.GetString());
  Gdiplus::Font font(face.c_str(), static_cast<Gdiplus::REAL>(label.GetFontSize()), Gdiplus::FontStyleRegular,
                     Gdiplus::UnitPoint);
  const HDC dc = CreateCompatibleDC(nullptr);
  Gdiplus::RectF box;
  {
    Gdiplus::Graphics graphics(dc);
    std::unique_ptr<Gdiplus::StringFormat> format(Gdiplus::StringFormat::GenericTypographic()->Clone());
    format->SetFormatFlags(format->GetFormatFlags() | Gdiplus::StringFormatFlagsNoWrap);
    graphics.MeasureString(wide.c_str(), -1, &font, Gdiplus::RectF(0, 0, 0, 0), format.get(), &box);
  }
  DeleteDC(dc);
  return static_cast<int>(box.Width + 0.99f) + kTextMargin;
}

// A caption with its picture beside it.
int CDlgCustomStatus::CaptionExtent(int section) const {
  return TextWidth(m_captions[section], LabelText(m_captions[section])) + LineHeight();
}

int CDlgCustomStatus::ValueExtent(int section) const { return TextWidth(m_values[section], LabelText(m_values[section])); }

// The sections at their fixed places, captions and values in their fixed widths, each cut
// back to where the next section (or the bar) begins; it holds only while each text fits its
// label there.
bool CDlgCustomStatus::PlaceFixed(int width, tagSectionPlace (&places)[kSections]) const {
  const int captionWidth = Metric(kCaptionMetric) + kCaptionWidening;
  for (int section = 0; section < kSections; ++section) {
    const int left = SectionLeft(section);
    const int limit = (section + 1 < kSections ? SectionLeft(section + 1) : width) - left;
    const int fixedValueWidth = section >= kCompilationSection ? Metric(kWideValueMetric) : Metric(kValueMetric);
    places[section] = {left, 0, captionWidth, std::min(fixedValueWidth, limit)};
    if (captionWidth + LineHeight() > limit) return false;
    if (CaptionExtent(section) - LineHeight() > captionWidth || ValueExtent(section) > places[section].valueWidth)
      return false;
  }
  return true;
}

int CDlgCustomStatus::PlacePacked(int width, tagSectionPlace (&places)[kSections]) const {
  const int lineHeight = 2 * LineHeight() + 2;
  int x = std::max(Metric(kChannelTextMetric), Metric(kChannelMetric)) + 3 + kPackedGap;
  int top = 0;
  int lines = 1;
  for (int section = 0; section < kSections; ++section) {
    const int captionWidth = CaptionExtent(section) - LineHeight();
    const int sectionWidth = std::max(captionWidth + LineHeight(), ValueExtent(section));
    // A section wider than a whole line still starts one of its own.
    if (x + sectionWidth > width && x > kLineIndent) {
      x = kLineIndent;
      top += lineHeight;
      ++lines;
    }
    places[section] = {x, top, captionWidth, sectionWidth};
    x += sectionWidth + kPackedGap;
  }
  return lines;
}

bool CDlgCustomStatus::Arrange(int width) {
  if (!m_labelsBuilt || width <= 0) return false;
  tagSectionPlace places[kSections];
  const int lines = PlaceFixed(width, places) ? 1 : PlacePacked(width, places);
  const int line = LineHeight();
  for (int section = 0; section < kSections; ++section) {
    const tagSectionPlace& at = places[section];
    const int iconLeft = at.left + at.captionWidth;
    if (!m_captions[section].GetSafeHwnd()) continue;
    m_captions[section].MoveWindow(at.left, at.top, at.captionWidth, line + 3, TRUE);
    // The picture stays in the caption's line, clear of the value under it.
    m_icons[section].MoveWindow(iconLeft, at.top + 2, line - 2, line - 2, TRUE);
    m_values[section].MoveWindow(at.left, at.top + line, at.valueWidth, line, TRUE);
  }
  const bool changed = lines != m_lines;
  m_lines = lines;
  return changed;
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
  CString values[kSections];
  if (screen) {
    const CString text = screen->GetDeviceTypeText();
    if (text != m_lastDeviceType) m_lastDeviceType = text;
    values[kDeviceSection] = m_lastDeviceType;
    CDeviceCollection::GetInstance().LocalizeName(values[kDeviceSection]);
  }
  if (project && screen)
    values[kControlsSection].Format(Text(kControlsValueText), screen->GetControlCount(), project->GetTotalControlCount());
  CFrameWnd* frame = GetDockingFrame();
  auto* document = frame ? dynamic_cast<CTavolexDoc*>(frame->GetActiveDocument()) : nullptr;
  if (document && document->IsDownloadReady())
    values[kCompilationSection].Format(Text(kCompilationValueText), document->GetPackageSizeText().GetString(),
                                       document->GetPackageTimeText().GetString());
  if (document) values[kCapacitySection] = document->GetStorageText();
  ShowValues(values);
}

void CDlgCustomStatus::ShowValues(const CString (&values)[kSections]) {
  for (int section = 0; section < kSections; ++section) SetValue(static_cast<Section>(section), values[section]);
  // A longer value may need another arrangement, or another line of the bar.
  CFrameWnd* frame = GetDockingFrame();
  if (Arrange(m_offeredWidth) && frame) frame->RecalcLayout();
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
