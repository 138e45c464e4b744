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

constexpr UINT kTitleText = 801;
constexpr UINT kOutOfRangeText = 802;
constexpr UINT kOkText = 10101;
constexpr UINT kCancelText = 10106;
constexpr int kWidth = 260;
constexpr int kHeight = 150;
constexpr int kMargin = 20;
constexpr int kTitleTop = 16;
constexpr int kEditTop = 44;
constexpr int kEditHeight = 26;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 28;
constexpr COLORREF kTitleInk = RGB(0, 80, 144);

int NumberInputScale(int n) { return CParametersBase::GetInstance().Scale(n); }

// The whole text (spaces around it aside) as a number; false for anything else.
bool ParseWholeNumber(LPCSTR text, double& value) {
  CString trimmed(text != nullptr ? text : "");
  trimmed.Trim();
  if (trimmed.IsEmpty()) return false;
  char* end = nullptr;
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

bool CNumberInputDlg::IsInRange(LPCSTR text) {
  double value = 0;
  return ParseWholeNumber(text, value) && value >= kLowest && value <= kHighest;
}

BOOL CNumberInputDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  simulation_dialog::MakeBorderless(*this);
  DWORD value = 0;
  m_control = Screens().GetPendingNumberInput(&value);
  if (m_control != nullptr) Screens().FormatNumberInput(m_control, m_text);
  Place();
  PaintSurface();
  CRect client;
  GetClientRect(&client);
  m_edit = std::make_unique<CEdit>();
  const CRect editPlace(NumberInputScale(kMargin), NumberInputScale(kEditTop), client.right - NumberInputScale(kMargin),
                        NumberInputScale(kEditTop + kEditHeight));
  CDesignManagement::GetInstance()->CreateFramedEdit(m_edit.get(), editPlace, kValueId, this);
  CDesignManagement::GetInstance()->ApplyFont(m_edit.get(), 0);
  m_edit->LimitText(kMaxCharacters);
  m_edit->SetWindowText(m_text);
  const int top = client.bottom - NumberInputScale(14 + kButtonHeight);
  const int right = client.right - NumberInputScale(kMargin);
  const CRect cancelPlace(right - NumberInputScale(kButtonWidth), top, right, top + NumberInputScale(kButtonHeight));
  const CRect okPlace(cancelPlace.left - NumberInputScale(10 + kButtonWidth), top, cancelPlace.left - NumberInputScale(10),
                      top + NumberInputScale(kButtonHeight));
  m_ok = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  m_cancel = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  m_ok->CreateText(CLanguage::GetInstance().LoadText(kOkText), &okPlace, this, IDOK, nullptr, false);
  m_cancel->CreateText(CLanguage::GetInstance().LoadText(kCancelText), &cancelPlace, this, IDCANCEL, nullptr, false);
  m_edit->SetFocus();
  m_edit->SetSel(0, -1);
  return FALSE;
}

void CNumberInputDlg::Place() {
  const int width = NumberInputScale(kWidth);
  int right = 0, top = 0;
  if (m_control != nullptr) {
    // Centred under the control that asked.
    right = m_control->GetX() + m_panel.left + m_control->GetWidth() / 2 + width / 2;
    top = m_control->GetY() + m_control->GetHeight() + m_panel.top;
  }
  simulation_dialog::PlaceAtAnchor(*this, width, NumberInputScale(kHeight), right, top);
}

void CNumberInputDlg::PaintSurface() {
  CRect client;
  GetClientRect(&client);
  m_surface = simulation_dialog::MakeBackdrop(*this);
  m_surface->SetBrushColor(kTitleInk);
  simulation_dialog::DrawLabel(*m_surface, kTitleText, NumberInputScale(kMargin), NumberInputScale(kTitleTop),
                               client.right - NumberInputScale(kMargin), NumberInputScale(22));
}

void CNumberInputDlg::OnPaint() {
  CPaintDC dc(this);
  if (m_surface) m_surface->BltTo(&dc, 0, 0);
}

BOOL CNumberInputDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CNumberInputDlg::OnOK() {
  if (m_control == nullptr) {
    CDialog::OnOK();
    return;
  }
  CString text;
  m_edit->GetWindowText(text);
  text.Trim();
  if (!IsInRange(text)) {
    CString message;
    message.Format(CLanguage::GetInstance().LoadText(kOutOfRangeText), kLowest, kHighest);
    AfxMessageBox(message, MB_OK | MB_ICONWARNING);
    m_edit->SetFocus();
    return;
  }
  Screens().ApplyNumberInput(m_control, text);
  CDialog::OnOK();
}
