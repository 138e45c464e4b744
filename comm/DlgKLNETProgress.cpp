/*
 * Turns broadcast JSON messages into a status line, a time stamp and an animation in a small
 * window. OnInitDialog fixes size, texts, surfaces and rectangles, then starts two timers: one
 * turns the animation, the other fires once and subscribes the window for the stored panel key.
 * Arrivals come in as UWM_MQTT_RECEIVED; OnMqttMessage reads the payload from the shared link,
 * updates the status, its colour and the time, and invalidates their rectangles. Painting goes
 * through Compose, which builds the picture off screen from those members.
 */
#include "comm/DlgKLNETProgress.h"

#include <cstdio>
#include <cstdlib>

#include "cloud/MQTTDataTransMG.h"
#include "comm/SystemCommDevMG.h"
#include "foundation/common/DialogText.h"
#include "foundation/common/JsonObject.h"
#include "foundation/common/JsonParser.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/BasicColours.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXGIF.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/gdi/DC.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/PaintDC.h"
#include "platform/win/Resources.h"
#include "platform/win/SystemTime.h"

namespace {

constexpr UINT kFooterText = 10426;
constexpr UINT kKLNETProgressTitleText = 10427;
constexpr UINT kNoProgressText = 10428;
constexpr UINT kCloseText = 10429;
constexpr UINT kProgressText = 10431;
constexpr UINT kErrorText = 10432;
constexpr UINT kTimeText = 10433;
// Width, height and margin go through Scale before use, while the animation edges are taken as
// plain pixels.
constexpr int kKLNETProgressWidth = 480;
constexpr int kKLNETProgressHeight = 160;
constexpr int kLargeAnimation = 128;
constexpr int kSmallAnimation = 64;
constexpr int kKLNETProgressMargin = 10;
constexpr int kStatusPoints = 12;
using basic_colours::kWhite;

using dialog_text::Scale;
using dialog_text::Text;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgKLNETProgress, CDialog)
  ON_WM_TIMER()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_MESSAGE(UWM_MQTT_RECEIVED, OnMqttMessage)
END_MESSAGE_MAP()

CDlgKLNETProgress::CDlgKLNETProgress(CWnd* parent) : CDialog(kTemplateId, parent) {}

// Defined here and not in the header, where the types held by the unique_ptr members are only
// declared: deleting them needs the complete types included above.
CDlgKLNETProgress::~CDlgKLNETProgress() = default;

BOOL CDlgKLNETProgress::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(Text(kKLNETProgressTitleText));
  // Sizing comes before PrepareBackground, which takes the surfaces and the text rectangles from
  // the client area once; nothing here recalculates them later.
  COM_GUI_EX::PlaceCentred(*this, Scale(kKLNETProgressWidth), Scale(kKLNETProgressHeight));
  m_status = Text(kNoProgressText);
  m_statusColour = GetStyleColor(kStatusColour);
  m_footer = Text(kFooterText);
  m_footerColour = GetStyleColor(kFooterColour);
  PrepareBackground();
  CRect client;
  GetClientRect(&client);
  m_close = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  const CRect closePlace(client.right - Scale(kKLNETProgressMargin + 80), client.bottom - Scale(kKLNETProgressMargin + 26),
                         client.right - Scale(kKLNETProgressMargin), client.bottom - Scale(kKLNETProgressMargin));
  m_close->CreateText(Text(kCloseText), &closePlace, this, IDOK, nullptr, false);
  SetTimer(kAnimationTimer, 80);
  SetTimer(kListenTimer, 500);
  return TRUE;
}

void CDlgKLNETProgress::PrepareBackground() {
  CRect client;
  GetClientRect(&client);
  CClientDC reference(this);
  m_background = std::make_unique<COM_GUI_EX::CGUIEXDC>(&reference, client.Width(), client.Height());
  m_background->Clear(kWhite);
  m_background->DrawResourceImage(256, "PNG", nullptr, 0, 0, client.Width(), client.Height() * 3 / 4, false);
  m_surface = std::make_unique<COM_GUI_EX::CGUIEXDC>(&reference, client.Width(), client.Height());
  m_animation = COM_GUI_EX::CGUIEXGIF::FromResource(kAnimationId);
  // A client area lower than 128 pixels gets the small picture. With a height of 160 the edge is
  // 128 and the top (160 - 128) / 2 = 16; with 120 they are 64 and 28.
  const int size = client.Height() < kLargeAnimation ? kSmallAnimation : kLargeAnimation;
  const int top = (client.Height() - size) / 2;
  m_animationRect = CRect(Scale(kKLNETProgressMargin), top, Scale(kKLNETProgressMargin) + size, top + size);
  const int textLeft = m_animationRect.right + Scale(kKLNETProgressMargin);
  m_timeRect = CRect(client.right - Scale(220), Scale(4), client.right - Scale(kKLNETProgressMargin), Scale(24));
  m_statusRect = CRect(textLeft, Scale(30), client.right - Scale(kKLNETProgressMargin), Scale(70));
  // Ends 40 units above the bottom edge; the close button starts at 36, so the footer text does
  // not run under it.
  m_footerRect = CRect(textLeft, Scale(70), client.right - Scale(kKLNETProgressMargin), client.bottom - Scale(kKLNETProgressMargin + 30));
}

