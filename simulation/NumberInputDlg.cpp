/*
 * Lets the user type a number for the control whose input is pending in the screen manager.
 * OnInitDialog fetches that control with its text and range, then places the window, paints the
 * backdrop into an off-screen surface and creates the edit field and buttons. OnOK checks the text
 * against the range and passes it back through the same manager; until it fits, the dialog stays
 * open.
 */
#include "simulation/NumberInputDlg.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"
#include "project/ControlBase.h"
#include "simulation/HMIExecuteDrawMG.h"
#include "simulation/SimulationDialogLook.h"

namespace {

constexpr UINT kNumberInputTitleText = 801;
constexpr UINT kNumberInputOutOfRangeText = 802;
constexpr UINT kNumberInputOkText = 10101;
constexpr UINT kNumberInputCancelText = 10106;
constexpr int kNumberInputWidth = 260;
constexpr int kNumberInputHeight = 150;
constexpr int kNumberInputMargin = 20;
constexpr int kNumberInputTitleTop = 16;
constexpr int kNumberInputEditTop = 44;
constexpr int kNumberInputEditHeight = 26;
constexpr int kNumberInputButtonWidth = 80;
constexpr int kNumberInputButtonHeight = 28;
constexpr COLORREF kNumberInputTitleInk = RGB(0, 80, 144);

int NumberInputScale(int n) { return CParametersBase::GetInstance().Scale(n); }

// The whole text (spaces around it aside) as a number; false for anything else.
bool ParseWholeNumber(LPCSTR text, double& value) {
  CString trimmed(text != nullptr ? text : "");
  trimmed.Trim();
  if (trimmed.IsEmpty()) return false;
  char* end = nullptr;
  // strtod reports overflow only through errno, so it is cleared first. "12abc" fails because
  // parsing stops at the a, "1e999" because of errno, and "inf" or "nan" by the finite check.
  errno = 0;
  value = std::strtod(trimmed.GetString(), &end);
  return end != nullptr && *end == 0 && errno == 0 && std::isfinite(value);
}

}  // namespace

BEGIN_MESSAGE_MAP(CNumberInputDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CNumberInputDlg::CNumberInputDlg(CHMIExecuteDrawMG* screens, CWnd* parent)
    : CDialog(kTemplateId, parent), m_screens(screens) {}

CNumberInputDlg::~CNumberInputDlg() = default;

CHMIExecuteDrawMG& CNumberInputDlg::Screens() const {
  return m_screens != nullptr ? *m_screens : CHMIExecuteDrawMG::GetInstance();
}

// Both limits are included: with a range of 0 to 100, "100" passes and "100.5" does not.
bool CNumberInputDlg::IsInRange(LPCSTR text, double lowest, double highest) {
  double value = 0;
  return ParseWholeNumber(text, value) && value >= lowest && value <= highest;
}

// Place must come before PaintSurface and the child windows, because both take their positions
// from the client size it sets. The control has to be known even earlier, as Place anchors the
// window to it.
BOOL CNumberInputDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  simulation_dialog::MakeBorderless(*this);
  DWORD value = 0;
  m_control = Screens().GetPendingNumberInput(&value);
  if (m_control != nullptr) {
    Screens().FormatNumberInput(m_control, m_text);
    Screens().GetNumberInputRange(m_control, m_lowest, m_highest);
  }
  Place();
  PaintSurface();
  CRect client;
  GetClientRect(&client);
  m_edit = std::make_unique<CEdit>();
  const CRect editPlace(NumberInputScale(kNumberInputMargin), NumberInputScale(kNumberInputEditTop), client.right - NumberInputScale(kNumberInputMargin),
                        NumberInputScale(kNumberInputEditTop + kNumberInputEditHeight));
  CDesignManagement::GetInstance()->CreateFramedEdit(m_edit.get(), editPlace, kValueId, this);
  CDesignManagement::GetInstance()->ApplyFont(m_edit.get(), 0);
  m_edit->LimitText(kMaxCharacters);
  m_edit->SetWindowText(m_text);
  const int top = client.bottom - NumberInputScale(14 + kNumberInputButtonHeight);
  const int right = client.right - NumberInputScale(kNumberInputMargin);
  // The buttons are laid out from the bottom right corner. In an unscaled client area of 260 by
  // 150, Cancel spans 160 to 240 and OK 70 to 150, both starting at 108 from the top.
  const CRect cancelPlace(right - NumberInputScale(kNumberInputButtonWidth), top, right, top + NumberInputScale(kNumberInputButtonHeight));
  const CRect okPlace(cancelPlace.left - NumberInputScale(10 + kNumberInputButtonWidth), top, cancelPlace.left - NumberInputScale(10),
                      top + NumberInputScale(kNumberInputButtonHeight));
  m_ok = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  m_cancel = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  m_ok->CreateText(CLanguage::GetInstance().LoadText(kNumberInputOkText), &okPlace, this, IDOK, nullptr, false);
  m_cancel->CreateText(CLanguage::GetInstance().LoadText(kNumberInputCancelText), &cancelPlace, this, IDCANCEL, nullptr, false);
  m_edit->SetFocus();
  m_edit->SetSel(0, -1);
  // FALSE tells the framework that the focus was already set; returning TRUE would let it move the
  // focus to a control of its own choice.
  return FALSE;
}

