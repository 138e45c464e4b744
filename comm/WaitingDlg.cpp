/*
 * Shows an animated box by mixing pictures prepared in advance. OnInitDialog builds the frame
 * strip, two text layers and a composition surface, then starts the timer. Each animation tick
 * advances m_frame and m_ticks and invalidates the animation's square. Painting goes through
 * Compose, which joins frame, text and status off screen and copies the result out in one step.
 * Closing and new status text are asked for by messages.
 */
#include "comm/WaitingDlg.h"

#include "comm/AutoUpdateMG.h"
#include "foundation/common/Language.h"
#include "foundation/gui/BasicColours.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/PaintDC.h"

namespace {

constexpr UINT kCaptionText = 3200;
constexpr UINT kExplanationText = 11501;
constexpr UINT kTimeoutText = 11502;
using basic_colours::kWhite;
constexpr COLORREF kTextColour = RGB(0, 0, 0);
constexpr COLORREF kBandColour = RGB(255, 214, 150);
constexpr COLORREF kStatusColour = RGB(0, 70, 160);
constexpr int kMargin = 10;

}  // namespace

BEGIN_MESSAGE_MAP(CWaitingDlg, CDialog)
  ON_WM_TIMER()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(UWM_WAITING_CLOSE, OnWaitingClose)
  ON_MESSAGE(UWM_WAITING_TEXT, OnWaitingText)
END_MESSAGE_MAP()

CWaitingDlg::CWaitingDlg(CWnd* parent) : CDialog(kTemplateId, parent) {}

// Defined here because the header only forward-declares CGUIEXDC, and the unique_ptr members need
// the complete type to delete it.
CWaitingDlg::~CWaitingDlg() = default;

BOOL CWaitingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(CLanguage::GetInstance().LoadText(kCaptionText));
  BuildSurfaces();
  SetTimer(kAnimationTimer, 100);
  return TRUE;
}

void CWaitingDlg::BuildSurfaces() {
  CRect client;
  GetClientRect(&client);
  const int width = client.Width();
  const int height = client.Height();
  CClientDC reference(this);
  // With a client height of 110 the inset is (110 - 50) / 2 = 30: the frame is centred vertically
  // and stands equally far from the left edge.
  const int inset = (height - kFrameSize) / 2;
  m_iconRect = CRect(inset, inset, inset + kFrameSize, inset + kFrameSize);
  m_statusRect = CRect(0, height - kStatusHeight, width, height);

  m_frames = LoadFrames(&reference);

  // The texts stand to the right of the animation, above the status line.
  const CRect textRect(m_iconRect.right + kMargin, 0, width - kMargin, height - kStatusHeight);
  CLanguage& language = CLanguage::GetInstance();
  // Each text layer is as large as the client area and white outside its text, so Compose can lay
  // it over the whole picture at 0, 0.
  m_textNormal = std::make_unique<COM_GUI_EX::CGUIEXDC>(&reference, width, height);
  m_textNormal->Clear(kWhite);
  m_textNormal->SetDefaultFont();
  m_textNormal->SetBrushColor(kTextColour);
  m_textNormal->DrawText(language.LoadText(kExplanationText), &textRect, COM_GUI_EX::GUIEX_ALIGN_LEFT, false);

  m_textTimeout = std::make_unique<COM_GUI_EX::CGUIEXDC>(&reference, width, height);
  m_textTimeout->Clear(kWhite);
  m_textTimeout->FillSolidRect(&textRect, kBandColour);
  m_textTimeout->SetDefaultFont();
  m_textTimeout->SetBrushColor(kTextColour);
  m_textTimeout->DrawText(language.LoadText(kTimeoutText), &textRect, COM_GUI_EX::GUIEX_ALIGN_LEFT, false);

  // Made last: Compose tests only this surface, and once it exists the frames and both text layers
  // exist too.
  m_composition = std::make_unique<COM_GUI_EX::CGUIEXDC>(&reference, width, height);
}

std::unique_ptr<COM_GUI_EX::CGUIEXDC> CWaitingDlg::LoadFrames(CDC* reference) {
  auto frames = std::make_unique<COM_GUI_EX::CGUIEXDC>(reference, kFrameSize * kFrameCount, kFrameSize);
  frames->Clear(kWhite);
  for (int frame = 0; frame < kFrameCount; ++frame)
    frames->DrawResourceImage(kFirstFrameId + static_cast<UINT>(frame), "PNG", nullptr, frame * kFrameSize, 0,
                              kFrameSize, kFrameSize, false);
  return frames;
}

void CWaitingDlg::OnTimer(UINT_PTR id) {
  if (id != kAnimationTimer) {
    CDialog::OnTimer(id);
    return;
  }
  // Tick 2001 posts the close message. The counter restarts at 0, so ticks that still come before
  // the dialog ends do not post a second one.
  if (++m_ticks > kTimeoutTicks) {
    m_ticks = 0;
    PostMessage(UWM_WAITING_CLOSE, 0, 0);
  }
  m_frame = (m_frame + 1) % kFrameCount;
  InvalidateRect(&m_iconRect, FALSE);
}

void CWaitingDlg::Compose(CDC* target) {
  if (!m_composition || !m_composition->GetDC()) return;
  m_composition->Clear(kWhite);
  CDC* surface = m_composition->GetDC();
  surface->BitBlt(m_iconRect.left, m_iconRect.top, kFrameSize, kFrameSize, m_frames->GetDC(), m_frame * kFrameSize, 0,
                  SRCCOPY);
  const COM_GUI_EX::CGUIEXDC& text = m_ticks >= kTimeoutTicks ? *m_textTimeout : *m_textNormal;
  const CSize size = m_composition->GetSize();
  // SRCAND keeps the animation visible: a white layer pixel leaves what is below unchanged, and
  // black text stays black. The status line is drawn afterwards, so its colour is not mixed with
  // the layer.
  surface->BitBlt(0, 0, size.cx, size.cy, text.GetDC(), 0, 0, SRCAND);
  if (!m_status.IsEmpty()) {
    m_composition->SetDefaultFont();
    m_composition->SetBrushColor(kStatusColour);
    m_composition->DrawText(m_status, &m_statusRect, 0, true);
  }
  m_composition->BltTo(target, 0, 0);
}

void CWaitingDlg::OnPaint() {
  CPaintDC dc(this);
  Compose(&dc);
}

// TRUE tells Windows the background is done; Compose covers it with white itself, and a separate
// erase would flicker at every tick.
BOOL CWaitingDlg::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CWaitingDlg::OnWaitingClose(WPARAM, LPARAM) {
  EndDialog(IDOK);
  return 0;
}

LRESULT CWaitingDlg::OnWaitingText(WPARAM, LPARAM) {
  // The message is only a signal; the text itself is fetched here. The whole client area is
  // invalidated because the status line lies outside the square that the timer repaints.
  m_status = CAutoUpdateMG::TakeWaitingText();
  Invalidate(FALSE);
  return 0;
}