void CDlgKLNETProgress::OnTimer(UINT_PTR id) {
  if (id == kAnimationTimer) {
    // The frame count is tested first because the modulo below would otherwise divide by zero.
    if (m_animation && m_animation->GetFrameCount() > 0)
      m_animation->SelectFrame((m_animation->GetCurrentFrame() + 1) % m_animation->GetFrameCount());
    InvalidateRect(&m_animationRect, FALSE);
    return;
  }
  if (id == kListenTimer) {
    // Stopped before the call so that the subscription happens once, about half a second after the
    // dialog opens.
    KillTimer(kListenTimer);
    StartListening();
    return;
  }
  CDialog::OnTimer(id);
}

void CDlgKLNETProgress::StartListening() {
  CSystemCommDevMG& channels = CSystemCommDevMG::GetInstance();
  int klNetType = 0;
  CStringArray history;
  channels.GetKLNetHistory(klNetType, history);
  // Needs the relay as the current channel, type 1 and at least one stored key; otherwise the
  // window stays open with its initial text. The first history entry is the key listened to.
  if (channels.GetCurrentType() != kDriveKLNet || klNetType != 1 || history.GetSize() == 0) return;
  if (CMQTTDataTransMG* link = CMQTTDataTransMG::GetInstance()) link->ListenBroadcast(history[0], GetSafeHwnd());
}

// The message is only a signal: its parameters are unused and the text is read from the link. A
// payload that is not a JSON object or has no "Download" member leaves the display as it was.
LRESULT CDlgKLNETProgress::OnMqttMessage(WPARAM, LPARAM) {
  CMQTTDataTransMG* link = CMQTTDataTransMG::GetInstance();
  if (link == nullptr) return 0;
  CString payload;
  SYSTEMTIME arrival{};
  link->GetLastMessage(payload, arrival);
  const JsonValue message = ParseJson(payload.GetString(), static_cast<std::size_t>(payload.GetLength()));
  const JsonObject* object = message.GetObject();
  if (object == nullptr || !object->HasMember("Download")) return 0;
  CString value = message.GetMember("Download")->AsString().GetText();
  value.Trim();
  char stamp[48];
  std::snprintf(stamp, sizeof stamp, "%02d/%02d/%02d %02d:%02d:%02d", arrival.wYear % 100, arrival.wMonth, arrival.wDay,
                arrival.wHour, arrival.wMinute, arrival.wSecond);
  m_time.Format(Text(kTimeText), stamp);
  // strtod reads a leading number, so "45" and "45%" both count as progress, while "0", a negative
  // value or text without a number leads to the error text.
  if (std::strtod(value, nullptr) > 0) {
    m_status.Format(Text(kProgressText), value.GetString());
    m_statusColour = GetStyleColor(kProgressColour);
  } else {
    m_status = Text(kErrorText);
    m_statusColour = GetStyleColor(kStatusColour);
  }
  InvalidateRect(&m_statusRect, FALSE);
  InvalidateRect(&m_timeRect, FALSE);
  return 0;
}

void CDlgKLNETProgress::Compose(CDC* target) {
  if (!m_surface || !m_surface->GetDC()) return;
  // Copying the background over the surface wipes the previous frame and texts, which the
  // invalidations without erasing leave in place.
  m_surface->CopyFrom(m_background->GetDC());
  if (m_animation)
    m_surface->DrawGIFFrame(m_animation.get(), m_animationRect.left, m_animationRect.top, m_animationRect.Width(),
                            m_animationRect.Height(), false);
  CDesignManagement* design = CDesignManagement::GetInstance();
  const int smallPoints = CLanguage::GetInstance().IsChinese() ? 9 : 8;
  m_surface->SetFont(design->GetFaceName(), kStatusPoints);
  m_surface->SetBrushColor(m_statusColour);
  m_surface->DrawText(m_status, &m_statusRect, COM_GUI_EX::GUIEX_ALIGN_LEFT, false);
  m_surface->SetFont(design->GetFaceName(), smallPoints);
  m_surface->SetBrushColor(m_footerColour);
  m_surface->DrawText(m_time, &m_timeRect, COM_GUI_EX::GUIEX_ALIGN_RIGHT, true);
  m_surface->DrawText(m_footer, &m_footerRect, COM_GUI_EX::GUIEX_ALIGN_LEFT, false);
  m_surface->BltTo(target, 0, 0);
}

void CDlgKLNETProgress::OnPaint() {
  CPaintDC dc(this);
  Compose(&dc);
}

// Reports the erase as done: Compose covers the client area itself, and a separate erase would
// flicker.
BOOL CDlgKLNETProgress::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgKLNETProgress::OnDestroy() {
  // The listening ends with the window; the panel's download goes on.
  if (CMQTTDataTransMG* link = CMQTTDataTransMG::GetInstance()) link->Disconnect();
  CDialog::OnDestroy();
}