void CNumberInputDlg::Place() {
  const int width = NumberInputScale(kNumberInputWidth);
  int right = 0, top = 0;
  // With the control at x 300, 60 wide, no panel offset and a dialog width of 260, the right edge
  // is 300 + 30 + 130 = 460, so the dialog spans 200 to 460 around the centre at 330. Without a
  // control the anchor stays 0, 0.
  if (m_control != nullptr) {
    // Centred under the control that asked.
    right = m_control->GetX() + m_panel.left + m_control->GetWidth() / 2 + width / 2;
    top = m_control->GetY() + m_control->GetHeight() + m_panel.top;
  }
  simulation_dialog::PlaceAtAnchor(*this, width, NumberInputScale(kNumberInputHeight), right, top);
}

void CNumberInputDlg::PaintSurface() {
  CRect client;
  GetClientRect(&client);
  m_surface = simulation_dialog::MakeBackdrop(*this);
  m_surface->SetBrushColor(kNumberInputTitleInk);
  simulation_dialog::DrawLabel(*m_surface, kNumberInputTitleText, NumberInputScale(kNumberInputMargin), NumberInputScale(kNumberInputTitleTop),
                               client.right - NumberInputScale(kNumberInputMargin), NumberInputScale(22));
}

void CNumberInputDlg::OnPaint() {
  CPaintDC dc(this);
  if (m_surface) m_surface->BltTo(&dc, 0, 0);
}

// Reporting the background as erased avoids flicker, since OnPaint copies the prepared surface
// over it.
BOOL CNumberInputDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CNumberInputDlg::OnOK() {
  // With no pending control there is no range to check and nothing to apply, so OK just closes the
  // dialog.
  if (m_control == nullptr) {
    CDialog::OnOK();
    return;
  }
  CString text;
  m_edit->GetWindowText(text);
  text.Trim();
  if (!IsInRange(text, m_lowest, m_highest)) {
    CString message;
    // The loaded text serves as the format string: its conversions must suit two doubles, the
    // lowest value first.
    message.Format(CLanguage::GetInstance().LoadText(kNumberInputOutOfRangeText), m_lowest, m_highest);
    AfxMessageBox(message, MB_OK | MB_ICONWARNING);
    m_edit->SetFocus();
    // Returning without CDialog::OnOK keeps the dialog open with the typed text, so it can be
    // corrected.
    return;
  }
  Screens().ApplyNumberInput(m_control, text);
  CDialog::OnOK();
}
